/*
 * Keeps two records in step: the vector of figures and, in each figure, the queue it stands in and
 * its place there. Join and Leave change both together, while TakeOver and LetGo do it for a whole
 * queue that moves or ends. Between calls, the figure at _figures[i] names this queue and place i.
 */
#include "game/actors/PassengerQueue.h"

#include "game/actors/Passenger.h"

namespace game {

PassengerQueue::PassengerQueue(PassengerQueue&& other) noexcept { TakeOver(other); }

PassengerQueue& PassengerQueue::operator=(PassengerQueue&& other) noexcept {
    if (this != &other) {
        LetGo();
        TakeOver(other);
    }
    return *this;
}

PassengerQueue::~PassengerQueue() { LetGo(); }

void PassengerQueue::LetGo() {
    for (Passenger* figure : _figures) {
        figure->_queuePlace = {};
    }
    _figures.clear();
}

void PassengerQueue::TakeOver(PassengerQueue& other) {
    _figures = std::move(other._figures);
    // A moved-from vector need not be empty, so it is cleared here. The order is unchanged, so
    // only the queue pointers need rewriting, not the places.
    other._figures.clear();
    for (Passenger* figure : _figures) {
        figure->_queuePlace.queue = this;
    }
}

void PassengerQueue::Join(Passenger& figure) {
    if (figure._queuePlace.queue != nullptr) {
        figure._queuePlace.queue->Leave(figure);
    }
    figure._queuePlace.queue = this;
    figure._queuePlace.place = static_cast<int>(_figures.size());
    _figures.push_back(&figure);
}

void PassengerQueue::Leave(Passenger& figure) {
    if (figure._queuePlace.queue != this) {
        return;
    }
    const auto place = static_cast<std::size_t>(figure._queuePlace.place);
    _figures.erase(_figures.begin() + static_cast<std::ptrdiff_t>(place));
    // With four figures, taking out place 1 turns places 2 and 3 into 1 and 2.
    for (std::size_t behind = place; behind < _figures.size(); ++behind) {
        _figures[behind]->_queuePlace.place = static_cast<int>(behind);
    }
    figure._queuePlace = {};
}

}  // namespace game
