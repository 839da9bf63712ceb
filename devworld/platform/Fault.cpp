/*
 * Translates fault kinds to their names and back through one table, so both directions agree.
 */
#include "devworld/platform/Fault.h"

#include <array>
#include <utility>

namespace devworld {
namespace {

// A new FaultKind needs a row here and a larger array size; without the row its name is "Unknown"
// and it cannot be looked up by name.
constexpr std::array<std::pair<FaultKind, const char*>, 10> kKindNames{{
    {FaultKind::NoFault, "NoFault"},
    {FaultKind::Http500WithB3, "Http500WithB3"},
    {FaultKind::Delay, "Delay"},
    {FaultKind::DropConnection, "DropConnection"},
    {FaultKind::GarbageBytes, "GarbageBytes"},
    {FaultKind::ServiceError, "ServiceError"},
    {FaultKind::ApplicationException, "ApplicationException"},
    {FaultKind::EmptyResult, "EmptyResult"},
    {FaultKind::OldHeaderForm, "OldHeaderForm"},
    {FaultKind::GzipBody, "GzipBody"},
}};

}  // namespace

const char* Fault::KindName(FaultKind kind) {
    for (const auto& [each, name] : kKindNames) {
        if (each == kind) {
            return name;
        }
    }
    return "Unknown";
}

// The match is exact, including case: "delay" finds nothing.
std::optional<FaultKind> Fault::KindNamed(std::string_view name) {
    for (const auto& [kind, each] : kKindNames) {
        if (name == each) {
            return kind;
        }
    }
    return std::nullopt;
}

}  // namespace devworld
