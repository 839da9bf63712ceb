/*
 * Checks the life of objects across scenes: loading and reloading, persistence, searching, and
 * copying templates. A scene is registered as a builder function that LoadScene runs to fill the
 * active scene, while objects marked persistent move to a separate scene that reloads leave alone.
 * Resources holds template objects that belong to no searched or updated scene; Instantiate turns
 * them into live copies. Recorder components write their hooks to a shared journal, and
 * TakeJournal empties it, so a test takes it once before the step it wants to observe.
 */
#include "Recorder.h"

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/WeakRef.h"
#include "engine/platform/Log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using engine::test::Recorder;
using engine::test::TakeJournal;

// Not a component itself: it lets the tests query components by an interface they implement.
struct Marker {
    virtual ~Marker() = default;
    virtual std::string Label() const = 0;
};

class Labelled : public ComponentOf<Labelled>, public Marker {
public:
    explicit Labelled(std::string label) : _label(std::move(label)) {}
    std::string Label() const override { return _label; }

private:
    std::string _label;
};

// Turns pointers into names, so that the order of a query result can be compared and read in a
// failure message.
std::vector<std::string> Labels(const std::vector<Marker*>& markers) {
    std::vector<std::string> labels;
    for (const Marker* marker : markers) {
        labels.push_back(marker->Label());
    }
    return labels;
}

TEST(Scenes, PersistentObjectsSurviveAReloadWhileTheActiveSceneIsRebuilt) {
    int builds = 0;
    SceneManager::RegisterScene("Airport", [&builds] {
        ++builds;
        GameObject::Create("Terminal")->AddComponent<Recorder>();
    });
    SceneManager::LoadScene("Airport");
    GameObject* keeper = GameObject::Create("Keeper");
    keeper->AddComponent<Recorder>();
    keeper->MarkPersistent();
    GameObject* keeperChild = GameObject::Create("KeeperChild", keeper->GetTransform());
    // Expires with the first Terminal, although the reload creates another object of the same
    // name.
    const WeakRef<GameObject> oldTerminal = SceneManager::Find("Terminal");
    TakeJournal();

    SceneManager::ReloadActiveScene();

    EXPECT_EQ(builds, 2);
    // The old object is fully torn down before the builder makes the new one. Keeper has a
    // Recorder too, and its absence here shows that the reload did not touch it.
    EXPECT_THAT(TakeJournal(), ElementsAre("Terminal.OnDisable", "Terminal.OnDestroy", "Terminal.Awake", "Terminal.OnEnable"));
    EXPECT_FALSE(oldTerminal);
    EXPECT_NE(SceneManager::Find("Terminal"), nullptr);
    EXPECT_EQ(SceneManager::Find("Keeper"), keeper);
    // Only the parent was marked; the child follows it into the persistent scene but is not one of
    // its roots.
    EXPECT_EQ(keeperChild->GetScene(), &SceneManager::PersistentScene());
    EXPECT_EQ(SceneManager::ActiveScene().Name(), "Airport");
    EXPECT_THAT(SceneManager::PersistentScene().RootObjects(), ElementsAre(keeper));
}

TEST(Scenes, LoadingAnUnknownSceneThrowsBeforeDestroyingAnything) {
    GameObject* object = GameObject::Create("Survivor");
    // The name is checked before the current scene is cleared, so a failed load leaves the objects
    // in place.
    EXPECT_THROW(SceneManager::LoadScene("Nowhere"), std::invalid_argument);
    EXPECT_EQ(SceneManager::Find("Survivor"), object);
    // No scene has been loaded by name in this test, and a reload is refused with the same
    // exception.
    EXPECT_THROW(SceneManager::ReloadActiveScene(), std::invalid_argument);
}

TEST(Scenes, PersistentSceneIsReachableThroughATemporaryObject) {
    GameObject* keeper = GameObject::Create("Keeper");
    keeper->MarkPersistent();
    GameObject::Create("Ordinary");

    GameObject* probe = GameObject::Create("Probe");
    probe->MarkPersistent();
    // The scene does not belong to the probe, so the pointer stays usable after the probe is
    // destroyed.
    Scene* scene = probe->GetScene();
    // Removes the probe right away; no frame runs here that could carry out a deferred destruction
    // before the roots are checked.
    Object::DestroyImmediate(probe);

    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(scene->IsPersistent());
    EXPECT_THAT(scene->RootObjects(), ElementsAre(keeper));
}

TEST(Scenes, QueriesFindInactiveObjectsDepthFirstActiveSceneFirst) {
    // Created first but expected last, because the persistent scene is searched after the active
    // one.
    GameObject* persistent = GameObject::Create("Keeper");
    persistent->AddComponent<Labelled>("keeper");
    persistent->MarkPersistent();

    GameObject* first = GameObject::Create("First");
    first->AddComponent<Labelled>("first");
    GameObject* hidden = GameObject::Create("Hidden", first->GetTransform());
    hidden->AddComponent<Labelled>("hidden");
    GameObject::Create("HiddenLeaf", hidden->GetTransform())->AddComponent<Labelled>("hidden-leaf");
    hidden->SetActive(false);
    GameObject::Create("Sibling", first->GetTransform())->AddComponent<Labelled>("sibling");
    GameObject* second = GameObject::Create("Second");
    second->SetActive(false);
    second->AddComponent<Labelled>("second");
    second->SetTag("MainCamera");

    // Each object comes before its children, and a whole branch before the next sibling, so
    // hidden-leaf precedes sibling. Inactive objects are included.
    EXPECT_THAT(Labels(SceneManager::FindComponents<Marker>()),
                ElementsAre("first", "hidden", "hidden-leaf", "sibling", "second", "keeper"));
    EXPECT_EQ(SceneManager::FindComponent<Marker>()->Label(), "first");
    EXPECT_EQ(SceneManager::Find("HiddenLeaf")->Parent(), hidden);
    EXPECT_EQ(SceneManager::FindWithTag("MainCamera"), second);
    EXPECT_EQ(SceneManager::Find("Nobody"), nullptr);

    // Without the flag, an inactive object hides its whole branch: hidden-leaf is skipped although
    // only its parent was deactivated.
    EXPECT_THAT(Labels(first->GetComponentsInChildren<Marker>()), ElementsAre("first", "sibling"));
    EXPECT_THAT(Labels(first->GetComponentsInChildren<Marker>(true)),
                ElementsAre("first", "hidden", "hidden-leaf", "sibling"));
    // The search starts at the object itself, which is inactive, so nothing is found unless
    // inactive objects are asked for.
    EXPECT_EQ(hidden->GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(hidden->GetComponentInChildren<Marker>(true)->Label(), "hidden");
}

class Plane : public ComponentOf<Plane> {
public:
    int fare = 0;
    GameObject* shadow = nullptr;
    GameObject* runway = nullptr;
    int awakenings = 0;

    // Called on a copy so that its pointers fit the copied tree. An object inside the tree is
    // replaced by its copy, and one outside it is kept. A new object pointer in this class needs a
    // line here, or copies would keep pointing into the template.
    void RemapReferences(const CloneMap& copies) override {
        shadow = copies.Remap(shadow);
        runway = copies.Remap(runway);
    }

protected:
    // Counts how often the component came alive: 0 on a template, 1 on its copy.
    void Awake() override { ++awakenings; }
};

TEST(Scenes, InstantiateMakesAnIndependentDeepCopyOfATemplate) {
    GameObject* runway = GameObject::Create("Runway");
    // The factory captures the runway pointer by value, so it can run after this statement has
    // ended.
    Resources::Register("Prefabs/Plane", [runway] {
        auto plane = GameObject::CreateDetached("Plane");
        plane->SetTag("Aircraft");
        plane->GetTransform()->SetLocalPosition({1.0f, 2.0f, 3.0f});
        GameObject* shadow = GameObject::Create("Shadow", plane->GetTransform());
        shadow->SetActive(false);
        auto* component = plane->AddComponent<Plane>();
        // One plain value, one pointer into the template's tree and one pointer out of it: the
        // three kinds of field a copy has to treat correctly.
        component->fare = 120;
        component->shadow = shadow;
        component->runway = runway;
        return plane;
    });

    const GameObject* original = Resources::Load("Prefabs/Plane");
    ASSERT_NE(original, nullptr);
    // Repeated loads share one template, which is why changes to a copy must not reach it.
    EXPECT_EQ(Resources::Load("Prefabs/Plane"), original);
    EXPECT_EQ(original->GetComponent<Plane>()->awakenings, 0);
    EXPECT_EQ(SceneManager::Find("Plane"), nullptr);

    GameObject* copy = Object::Instantiate(*original, runway->GetTransform());
    auto* copied = copy->GetComponent<Plane>();
    // Changes the copy in a field and in a child's name; the checks below look for both in the
    // template.
    copied->fare = 999;
    copy->GetChild(0)->SetName("Renamed");

    EXPECT_EQ(copy->Parent(), runway);
    EXPECT_EQ(copy->Tag(), "Aircraft");
    EXPECT_EQ(copy->GetTransform()->LocalPosition(), Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(copied->awakenings, 1);
    // The shadow pointer now leads to the copy's own child, while the runway pointer still leads
    // to the outside object.
    EXPECT_EQ(copied->shadow, copy->GetChild(0));
    EXPECT_FALSE(copied->shadow->ActiveSelf());
    EXPECT_EQ(copied->runway, runway);
    EXPECT_EQ(original->GetComponent<Plane>()->fare, 120);
    EXPECT_EQ(original->GetChild(0)->Name(), "Shadow");
    EXPECT_NE(copy->GetTransform(), original->GetTransform());
    EXPECT_EQ(copy->GetTransform()->GetGameObject(), copy);
}

TEST(Scenes, ResourceRegistryRejectsUnknownAndDuplicatePaths) {
    LogCapture log;
    EXPECT_EQ(Resources::Load("Prefabs/Missing"), nullptr);
    Resources::Register("Prefabs/ButtonZone", [] { return GameObject::CreateDetached("ButtonZone"); });
    // The second registration throws and leaves the first one in place, as the name loaded below
    // shows.
    EXPECT_THROW(Resources::Register("Prefabs/ButtonZone", [] { return GameObject::CreateDetached("Again"); }),
                 std::invalid_argument);
    EXPECT_EQ(Resources::Load("Prefabs/ButtonZone")->Name(), "ButtonZone");
    // A factory that yields no object makes Load return null and log the path.
    Resources::Register("Prefabs/Empty", [] { return std::unique_ptr<GameObject>(); });
    EXPECT_EQ(Resources::Load("Prefabs/Empty"), nullptr);
    EXPECT_TRUE(log.Contains("Prefabs/Empty"));
}

TEST(Scenes, TemplatesAreNeitherUpdatedNorDestroyable) {
    FrameLoop loop;
    Resources::Register("Tarvix/TarvixController", [] {
        auto controller = GameObject::CreateDetached("TarvixController");
        controller->AddComponent<Recorder>();
        return controller;
    });
    const GameObject* original = Resources::Load("Tarvix/TarvixController");
    loop.RunFrames(3, 0.1);
    // Three frames have run, but the loop does not update templates.
    EXPECT_EQ(original->GetComponent<Recorder>()->updates, 0);
    // Templates are shared by later loads, so destroying even one of their components is refused
    // with an exception.
    EXPECT_THROW(Object::Destroy(original->GetComponent<Recorder>()), std::logic_error);

    GameObject* instance = Object::Instantiate(*original);
    instance->MarkPersistent();
    loop.RunFrames(1, 0.1);
    // The copy is an ordinary object, so a single frame brings its Start and first Update.
    EXPECT_EQ(instance->GetComponent<Recorder>()->updates, 1);
    EXPECT_THAT(TakeJournal(), Contains("TarvixController.Start"));
}

}  // namespace
}  // namespace engine
