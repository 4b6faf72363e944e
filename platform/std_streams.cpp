/*
 * Decides whether a path stands for one of the process's own streams, and moves whole byte strings
 * through descriptors 0 and 1 with plain read and write. Both transfer loops retry after an
 * interrupting signal and carry on after a partial transfer; a failure is reported through the
 * error string, which success leaves untouched.
 */
#include "platform/std_streams.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform {

namespace {

// "-", or a name the system gives the descriptor itself. Another name of the same file (the
// file the shell redirected from, /dev/null) is read or written as that file.
bool NamesDescriptor(const std::filesystem::path& path, int fd, const char* device)
{
    const std::string n = std::to_string(fd);
    return path == "-" || path == device || path == "/dev/fd/" + n || path == "/proc/self/fd/" + n;
}

} // namespace

bool MeansStandardInput(const std::filesystem::path& path) { return NamesDescriptor(path, STDIN_FILENO, "/dev/stdin"); }

bool MeansStandardOutput(const std::filesystem::path& path)
{
    return NamesDescriptor(path, STDOUT_FILENO, "/dev/stdout");
}

bool ReadStandardInput(std::uint64_t maxSize, std::string& bytes, std::string& error)
{
    bytes.clear();
    char piece[64 * 1024];
    for (;;) {
        const ssize_t n = read(STDIN_FILENO, piece, sizeof piece);
        if (n == 0)
            return true;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = std::strerror(errno);
            return false;
        }
        // Checked before appending, so bytes never outgrows maxSize: with a limit of 10, pieces of
        // 6 and 5 fail and leave the first 6 in bytes.
        if (bytes.size() + static_cast<std::size_t>(n) > maxSize) {
            error = "is too large (more than " + std::to_string(maxSize) + " bytes)";
            return false;
        }
        bytes.append(piece, static_cast<std::size_t>(n));
    }
}

bool WriteStandardOutput(std::string_view bytes, std::string& error)
{
    // Text printed earlier may still sit in stdio's buffer; without the flush it would come out
    // after these bytes.
    std::fflush(stdout);
    while (!bytes.empty()) {
        const ssize_t n = write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = std::strerror(errno);
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace platform
