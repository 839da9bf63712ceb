/*
 * Drives an animator frame by frame through a loop and checks its current state, normalised time
 * and effect on the object. The fixture sets up two states joined by a flag, and the tests set the
 * flag or call Play, run some frames and read the result. Time is counted in fixed steps, so each
 * expected value is the number of steps times the step, divided by the state's length.
 */
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Animator.h"
#include "engine/ui/CanvasGroup.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using engine::AnimatorState;
using engine::AnimatorTransition;

// Steps of 0.125 s add up exactly, so normalised times compare exactly.
constexpr double Step = 0.125;

class AnimatorTest : public testing::Test {
protected:
    AnimatorTest() {
        object = engine::GameObject::Create("UpgradeButton");
        // A scale other than 1 shows that the pulse multiplies the object's own scale instead of
        // replacing it.
        object->GetTransform()->SetLocalScale({2.0f, 2.0f, 1.0f});
        animator = object->AddComponent<engine::Animator>();
        animator->AddState(AnimatorState::Still("Idle"));
        animator->AddState(AnimatorState::Pulse("Pulse", 0.5f, 0.1f));
        // Transitions come after the states they name, because an unknown name makes AddTransition
        // throw. The fourth value is what the flag must be, and the last says whether to wait for
        // the state's end.
        animator->AddTransition(AnimatorTransition{"Idle", "Pulse", "Active", true, false});
        animator->AddTransition(AnimatorTransition{"Pulse", "Idle", "Active", false, false});
    }

    engine::FrameLoop loop;
    engine::GameObject* object = nullptr;
    engine::Animator* animator = nullptr;
};

TEST_F(AnimatorTest, TheActiveFlagMovesBetweenIdleAndPulse) {
    loop.RunFrames(2, Step);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Idle"));
    EXPECT_FALSE(animator->GetBool("Active"));

    animator->SetBool("Active", true);
    // The frame that takes the transition only enters the state; its time starts to run with the
    // next frame.
    loop.RunFrames(1, Step);
    auto info = animator->GetCurrentAnimatorStateInfo();
    EXPECT_TRUE(info.IsName("Pulse"));
    EXPECT_EQ(info.normalizedTime, 0.0f);

    loop.RunFrames(2, Step);
    info = animator->GetCurrentAnimatorStateInfo();
    EXPECT_EQ(info.length, 0.5f);
    // Two steps make 0.25 s of a 0.5 s state. At that point the scale is 2 * (1 + 0.1) = 2.2.
    EXPECT_EQ(info.normalizedTime, 0.5f);
    // Halfway through the pulse the object is 10 % larger than its own scale.
    EXPECT_NEAR(object->GetTransform()->LocalScale().x, 2.2f, 1e-5f);

    loop.RunFrames(4, Step);
    // Six steps are 0.75 s, or 1.5 lengths: the time of a looping state runs on past 1 and does
    // not wrap.
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().normalizedTime, 1.5f);

    animator->SetBool("Active", false);
    loop.RunFrames(1, Step);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Idle"));
    // Leaving the pulse midway must restore the scale exactly, hence no tolerance.
    EXPECT_EQ(object->GetTransform()->LocalScale().x, 2.0f);
}

TEST_F(AnimatorTest, AOneShotStateHoldsItsEndAndMovesOnAtItsEnd) {
    object->AddComponent<engine::CanvasGroup>();
    animator->AddState(AnimatorState::Pop("Pop", 0.25f));
    animator->AddTransition(AnimatorTransition{"Pop", "Idle", "", true, true});
    animator->Play("Pop");
    // After Play the first frame already counts, giving 0.125 / 0.25 = 0.5. The second reaches the
    // end and takes the transition in that same frame.
    loop.RunFrames(1, Step);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.5f);
    loop.RunFrames(1, Step);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Idle"));
    EXPECT_EQ(object->GetComponent<engine::CanvasGroup>()->Alpha(), 1.0f);
}

TEST_F(AnimatorTest, GameTimeDrivesIt) {
    animator->SetBool("Active", true);
    loop.RunFrames(1, Step);
    // With the time scale at 0 the loop still runs frames, but the state gets no time.
    engine::Time::SetTimeScale(0.0f);
    loop.RunFrames(3, Step);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.0f);
}

TEST_F(AnimatorTest, UnknownStatesAreRefused) {
    EXPECT_THROW(animator->Play("Missing"), std::invalid_argument);
    EXPECT_THROW(animator->AddTransition(AnimatorTransition{"Idle", "Missing", "Active", true, false}), std::invalid_argument);
    // A second state of the same name throws; it does not replace the first.
    EXPECT_THROW(animator->AddState(AnimatorState::Still("Idle")), std::invalid_argument);
}

}  // namespace
