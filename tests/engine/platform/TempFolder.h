/*
 * Gives each test a private folder on disk, with helpers to write files into it and read files
 * back.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

// A fresh folder under the system's temporary directory, removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "skyport-test-XXXXXX").string();
        // mkdtemp fills in the X's within the pattern, so it needs a writable string.
        _path = mkdtemp(pattern.data());
    }
    ~TempFolder() {
        std::error_code error;
        // The error code form keeps the destructor from throwing.
        std::filesystem::remove_all(_path, error);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }

    // Creates missing parent folders and replaces an existing file. The name must be relative.
    std::filesystem::path Write(const std::filesystem::path& name, std::string_view content) const {
        const auto file = _path / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
        return file;
    }

private:
    std::filesystem::path _path;
};

// A file that can't be opened gives an empty string.
inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}
