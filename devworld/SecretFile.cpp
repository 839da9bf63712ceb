/*
 * Stores a secret as one line in a file and reads it back. Write adds a line break that Read
 * strips again. System errors are thrown with the errno text and the path, while a file that does
 * not exist is an ordinary empty result for Read.
 */
#include "devworld/SecretFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace devworld {
namespace {

[[noreturn]] void Fail(const std::string& what, const std::filesystem::path& file) {
    throw std::system_error(errno, std::generic_category(), what + " " + file.string());
}

}  // namespace

void SecretFile::Write(const std::filesystem::path& file, const std::string& secret) {
    // O_NOFOLLOW makes the open fail when the last part of the path is a symbolic link.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        Fail("Cannot create", file);
    }
    // An existing file keeps its old mode through open(); reset it before the secret goes in.
    bool written = ::fchmod(fd, 0600) == 0;
    const std::string content = secret + "\n";
    std::size_t offset = 0;
    while (written && offset < content.size()) {
        // write may take only part of the data, so the loop continues from offset; an interrupted
        // call is simply repeated.
        const ssize_t count = ::write(fd, content.data() + offset, content.size() - offset);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        written = count > 0;
        offset += written ? static_cast<std::size_t>(count) : 0;
    }
    // close can change errno, so the value from the failed step is saved for the exception.
    const int savedErrno = errno;
    ::close(fd);
    if (!written) {
        errno = savedErrno;
        Fail("Cannot write", file);
    }
}

std::optional<std::string> SecretFile::Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (!std::filesystem::exists(file)) {
            return std::nullopt;
        }
        Fail("Cannot read", file);
    }
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Strips all trailing breaks, so "abc\r\n" gives "abc".
    while (!content.empty() && (content.back() == '\n' || content.back() == '\r')) {
        content.pop_back();
    }
    return content;
}

}  // namespace devworld
