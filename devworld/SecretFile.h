#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace devworld {

// Small files holding one secret each (an API key, an admin token), readable only by this user.
class SecretFile {
public:
    // Replaces the file's content; the file is created, or reset, with mode 0600.
    static void Write(const std::filesystem::path& file, const std::string& secret);
    // The file's content without a trailing line break; nullopt when the file does not exist.
    static std::optional<std::string> Read(const std::filesystem::path& file);
};

}  // namespace devworld
