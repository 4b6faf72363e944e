// Standard input and output where a file name is expected: "-" means the stream, as in every
// Unix tool, and so do the system's names of the stream (/dev/stdin, /dev/stdout, /dev/fd/1,
// /proc/self/fd/0), which name a pipe or a terminal that cannot be read or written as a file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// Whether path names standard input (descriptor 0) or standard output (descriptor 1).
bool MeansStandardInput(const std::filesystem::path& path);
bool MeansStandardOutput(const std::filesystem::path& path);

// Reads standard input to its end, refusing more than maxSize bytes. false with error set.
bool ReadStandardInput(std::uint64_t maxSize, std::string& bytes, std::string& error);
// Writes every byte to standard output (descriptor 1, bypassing stdio's buffer, which is
// flushed first). false with the system's reason.
bool WriteStandardOutput(std::string_view bytes, std::string& error);

} // namespace platform
