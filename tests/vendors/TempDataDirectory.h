/*
 * Gives a test a data directory of its own for as long as the object lives. The constructor
 * creates it under a random name in the system's temporary directory and makes it the
 * application's data directory; the destructor deletes it with all its content.
 */
#pragma once

#include <filesystem>
#include <string>

#include "devworld/SecretText.h"
#include "engine/platform/Application.h"

namespace vendors::test {

// A fresh data directory for the process, removed afterwards.
class TempDataDirectory {
public:
    TempDataDirectory()
        : _path(std::filesystem::temp_directory_path() / ("vendors-test-" + devworld::SecretText::RandomHex(8))) {
        std::filesystem::create_directories(_path);
        engine::Application::SetDataDirectory(_path);
    }
    ~TempDataDirectory() {
        // With an error code, remove_all reports failure there instead of throwing, which from a
        // destructor would end the process.
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    // A copy would delete the directory while the other object still used it.
    TempDataDirectory(const TempDataDirectory&) = delete;
    TempDataDirectory& operator=(const TempDataDirectory&) = delete;

    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

}  // namespace vendors::test
