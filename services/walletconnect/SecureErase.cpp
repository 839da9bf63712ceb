/*
 * Wipes a string with OPENSSL_cleanse before clearing it, as size() is zero afterwards.
 */
#include "services/walletconnect/SecureErase.h"

#include <openssl/crypto.h>

namespace services {

void SecureErase(std::string& secret) {
    OPENSSL_cleanse(secret.data(), secret.size());
    secret.clear();
}

}  // namespace services
