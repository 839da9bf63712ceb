#pragma once

namespace Tarvix {

// Registers the SDK's resource "Tarvix/TarvixController" and its load hooks: before the first
// scene the analytics worker, the platform client and the Firebase worker are made (each unless
// the host made its own), the configuration is loaded and the SDK's persistent object made, after
// it the platform login starts. The app calls this once, before it runs the load hooks; later
// calls do nothing.
void RegisterLoadHooks();

// Ends the SDK before the app stops (after its quit has been broadcast and its window has
// closed): destroys the SDK's persistent object, which disposes its controllers, then the
// Firebase worker it made (what Firebase is asked later waits for the next start), and closes the
// platform client, after the session's last analytics batches were answered or their wait
// (at most DreltAnalytic::EndWaitLimit) ran out; then destroys the platform client and the
// analytics worker it made, in that order. The analytics worker first runs what was posted to
// it; events reported later wait for the next start. Without it the object would outlive
// whatever it talks to and report its connections lost on the way out.
void ShutDown();

}  // namespace Tarvix
