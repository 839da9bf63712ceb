/*
 * Answers HTTP requests for NFT documents and pictures from two maps keyed by token id, both
 * guarded by one mutex. Publish paints and writes a PNG, then records the document's fields and
 * the file's path; PublishDocument records finished JSON instead. The request handlers look an id
 * up under the mutex, build the JSON on the spot when fields were stored, and read the picture
 * from disk each time.
 */
#include "devworld/nfthost/NftHost.h"

#include "devworld/nfthost/NftBadge.h"
#include "devworld/LoopbackListener.h"
#include "engine/platform/Log.h"
#include "engine/render/PngWriter.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <variant>

namespace devworld {
namespace {


// Ids become file names and paths, so only digits get that far.
void RequireDecimal(std::string_view tokenId) {
    // The empty check is separate because all_of is true for an empty range.
    if (tokenId.empty() || !std::all_of(tokenId.begin(), tokenId.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        throw std::invalid_argument("An NFT id is decimal digits");
    }
}

// Gives nothing for a file that cannot be opened, and also for an empty one: streaming a buffer
// that yields no characters sets the fail bit.
std::optional<std::string> ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    if (!in.is_open() || !(bytes << in.rdbuf())) return std::nullopt;
    return bytes.str();
}

}  // namespace

struct NftHost::Impl {
    explicit Impl(NftHostOptions chosen) : options(std::move(chosen)) {}

    void Route(httplib::Server& http);
    std::optional<std::string> Document(const std::string& tokenId) const;
    std::string Url(std::string_view tokenId, std::string_view extension) const {
        return "http://" + std::string(LoopbackListener::Host) + ":" + std::to_string(listener.Port()) + "/nft/" +
               std::string(tokenId) + std::string(extension);
    }

    NftHostOptions options;
    mutable std::mutex mutex;
    // A published NFT's document is made when asked for, so it can name the host's port.
    std::map<std::string, std::variant<HostedNft, std::string>> documents;
    // An id missing here answers 404 for its picture, even when it has a document.
    std::map<std::string, std::filesystem::path> pictures;
    LoopbackListener listener;
};

NftHost::NftHost(NftHostOptions options) {
    if (options.dataDirectory.empty()) {
        throw std::invalid_argument("The NFT host needs a data directory");
    }
    _impl = std::make_unique<Impl>(std::move(options));
}

NftHost::~NftHost() { Stop(); }

// The routes are registered before the listener takes the server over, and the port is logged
// afterwards because an option of 0 leaves the choice to the start.
void NftHost::Start() {
    Impl& impl = *_impl;
    auto server = std::make_unique<httplib::Server>();
    impl.Route(*server);
    impl.listener.Start(std::move(server), impl.options.port, "The NFT host");
    engine::Log::Info("[NftHost] Listening on http://" + std::string(LoopbackListener::Host) + ":" + std::to_string(impl.listener.Port()));
}

void NftHost::Stop() {
    Impl& impl = *_impl;
    // Lets the destructor call Stop whether or not the host was ever started.
    if (!impl.listener.Running()) {
        return;
    }
    impl.listener.Stop();
    engine::Log::Info("[NftHost] Stopped");
}

void NftHost::Impl::Route(httplib::Server& http) {
    http.set_tcp_nodelay(true);
    // Each answer closes its connection, so Stop never waits on an idle keep-alive connection.
    http.set_keep_alive_max_count(1);
    // Ids are compared as text, so "7" and "007" are different NFTs.
    http.Get(R"(/nft/(\d{1,78})\.json)", [this](const httplib::Request& request, httplib::Response& response) {
        const auto document = Document(request.matches[1].str());
        if (!document) {
            response.status = 404;
            response.set_content("No such NFT", "text/plain");
            return;
        }
        response.set_content(*document, "application/json");
    });
    http.Get(R"(/nft/(\d{1,78})\.png)", [this](const httplib::Request& request, httplib::Response& response) {
        std::filesystem::path file;
        {
            // The lock covers the lookup alone; reading the file happens after it, so a slow disk
            // does not hold up Publish or other requests.
            std::lock_guard lock(mutex);
            const auto found = pictures.find(request.matches[1].str());
            if (found != pictures.end()) file = found->second;
        }
        // An empty path means the id was not found. A recorded file that has since disappeared
        // ends in the same 404.
        const auto bytes = file.empty() ? std::nullopt : ReadFile(file);
        if (!bytes) {
            response.status = 404;
            response.set_content("No such picture", "text/plain");
            return;
        }
        response.set_content(*bytes, "image/png");
    });
}

std::optional<std::string> NftHost::Impl::Document(const std::string& tokenId) const {
    std::lock_guard lock(mutex);
    const auto found = documents.find(tokenId);
    if (found == documents.end()) {
        return std::nullopt;
    }
    if (const auto* raw = std::get_if<std::string>(&found->second)) {
        return *raw;
    }
    const HostedNft& nft = std::get<HostedNft>(found->second);
    // The ordered type keeps members in the order written here, where plain json would sort them
    // by name. Starting from array() makes an NFT without attributes show [] and not null.
    nlohmann::ordered_json attributes = nlohmann::ordered_json::array();
    for (const auto& [trait, value] : nft.attributes) {
        attributes.push_back({{"trait_type", trait}, {"value", value}});
    }
    return nlohmann::ordered_json{{"name", nft.name},
                                  {"description", nft.description},
                                  {"image", Url(nft.tokenId, ".png")},
                                  {"attributes", attributes}}
        .dump(2);
}

std::uint16_t NftHost::Port() const { return _impl->listener.Port(); }

std::string NftHost::MetadataUrl(std::string_view tokenId) const { return _impl->Url(tokenId, ".json"); }

std::string NftHost::PictureUrl(std::string_view tokenId) const { return _impl->Url(tokenId, ".png"); }

void NftHost::Publish(const HostedNft& nft) {
    RequireDecimal(nft.tokenId);
    std::filesystem::create_directories(_impl->options.dataDirectory);
    const auto file = _impl->options.dataDirectory / ("nft-" + nft.tokenId + ".png");
    std::string error;
    // The picture is written before the maps change, so a failed write throws with both entries as
    // they were.
    if (!engine::WritePng(*NftBadge::Paint(nft.badge), file, error)) {
        throw std::runtime_error("Cannot write the picture of NFT " + nft.tokenId + ": " + error);
    }
    std::lock_guard lock(_impl->mutex);
    _impl->documents.insert_or_assign(nft.tokenId, nft);
    _impl->pictures.insert_or_assign(nft.tokenId, file);
}

void NftHost::PublishDocument(std::string_view tokenId, std::string json) {
    RequireDecimal(tokenId);
    std::lock_guard lock(_impl->mutex);
    _impl->documents.insert_or_assign(std::string(tokenId), std::move(json));
    // A picture from an earlier Publish of this id is forgotten, though its file stays on disk.
    // Without this the old badge would still be served beside the new document.
    _impl->pictures.erase(std::string(tokenId));
}

}  // namespace devworld
