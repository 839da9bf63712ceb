#pragma once

#include "devworld/nfthost/HostedNft.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace devworld {

struct NftHostOptions {
    std::filesystem::path dataDirectory;  // the generated pictures are written here
    std::uint16_t port = 0;               // 0 picks a free port on 127.0.0.1
};

// Serves NFT metadata documents and their pictures over loopback HTTP, where the contract's
// token URIs point: GET /nft/<id>.json and GET /nft/<id>.png. Anything else is a 404. Safe to
// publish from any thread, before or after Start.
class NftHost {
public:
    explicit NftHost(NftHostOptions options);
    ~NftHost();  // stops
    NftHost(const NftHost&) = delete;
    NftHost& operator=(const NftHost&) = delete;

    void Start();  // returns once listening; throws on failure
    void Stop();

    std::uint16_t Port() const;
    // Valid once started; token ids are decimal.
    std::string MetadataUrl(std::string_view tokenId) const;
    std::string PictureUrl(std::string_view tokenId) const;

    // Paints the NFT's badge, writes it as a PNG into the data directory and serves a metadata
    // document (name, description, image, attributes) whose image is PictureUrl(id). Throws
    // std::invalid_argument for an id that is not decimal, std::runtime_error when the picture
    // cannot be written.
    void Publish(const HostedNft& nft);
    // Serves `json` as it is at MetadataUrl(tokenId), with no picture of its own: for documents
    // with unusual member names, or an image elsewhere.
    void PublishDocument(std::string_view tokenId, std::string json);

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace devworld
