/*
 * Turns SIGINT and SIGTERM into a number that ordinary code polls, since a signal handler may do
 * very little itself.
 */
#include "engine/platform/QuitSignal.h"

#include <atomic>
#include <csignal>

namespace engine {
namespace {

// Lock-free, so the handler may store it on whichever thread the signal lands.
std::atomic<int> received{0};
static_assert(std::atomic<int>::is_always_lock_free);

void SetQuitHandler(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM}) {
        sigaction(signal, &action, nullptr);
    }
}

// Puts the default action back for both signals, so SIGTERM after a noted SIGINT also ends the
// process. sigaction may be called from a handler.
void NoteQuitSignal(int signal) {
    received.store(signal);
    SetQuitHandler(SIG_DFL);
}

}  // namespace

void QuitSignal::Install() { SetQuitHandler(NoteQuitSignal); }

int QuitSignal::Received() { return received.load(); }

const char* QuitSignal::ReceivedName() {
    switch (Received()) {
        case SIGINT: return "SIGINT";
        case SIGTERM: return "SIGTERM";
        default: return "";
    }
}

}  // namespace engine
