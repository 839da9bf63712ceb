#pragma once

namespace skyport {

// For a game whose devworld runs in another program: hands the "wc" links the game opens to that
// world's wallet app through its WalletLinkServer, named by the settings the world wrote.
class WalletLinkForwarder {
public:
    // Takes the "wc" scheme when the link settings are present; false (and nothing registered)
    // when they are not, so the links go to the operating system as before.
    static bool RegisterFromSettings();
};

}  // namespace skyport
