#pragma once

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

namespace services {

// Appends records as newline-delimited JSON to one file in the data directory, so tests and
// people can read what a stand-in service was told. Safe to call from any thread; every record
// is one line, written and flushed whole. The file stays open between records. Text that is not valid UTF-8 is kept with replacement
// characters rather than dropped.
class NdjsonRecorder {
public:
    // `fileName` is resolved against the data directory at each append, so a data directory set
    // after the recorder was made is honoured.
    explicit NdjsonRecorder(std::string fileName);

    // Logs an error and returns false when the file cannot be written; the caller goes on.
    bool Append(const nlohmann::ordered_json& record);
    std::filesystem::path File() const;

    // Every line of the file, parsed; none when the file does not exist. Throws
    // std::runtime_error naming the line for a line that is not JSON.
    static std::vector<nlohmann::ordered_json> ReadAll(const std::filesystem::path& file);

private:
    std::string _fileName;
    std::mutex _writing;
    std::ofstream _out;
    std::filesystem::path _openFile;
};

}  // namespace services
