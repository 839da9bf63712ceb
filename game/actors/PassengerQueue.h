#pragma once

#include <cstddef>
#include <vector>

namespace game {

class Passenger;

// The figures queued at one gate, head first. Every figure keeps its own place, so it reads it
// without searching the queue; a figure that leaves, from wherever it stands, renumbers only the
// figures behind it. A figure that goes away leaves its queue, and a queue that goes away lets go
// of its figures, so neither ever holds a figure or a queue that is gone.
class PassengerQueue {
public:
    PassengerQueue() = default;
    // A copy (of a copied controller) is empty: the figures stand in the original.
    PassengerQueue(const PassengerQueue&) {}
    PassengerQueue& operator=(const PassengerQueue&) = delete;
    // The figures move along and point at their new queue.
    PassengerQueue(PassengerQueue&& other) noexcept;
    PassengerQueue& operator=(PassengerQueue&& other) noexcept;
    ~PassengerQueue();

    std::size_t size() const { return _figures.size(); }
    bool empty() const { return _figures.empty(); }
    Passenger* front() const { return _figures.front(); }
    Passenger* operator[](std::size_t place) const { return _figures[place]; }
    auto begin() const { return _figures.cbegin(); }
    auto end() const { return _figures.cend(); }

    // Puts the figure at the back, first taking it out of any queue it stands in.
    void Join(Passenger& figure);
    // Takes the figure out; nothing happens for a figure that does not stand in this queue.
    void Leave(Passenger& figure);

private:
    void LetGo();
    void TakeOver(PassengerQueue& other);

    std::vector<Passenger*> _figures;
};

}  // namespace game
