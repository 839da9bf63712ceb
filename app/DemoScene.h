#pragma once

namespace skyport {

// The engine demo shown until the game lands: a plane crossing the sky, clouds, a coin label,
// a button that counts clicks and bursts, a scrolling list and a seconds counter.
inline constexpr const char* DemoSceneName = "EngineDemo";

void RegisterDemoScene();

}  // namespace skyport
