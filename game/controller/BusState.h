#pragma once

#include <vector>

namespace game {

class Passenger;

// One bus of the convoy between the kerb and the terminal. Its phase flags are worked through in
// the order boarding, parking (driving to its stop), unloading and leaving; a bus waits at its
// depot boarding until the bus before it is on its way.
struct BusState {
    int seats = 1;
    // Figures still aboard.
    int aboard = 1;
    bool boarding = true;
    bool parking = true;
    bool unloading = true;
    bool leaving = false;
    // The figures aboard. A figure leaves this list before it goes away.
    std::vector<Passenger*> figures{};
};

}  // namespace game
