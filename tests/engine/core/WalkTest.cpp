// The frame visits only the components that have work, from a schedule it gathers again after a
// change; whatever changes during a frame shows in the next one, in the scene's depth-first order.

#include "Recorder.h"

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace engine {
namespace {

using ::testing::ElementsAre;
using engine::test::Journal;
using engine::test::Recorder;
using engine::test::TakeJournal;

constexpr double Step = 1.0 / 60.0;

using Objects = std::vector<GameObject*>;

// The objects of the journal that got an Update, frame by frame, each frame as "A B C".
std::vector<std::string> UpdatesByFrame(FrameLoop& loop, int frames) {
    std::vector<std::string> updated;
    for (int frame = 0; frame < frames; ++frame) {
        // The journal is emptied first, so entries left by the setup or by an earlier call do not
        // count as part of this frame.
        TakeJournal();
        loop.RunFrames(1, Step);
        std::string names;
        for (const std::string& entry : TakeJournal()) {
            // The match must end the entry: "B.Update" has the dot at 1, and 1 + 7 is its size of
            // 8, so "B" is kept. "B.LateUpdate" has no ".Update" in it, because the dot there is
            // followed by "Late".
            const auto dot = entry.rfind(".Update");
            if (dot != std::string::npos && dot + 7 == entry.size()) {
                names += (names.empty() ? "" : " ") + entry.substr(0, dot);
            }
        }
        updated.push_back(names);
    }
    return updated;
}

// Roots A, B, C with a Recorder each; A runs `act` in its second Update.
Objects Roots(const std::function<void(Objects&)>& act) {
    // Static because A's callback reads the list during later frames, when this function has
    // already returned. It is cleared on each call, since the cases may share one process and
    // would otherwise find the objects of an earlier one.
    static Objects objects;
    objects.clear();
    for (const char* name : {"A", "B", "C"}) {
        objects.push_back(GameObject::Create(name));
    }
    // A is the first root, so when its second Update runs `act`, B and C have not yet had their
    // turn in that frame. This is what lets a case tell a change that waits from one that skips an
    // object at once.
    objects[0]->AddComponent<Recorder>([act](Recorder& self) {
        if (self.updates == 2) {
            act(objects);
        }
    });
    objects[1]->AddComponent<Recorder>();
    objects[2]->AddComponent<Recorder>();
    return objects;
}

// One change and its outcome. `expected` holds four frames: the first comes before the change, the
// second is the frame in which `act` runs, and the last two show that the result stays put.
struct WalkCase {
    const char* name;
    std::function<void(Objects&)> act;
    std::vector<std::string> expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure
// instead of the bytes of the struct.
void PrintTo(const WalkCase& c, std::ostream* out) { *out << c.name; }

class WalkTest : public ::testing::TestWithParam<WalkCase> {};

TEST_P(WalkTest, ChangesDuringAFrameShowInTheNextOne) {
    FrameLoop loop;
    Roots(GetParam().act);
    EXPECT_EQ(UpdatesByFrame(loop, 4), GetParam().expected);
}

// Two kinds of outcome appear here. A new place in the order leaves the second frame at "A B C"
// and shows from the third on, while an object that is switched off or destroyed before its turn
// is already missing from the second. The lambda at the end turns the case names into test names,
// so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Lifecycle, WalkTest,
    ::testing::Values(
        WalkCase{"MovedUnderAnEarlierObject", [](Objects& o) { o[2]->SetParent(o[0]->GetTransform()); },
                 {"A B C", "A B C", "A C B", "A C B"}},
        WalkCase{"MovedAmongSiblings", [](Objects& o) { o[2]->SetSiblingIndex(0); }, {"A B C", "A B C", "C A B", "C A B"}},
        WalkCase{"MadePersistentGoesAfterTheActiveScene", [](Objects& o) { o[0]->MarkPersistent(); },
                 {"A B C", "A B C", "B C A", "B C A"}},
        WalkCase{"DeactivatedBeforeItsTurnIsSkipped", [](Objects& o) { o[1]->SetActive(false); },
                 {"A B C", "A C", "A C", "A C"}},
        WalkCase{"DeactivatedAndActivatedAgainBeforeItsTurnStays",
                 [](Objects& o) {
                     // B is active again by the time its turn comes, so it keeps both its turn in
                     // this frame and its place in the order.
                     o[1]->SetActive(false);
                     o[1]->SetActive(true);
                 },
                 {"A B C", "A B C", "A B C", "A B C"}},
        WalkCase{"ComponentDisabledBeforeItsTurnIsSkipped", [](Objects& o) { o[2]->GetComponent<Recorder>()->SetEnabled(false); },
                 {"A B C", "A B", "A B", "A B"}},
        WalkCase{"DestroyedParentTakesItsChildAlong",
                 [](Objects& o) {
                     // C has to be under B before B is destroyed. Both then drop out of the
                     // running frame, which leaves only A.
                     o[2]->SetParent(o[1]->GetTransform());
                     Object::Destroy(o[1]);
                 },
                 {"A B C", "A", "A", "A"}},
        WalkCase{"DestroyedAtOnce", [](Objects& o) { Object::DestroyImmediate(o[1]); }, {"A B C", "A C", "A C", "A C"}},
        WalkCase{"ChildAddedUnderAnInactiveObjectWaitsForIt",
                 [](Objects& o) {
                     // With B inactive, neither D, created under it, nor C, moved under it, gets
                     // an Update, although both are active themselves. The order of the two steps
                     // after this one does not alter that.
                     o[1]->SetActive(false);
                     GameObject::Create("D", o[1]->GetTransform())->AddComponent<Recorder>();
                     o[2]->SetParent(o[1]->GetTransform());
                 },
                 {"A B C", "A", "A", "A"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Walk, AnObjectActivatedDuringAFrameStartsInTheNextOne) {
    FrameLoop loop;
    GameObject* late = GameObject::Create("Late");
    // Deactivated before the component is added, so that Awake and OnEnable wait for the
    // activation and land in the journal read below.
    late->SetActive(false);
    late->AddComponent<Recorder>();
    GameObject::Create("Switch")->AddComponent<Recorder>([late](Recorder& self) {
        if (self.updates == 1) {
            late->SetActive(true);
        }
    });
    // Drops what the setup has written, so the expected list starts with the first frame.
    TakeJournal();
    loop.RunFrames(2, Step);
    // Awake and OnEnable run inside SetActive, in the middle of Switch's Update, but Start waits
    // for the second frame. The first frame ends with the first "Switch.LateUpdate", without a
    // LateUpdate for Late. In the second, Late goes first because it was created first.
    EXPECT_THAT(TakeJournal(), ElementsAre("Switch.Start", "Switch.Update", "Late.Awake", "Late.OnEnable",
                                           "Switch.LateUpdate", "Late.Start", "Late.Update", "Switch.Update",
                                           "Late.LateUpdate", "Switch.LateUpdate"));
}

// Only a LateUpdate, or only an Update, of its own: the frame keeps calling the one it has.
TEST(Walk, AComponentKeepsTheOneFrameHookItHas) {
    struct LateOnly : ComponentOf<LateOnly> {
        int lateUpdates = 0;
        void LateUpdate() override { ++lateUpdates; }
    };
    struct UpdateOnly : ComponentOf<UpdateOnly> {
        int updates = 0;
        void Update() override { ++updates; }
    };
    FrameLoop loop;
    GameObject* object = GameObject::Create("Both");
    auto* late = object->AddComponent<LateOnly>();
    auto* update = object->AddComponent<UpdateOnly>();
    loop.RunFrames(5, Step);
    EXPECT_EQ(late->lateUpdates, 5);
    EXPECT_EQ(update->updates, 5);
}

TEST(Walk, ASubtreeMovedAwayFromAnIdleParentIsStillVisitedAfterTheParentGoes) {
    // Has no frame hook, so the object that carries it gives the frame nothing to call.
    struct Idle : ComponentOf<Idle> {};
    FrameLoop loop;
    GameObject* idle = GameObject::Create("Idle");
    idle->AddComponent<Idle>();
    GameObject* carrier = GameObject::Create("Carrier", idle->GetTransform());
    GameObject* rider = GameObject::Create("Rider", carrier->GetTransform());
    rider->AddComponent<Recorder>();
    GameObject* stop = GameObject::Create("Stop");
    // These frames run while Rider is still below Idle, so the changes that follow meet a walk
    // that has already taken place with the old tree.
    loop.RunFrames(2, Step);

    // Rider must leave before Idle is destroyed, or it would go along with Carrier.
    rider->SetParent(stop->GetTransform());
    Object::DestroyImmediate(idle);
    GameObject* back = GameObject::Create("Back", stop->GetTransform());
    back->AddComponent<Recorder>();
    // Rider came to Stop before Back was created there, so it stands at index 0. Moving it to 1
    // puts it behind Back.
    rider->SetSiblingIndex(1);
    EXPECT_THAT(UpdatesByFrame(loop, 2), ElementsAre("Back Rider", "Back Rider"));
    stop->SetActive(false);
    // One frame without updates gives a list holding one empty string, not an empty list.
    EXPECT_THAT(UpdatesByFrame(loop, 1), ElementsAre(""));
    stop->SetActive(true);
    EXPECT_THAT(UpdatesByFrame(loop, 1), ElementsAre("Back Rider"));
}

TEST(Walk, AReloadedSceneIsWalkedAndThePersistentOneStays) {
    SceneManager::RegisterScene("Hangar", [] { GameObject::Create("Fresh")->AddComponent<Recorder>(); });
    FrameLoop loop;
    GameObject* keeper = GameObject::Create("Keeper");
    keeper->AddComponent<Recorder>();
    keeper->MarkPersistent();
    GameObject::Create("Old")->AddComponent<Recorder>();
    // Keeper was created first but is visited last, because persistent objects come after those of
    // the active scene.
    EXPECT_THAT(UpdatesByFrame(loop, 1), ElementsAre("Old Keeper"));
    SceneManager::LoadScene("Hangar");
    // Old is gone with its scene, and Fresh is visited in the first frame after the load, still
    // ahead of Keeper.
    EXPECT_THAT(UpdatesByFrame(loop, 2), ElementsAre("Fresh Keeper", "Fresh Keeper"));
}

}  // namespace
}  // namespace engine
