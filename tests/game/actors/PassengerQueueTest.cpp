#include "game/actors/Passenger.h"
#include "game/actors/PassengerQueue.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace game {
namespace {

// Figures named a, b, c ... that stand still: no controller, so they never walk or board.
class PassengerQueueTest : public ::testing::Test {
protected:
    Passenger& Figure(const std::string& name) {
        Passenger*& figure = _figures[name];
        if (figure == nullptr) {
            figure = engine::GameObject::Create(name)->AddComponent<Passenger>();
        }
        return *figure;
    }

    // The queue holds these figures in this order, and each one knows its place.
    static void ExpectQueue(const PassengerQueue& queue, const std::vector<std::string>& names) {
        std::vector<std::string> standing;
        for (const Passenger* figure : queue) {
            standing.push_back(figure->GetGameObject()->Name());
        }
        ASSERT_EQ(standing, names);
        for (std::size_t place = 0; place < queue.size(); ++place) {
            EXPECT_EQ(queue[place]->PlaceInQueue(), static_cast<int>(place)) << names[place];
        }
    }

    void Destroy(const std::string& name) {
        engine::Object::DestroyImmediate(Figure(name).GetGameObject());
        _figures.erase(name);
    }

private:
    std::map<std::string, Passenger*> _figures;
};

TEST_F(PassengerQueueTest, PlacesFollowTheFiguresThatBoardOrLeaveAheadOfThem) {
    PassengerQueue queue;
    for (const char* name : {"a", "b", "c", "d", "e"}) {
        queue.Join(Figure(name));
    }
    ExpectQueue(queue, {"a", "b", "c", "d", "e"});

    const struct {
        const char* leaves;
        std::vector<std::string> left;
    } steps[] = {
        {"a", {"b", "c", "d", "e"}},  // the head boards
        {"d", {"b", "c", "e"}},       // a figure in the middle
        {"e", {"b", "c"}},            // the last one
        {"a", {"b", "c"}},            // a figure in no queue: nothing happens
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.leaves);
        queue.Leave(Figure(step.leaves));
        EXPECT_EQ(Figure(step.leaves).PlaceInQueue(), -1);
        ExpectQueue(queue, step.left);
    }

    queue.Join(Figure("a"));
    ExpectQueue(queue, {"b", "c", "a"});
}

TEST_F(PassengerQueueTest, AFigureStandsInOneQueueAndLeavesItWhenItGoesAway) {
    PassengerQueue first;
    PassengerQueue second;
    for (const char* name : {"a", "b", "c"}) {
        first.Join(Figure(name));
    }
    second.Join(Figure("a"));
    ExpectQueue(first, {"b", "c"});
    ExpectQueue(second, {"a"});
    // Leaving a queue the figure does not stand in leaves it where it is.
    first.Leave(Figure("a"));
    ExpectQueue(second, {"a"});

    Destroy("b");
    ExpectQueue(first, {"c"});
}

TEST_F(PassengerQueueTest, FiguresFollowTheirQueueWhenItMovesAndAreLetGoWhenItGoes) {
    std::vector<PassengerQueue> queues(1);
    queues[0].Join(Figure("a"));
    queues[0].Join(Figure("b"));
    // Growing the list moves the queue.
    queues.resize(8);
    queues[0].Leave(Figure("a"));
    ExpectQueue(queues[0], {"b"});

    const PassengerQueue copy = queues[0];
    EXPECT_TRUE(copy.empty()) << "the figures stand in the original";

    queues.clear();
    EXPECT_EQ(Figure("b").PlaceInQueue(), -1);
    Destroy("b");
}

}  // namespace
}  // namespace game
