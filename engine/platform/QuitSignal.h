#pragma once

namespace engine {

// SIGINT and SIGTERM as a request to quit. The handler only notes the signal; the app's frame
// loop reads it and leaves through the normal quit path (save, shut down, flush the log). A
// second signal of either kind ends the process at once, for a quit path that hangs.
class QuitSignal {
public:
    static void Install();
    // The signal received (SIGINT or SIGTERM), or 0 while none has come.
    static int Received();
    // "SIGINT" or "SIGTERM" for Received(), empty while none has come.
    static const char* ReceivedName();
};

}  // namespace engine
