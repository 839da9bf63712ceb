#pragma once

// The airport at its busiest, for the benchmarks of its frame: every line open with all its
// planes, and a full queue at every gate.

#include "game/actors/Passenger.h"
#include "game/controller/Controller.h"
#include "game/scene/LineCatalogue.h"

#include "engine/platform/Preferences.h"

#include <string>

namespace bench {

// Stores every line open with every plane bought; the next airport loaded starts that way.
inline void StoreBusyAirport() {
    const int lineCount = static_cast<int>(game::LineCatalogue::Lines().size());
    engine::Preferences::SetInt("linesUnlocked", lineCount);
    for (int line = 0; line < lineCount; ++line) {
        engine::Preferences::SetInt("linePlanesCount" + std::to_string(line), game::Controller::MAX_PLANES);
    }
}

// Tops every open line's queue up past the places at its gate.
inline void FillQueues(game::Controller& airport) {
    for (int line = 0; line < airport.linesUnlocked; ++line) {
        while (airport.Line(line).queue.size() < static_cast<std::size_t>(game::Controller::QUEUE_PLACES + 2)) {
            game::Passenger* figure = game::Passenger::CreateInHall(airport, false);
            figure->isLookingForLine = false;
            figure->line = line;
            airport.JoinQueue(line, *figure);
        }
    }
}

// Counts what the busy airport holds, as benchmark counters.
template <typename State>
void CountBusyAirport(State& state, const game::Controller& airport) {
    int planes = 0;
    int queued = 0;
    for (int line = 0; line < airport.linesUnlocked; ++line) {
        planes += static_cast<int>(airport.Line(line).planes.size());
        queued += static_cast<int>(airport.Line(line).queue.size());
    }
    state.counters["lines"] = airport.linesUnlocked;
    state.counters["planes"] = planes;
    state.counters["queued"] = queued;
}

}  // namespace bench
