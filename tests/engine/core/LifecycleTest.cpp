/*
 * Checks when component hooks run as objects are created, switched on and off, and destroyed.
 * Recorders write each hook call to a shared journal, and the tests compare that journal with the
 * expected order. TakeJournal also empties it, so a test calls it after its setup to leave only
 * the later entries. The first part is a table of scenarios run by one parameterised test; the
 * rest are single tests for destruction, weak references, exceptions and the hierarchy.
 */
#include "Recorder.h"

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/WeakRef.h"
#include "engine/platform/Log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using engine::test::Journal;
using engine::test::Recorder;
using engine::test::TakeJournal;

constexpr double Step = 1.0 / 60.0;

struct HookCase {
    const char* name;
    std::function<void(FrameLoop&)> run;
    // The journal as it must stand once run has returned, including entries a scenario adds itself
    // to mark a moment.
    std::vector<std::string> expected;
};

// Parent P with child C, each with a Recorder, started and one frame old; the journal is empty.
std::pair<GameObject*, GameObject*> StartedPair(FrameLoop& loop) {
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C", parent->GetTransform());
    parent->AddComponent<Recorder>();
    child->AddComponent<Recorder>();
    loop.RunFrames(1, Step);
    // Drops the Awake, OnEnable, Start and first update entries, so the scenarios list only what
    // they cause themselves.
    TakeJournal();
    return {parent, child};
}

// GoogleTest finds this by argument-dependent lookup and prints the name of a failing case instead
// of its raw bytes.
void PrintTo(const HookCase& c, std::ostream* out) { *out << c.name; }

class HookOrderTest : public ::testing::TestWithParam<HookCase> {};

TEST_P(HookOrderTest, CallsHooksInOrder) {
    FrameLoop loop;
    GetParam().run(loop);
    EXPECT_EQ(TakeJournal(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Lifecycle, HookOrderTest,
    ::testing::Values(
        HookCase{"AddedToActiveObject",
                 [](FrameLoop& loop) {
                     // Awake and OnEnable run inside AddComponent, but Start waits for the first
                     // frame. The second frame then brings only the two updates.
                     GameObject::Create("A")->AddComponent<Recorder>();
                     loop.RunFrames(2, Step);
                 },
                 {"A.Awake", "A.OnEnable", "A.Start", "A.Update", "A.LateUpdate", "A.Update", "A.LateUpdate"}},
        HookCase{"AddedToInactiveObjectWaitsForActivation",
                 [](FrameLoop& loop) {
                     GameObject* object = GameObject::Create("A");
                     object->SetActive(false);
                     object->AddComponent<Recorder>();
                     // This frame leaves no entry, because a component on an inactive object is
                     // not even awoken. Activation then brings Awake and OnEnable; Start is
                     // missing since no frame follows.
                     loop.RunFrames(1, Step);
                     object->SetActive(true);
                 },
                 {"A.Awake", "A.OnEnable"}},
        HookCase{"DisabledComponentIsAwokenButNotEnabledOrStarted",
                 [](FrameLoop& loop) {
                     GameObject* object = GameObject::Create("A");
                     // The object is switched off first so that the component can be disabled
                     // before its Awake. Activation then brings Awake alone, the first frame
                     // nothing, and enabling the component the rest.
                     object->SetActive(false);
                     object->AddComponent<Recorder>()->SetEnabled(false);
                     object->SetActive(true);
                     loop.RunFrames(1, Step);
                     object->GetComponent<Recorder>()->SetEnabled(true);
                     loop.RunFrames(1, Step);
                 },
                 {"A.Awake", "A.OnEnable", "A.Start", "A.Update", "A.LateUpdate"}},
        HookCase{"DeactivatingParentDisablesSubtreeDepthFirst",
                 [](FrameLoop& loop) {
                     auto [parent, child] = StartedPair(loop);
                     // The whole subtree is disabled, parent before child, and the frame in
                     // between updates neither. Coming back repeats OnEnable but not Awake or
                     // Start.
                     parent->SetActive(false);
                     loop.RunFrames(1, Step);
                     parent->SetActive(true);
                 },
                 {"P.OnDisable", "C.OnDisable", "P.OnEnable", "C.OnEnable"}},
        HookCase{"ChildInactiveSelfStaysDisabledWhenParentReturns",
                 [](FrameLoop& loop) {
                     auto [parent, child] = StartedPair(loop);
                     // The child is switched off by itself before its parent, so it gets no second
                     // OnDisable and stays off when the parent returns.
                     child->SetActive(false);
                     parent->SetActive(false);
                     parent->SetActive(true);
                 },
                 {"C.OnDisable", "P.OnDisable", "P.OnEnable"}},
        HookCase{"DestroyWaitsForTheEndOfTheFrame",
                 [](FrameLoop& loop) {
                     auto [parent, child] = StartedPair(loop);
                     Object::Destroy(parent);
                     // This entry comes first, which shows that Destroy ran no hook. Nor do the
                     // doomed objects get an update in the frame that follows; their hooks run at
                     // its end, OnDisable for both before OnDestroy for both.
                     Journal().push_back("requested");
                     loop.RunFrames(2, Step);
                 },
                 {"requested", "P.OnDisable", "C.OnDisable", "P.OnDestroy", "C.OnDestroy"}},
        HookCase{"DestroyImmediateRunsAtOnce",
                 [](FrameLoop& loop) {
                     auto [parent, child] = StartedPair(loop);
                     Object::DestroyImmediate(parent);
                     // This entry comes last, which shows that the hooks ran before
                     // DestroyImmediate returned.
                     Journal().push_back("returned");
                 },
                 {"P.OnDisable", "C.OnDisable", "P.OnDestroy", "C.OnDestroy", "returned"}},
        HookCase{"DestroyingOneComponentLeavesTheObject",
                 [](FrameLoop& loop) {
                     auto [parent, child] = StartedPair(loop);
                     // The component misses the updates of this frame and gets its last hooks
                     // after P's LateUpdate. Its object C is not destroyed.
                     Object::Destroy(child->GetComponent<Recorder>());
                     loop.RunFrames(1, Step);
                 },
                 {"P.Update", "P.LateUpdate", "C.OnDisable", "C.OnDestroy"}},
        HookCase{"NeverActiveObjectGetsNoOnDestroy",
                 [](FrameLoop&) {
                     GameObject* object = GameObject::Create("A");
                     // Never active means never awoken, and a component without Awake gets no
                     // OnDestroy either.
                     object->SetActive(false);
                     object->AddComponent<Recorder>();
                     Object::DestroyImmediate(object);
                 },
                 {}},
        HookCase{"ApplicationBroadcastsSkipInactiveObjects",
                 [](FrameLoop& loop) {
                     auto [parent, child] = StartedPair(loop);
                     child->SetActive(false);
                     SceneManager::BroadcastApplicationPause(true);
                     SceneManager::BroadcastApplicationQuit();
                 },
                 {"C.OnDisable", "P.Pause", "P.Quit"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Lifecycle, DestroyDuringSiblingUpdateDoesNotDisturbTheWalk) {
    FrameLoop loop;
    GameObject* first = GameObject::Create("First");
    GameObject* second = GameObject::Create("Second");
    GameObject* third = GameObject::Create("Third");
    GameObject* fourth = GameObject::Create("Fourth");
    second->AddComponent<Recorder>();
    third->AddComponent<Recorder>();
    fourth->AddComponent<Recorder>();
    first->AddComponent<Recorder>([&](Recorder& self) {
        // The callback runs in Update, so this waits for the second frame, when all four have
        // started and the first frame's entries have been dropped.
        if (self.updates == 2) {
            // Second goes at once, in the middle of the walk over the components, so its hooks
            // appear right after First.Update. Third is only marked: it is skipped for the rest of
            // the frame and gets its hooks after the last LateUpdate.
            Object::DestroyImmediate(second);
            Object::Destroy(third);
        }
    });
    loop.RunFrames(1, Step);
    TakeJournal();

    // Taken while both objects are alive. After the next frame the raw pointers dangle, so the
    // checks go through these references and lookups by name.
    const WeakRef<GameObject> secondRef = second;
    const WeakRef<GameObject> thirdRef = third;
    loop.RunFrames(1, Step);

    EXPECT_THAT(TakeJournal(), ElementsAre("First.Update", "Second.OnDisable", "Second.OnDestroy", "Fourth.Update",
                                           "First.LateUpdate", "Fourth.LateUpdate", "Third.OnDisable",
                                           "Third.OnDestroy"));
    EXPECT_FALSE(secondRef);
    EXPECT_FALSE(thirdRef);
    EXPECT_EQ(SceneManager::Find("Second"), nullptr);
    EXPECT_EQ(SceneManager::Find("Third"), nullptr);
    EXPECT_EQ(SceneManager::Find("Fourth"), fourth);
}

TEST(Lifecycle, DestroyedObjectReportsItselfDestroyedBeforeTheSweep) {
    FrameLoop loop;
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C", parent->GetTransform());
    auto* recorder = child->AddComponent<Recorder>();
    const WeakRef<Recorder> recorderRef = recorder;

    // The whole subtree counts as destroyed from this call on, and weak references and lookups
    // stop finding it. The memory stays until the end of the next frame, so the raw pointers below
    // may still be used up to the RunFrames call.
    Object::Destroy(parent);

    EXPECT_TRUE(parent->IsDestroyed());
    EXPECT_TRUE(child->IsDestroyed());
    EXPECT_TRUE(recorder->IsDestroyed());
    EXPECT_EQ(recorderRef.Get(), nullptr);
    EXPECT_EQ(SceneManager::Find("P"), nullptr);
    EXPECT_THAT(SceneManager::ActiveScene().RootObjects(), IsEmpty());
    loop.RunFrames(1, Step);
    EXPECT_EQ(SceneManager::ActiveScene().RootCount(), 0);
}

TEST(Lifecycle, WeakRefFollowsInterfacesAndSurvivesTheObject) {
    struct Target {
        virtual ~Target() = default;
    };
    // Target is no engine type and stands second among the bases, so its pointer need not equal
    // the component's. The reference must still return the Target pointer it was given and notice
    // when the component dies.
    struct Marked : ComponentOf<Marked>, Target {};
    GameObject* object = GameObject::Create("A");
    Target* target = object->AddComponent<Marked>();
    const WeakRef<Target> ref = target;
    EXPECT_EQ(ref.Get(), target);
    Object::DestroyImmediate(object);
    EXPECT_EQ(ref.Get(), nullptr);
}

TEST(Lifecycle, ExceptionInAHookIsLoggedAndTheFrameGoesOn) {
    LogCapture log;
    FrameLoop loop;
    // The callback throws in Update, yet this component still gets its LateUpdate and Healthy is
    // updated as usual. The log must give both the message and the name of the object.
    GameObject::Create("Failing")->AddComponent<Recorder>([](Recorder&) { throw std::runtime_error("wing fell off"); });
    GameObject::Create("Healthy")->AddComponent<Recorder>();
    TakeJournal();
    loop.RunFrames(1, Step);
    // Start runs for all new components before the first Update of any of them.
    EXPECT_THAT(TakeJournal(), ElementsAre("Failing.Start", "Healthy.Start", "Failing.Update", "Healthy.Update",
                                           "Failing.LateUpdate", "Healthy.LateUpdate"));
    EXPECT_TRUE(log.Contains("wing fell off"));
    EXPECT_TRUE(log.Contains("Failing"));
}

TEST(Lifecycle, ComponentsAddedDuringAFrameStartNextFrame) {
    FrameLoop loop;
    GameObject* spawner = GameObject::Create("Spawner");
    spawner->AddComponent<Recorder>([](Recorder& self) {
        // The object is created in the middle of the first frame's updates. It gets Awake and
        // OnEnable at once, but Start, Update and LateUpdate not before the second frame, where
        // its Start comes ahead of the Spawner's Update.
        if (self.updates == 1) {
            GameObject::Create("Spawned")->AddComponent<Recorder>();
        }
    });
    TakeJournal();
    loop.RunFrames(2, Step);
    EXPECT_THAT(TakeJournal(),
                ElementsAre("Spawner.Start", "Spawner.Update", "Spawned.Awake", "Spawned.OnEnable", "Spawner.LateUpdate",
                            "Spawned.Start", "Spawner.Update", "Spawned.Update", "Spawner.LateUpdate",
                            "Spawned.LateUpdate"));
}

TEST(Lifecycle, HierarchyMisuseIsRefused) {
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C", parent->GetTransform());
    // Refused in turn: a cycle, an object as its own parent, destroying a transform apart from its
    // object, an index past the only child, and making a child persistent.
    EXPECT_THROW(parent->SetParent(child->GetTransform()), std::invalid_argument);
    EXPECT_THROW(parent->SetParent(parent->GetTransform()), std::invalid_argument);
    EXPECT_THROW(Object::Destroy(parent->GetTransform()), std::invalid_argument);
    EXPECT_THROW(parent->GetChild(1), std::out_of_range);
    EXPECT_THROW(child->MarkPersistent(), std::logic_error);
    // The refused calls must leave the hierarchy as it was.
    EXPECT_EQ(child->Parent(), parent);
    EXPECT_EQ(parent->GetChild(0), child);
}

TEST(Lifecycle, SiblingIndexReordersChildren) {
    GameObject* parent = GameObject::Create("P");
    for (const char* name : {"a", "b", "c", "d"}) {
        GameObject::Create(name, parent->GetTransform());
    }
    // Moving d to the front turns a b c d into d a b c. Then a, now at index 1, is sent to 99,
    // which is cut to the last place and gives d b c a.
    parent->GetChild(3)->SetSiblingIndex(0);
    parent->GetChild(1)->SetSiblingIndex(99);
    std::vector<std::string> order;
    for (int i = 0; i < parent->ChildCount(); ++i) {
        order.push_back(parent->GetChild(i)->Name());
    }
    EXPECT_THAT(order, ElementsAre("d", "b", "c", "a"));
    EXPECT_EQ(parent->GetChild(2)->SiblingIndex(), 2);
}

}  // namespace
}  // namespace engine
