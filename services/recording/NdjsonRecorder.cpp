/*
 * Writes each record as one JSON line to a file it keeps open, and reads such files back. Append
 * turns the record into text before taking the lock, which then covers the stream and the
 * remembered path together. ReadAll is separate: it opens the file itself and takes no lock.
 */
#include "services/recording/NdjsonRecorder.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <stdexcept>
#include <utility>

#include "engine/platform/Application.h"
#include "engine/platform/Log.h"

namespace services {

NdjsonRecorder::NdjsonRecorder(std::string fileName) : _fileName(std::move(fileName)) {}

std::filesystem::path NdjsonRecorder::File() const { return engine::Application::DataDirectory() / _fileName; }

bool NdjsonRecorder::Append(const nlohmann::ordered_json& record) {
    // dump escapes quotes, control characters and line breaks, so a record never spans two lines.
    const std::string line = record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    const auto file = File();
    std::lock_guard lock(_writing);
    // True on the first append, after a failed one, and when the data directory has changed since
    // the file was opened.
    if (!_out.is_open() || file != _openFile) {
        _out.close();
        _out.clear();
        std::error_code error;
        // The error is not examined: if the directory is missing, the open fails and the flush
        // below reports it.
        std::filesystem::create_directories(file.parent_path(), error);
        _out.open(file, std::ios::binary | std::ios::app);
        _openFile = file;
    }
    _out << line;
    // The stream remembers earlier failures, so this one test covers the open, the write and the
    // flush.
    if (!_out.flush()) {
        engine::Log::Error("[NdjsonRecorder] Cannot append to " + file.string());
        // Opened afresh for the next record, which may find the file writable again.
        _out.close();
        return false;
    }
    return true;
}

std::vector<nlohmann::ordered_json> NdjsonRecorder::ReadAll(const std::filesystem::path& file) {
    std::vector<nlohmann::ordered_json> records;
    std::ifstream in(file, std::ios::binary);
    std::string line;
    // Empty lines are skipped but still counted, so the number in the error matches what a text
    // editor shows.
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty()) {
            continue;
        }
        auto record = nlohmann::ordered_json::parse(line, nullptr, false);
        if (record.is_discarded()) {
            throw std::runtime_error(file.string() + " line " + std::to_string(number) + " is not JSON");
        }
        records.push_back(std::move(record));
    }
    return records;
}

}  // namespace services
