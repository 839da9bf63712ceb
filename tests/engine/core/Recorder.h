#pragma once

#include "engine/core/ComponentOf.h"
#include "engine/core/GameObject.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine::test {

// Every hook a Recorder sees, as "<object>.<Hook>", in call order.
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

// A component that writes its hooks to the journal and runs an optional action in Update.
class Recorder : public ComponentOf<Recorder> {
public:
    Recorder() = default;
    explicit Recorder(std::function<void(Recorder&)> onUpdate) : _onUpdate(std::move(onUpdate)) {}

    int updates = 0;

protected:
    void Awake() override { Write("Awake"); }
    void OnEnable() override { Write("OnEnable"); }
    void Start() override { Write("Start"); }
    void Update() override {
        ++updates;
        Write("Update");
        if (_onUpdate) {
            _onUpdate(*this);
        }
    }
    void LateUpdate() override { Write("LateUpdate"); }
    void OnDisable() override { Write("OnDisable"); }
    void OnApplicationPause(bool paused) override { Write(paused ? "Pause" : "Resume"); }
    void OnApplicationQuit() override { Write("Quit"); }
    void OnDestroy() override { Write("OnDestroy"); }

private:
    void Write(const char* hook) { Journal().push_back(GetGameObject()->Name() + "." + hook); }

    std::function<void(Recorder&)> _onUpdate;
};

inline std::vector<std::string> TakeJournal() { return std::exchange(Journal(), {}); }

}  // namespace engine::test
