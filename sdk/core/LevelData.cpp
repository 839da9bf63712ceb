/*
 * Gives each new level a fresh GUID as its replay id and logs it.
 */
#include "sdk/core/LevelData.h"

#include "sdk/core/AnalyticExtensions.h"
#include "sdk/core/TKLogger.h"

namespace Tarvix {

LevelData::LevelData() : _replayId(AnalyticExtensions::NewGuidText()) {
    TKLogger::Log([this] { return "New LevelData Created With Unique Id:" + _replayId; });
}

}  // namespace Tarvix
