#pragma once

#include <string>

namespace services {

// Overwrites a secret's bytes, then empties it: clearing a string alone leaves the bytes in its
// buffer, and in the memory that buffer goes back to.
void SecureErase(std::string& secret);

}  // namespace services
