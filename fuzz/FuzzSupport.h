#pragma once

// What several fuzz targets share: a quiet log, a scratch folder in memory, and the lookups of a
// setting as every type.

#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"

namespace fuzzsupport {

// For one input: log lines go nowhere (a target writes thousands a second), and at the end the
// log writes out the repeated warnings and errors it holds. An input that left them held would
// look like a leak to libFuzzer, which then scans the whole heap after it.
class QuietLog {
public:
    QuietLog() {
        static const bool silenced = [] {
            engine::Log::SetConsoleEnabled(false);
            return true;
        }();
        static_cast<void>(silenced);
    }
    ~QuietLog() { engine::Log::Flush(); }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;
};

// A folder of this process on /dev/shm, so that files a target writes never touch a disk;
// removed with everything in it at the end.
class ScratchFolder {
public:
    explicit ScratchFolder(std::string_view name)
        : _path(std::filesystem::path("/dev/shm") /
                ("skyport-fuzz-" + std::string(name) + "-" + std::to_string(getpid()))) {
        std::filesystem::create_directories(_path);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

inline void LookUpAsEveryType(const std::string& key) {
    engine::Settings::Has(key);
    engine::Settings::GetString(key);
    engine::Settings::GetInt(key);
    engine::Settings::GetDouble(key);
    engine::Settings::GetBool(key);
    engine::Settings::GetStringList(key);
}

}  // namespace fuzzsupport
