// An NFT's metadata document as its host serves it: read into the NFT's fields, every member
// matched by name regardless of case. A document that is no metadata must be refused with
// std::invalid_argument; anything else escaping, a crash or a sanitizer report is a bug.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "sdk/wallet/TarvixRequestTask.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzzsupport::QuietLog quietLog;

    const std::string_view document(reinterpret_cast<const char*>(data), size);
    try {
        const auto nft = Tarvix::TarvixRequestTask::ReadNftData(document);
        if (!nft) {
            std::abort();
        }
    } catch (const std::invalid_argument&) {
    }
    return 0;
}
