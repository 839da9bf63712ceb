#pragma once

namespace Tarvix {

// Registers the SDK's resource "Tarvix/TarvixController" and its load hooks: before the first
// scene the configuration is loaded and the SDK's persistent object made, after it the platform
// login starts. The app calls this once, before it runs the load hooks; later calls do nothing.
void RegisterLoadHooks();

}  // namespace Tarvix
