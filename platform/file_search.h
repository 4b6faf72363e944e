// File search in place of the Windows find-file loop.
//
// Paths are UTF-16 as everywhere in the module; a backslash in a path handed to the file
// system becomes '/'. Results come in name order (code-unit order) so that they never depend
// on the disk.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct FoundFile {
    std::u16string name; // the entry's own name
    std::u16string path; // directory + name, as the caller spelled the directory
    bool isFolder = false;
};

// The file-system path for a module path: '\' becomes '/', UTF-16 becomes UTF-8.
std::filesystem::path ToFsPath(std::u16string_view path);

// Entries of directory whose name ends with extension (for example u".ttf"), compared
// without regard to ASCII case; an empty extension (the "*.*" pattern) matches every entry.
// directory is used as a prefix: names are appended to it directly, so it normally ends
// with a separator. "." and ".." are never listed. A missing directory gives no entries.
// Only regular files and folders are listed (links followed): there are no FIFOs or
// devices on the original platform.
std::vector<FoundFile> FindFiles(std::u16string_view directory, std::u16string_view extension);

// Whether a name is a single, plain folder name: not empty, not "." or "..", and without
// any path separator. Names that come from a project file must pass this before they are
// joined to a folder.
bool IsPlainName(std::u16string_view name);

// The most a file read whole by the module (an icon map, an SVG font) may hold.
constexpr std::uint64_t kMaxReadFileSize = 64ull * 1024 * 1024;
// The largest font file that is opened: icon fonts take a few hundred KB, the largest text
// fonts some tens of MB.
constexpr std::uint64_t kMaxFontFileSize = 64ull * 1024 * 1024;

// Reads a whole regular file (links followed) of at most maxSize bytes, reading no more than
// that whatever its size claims; false when it is no regular file, is larger, or cannot be
// read. A FIFO or device is never opened for reading, so this never waits.
bool ReadWholeFile(std::u16string_view path, std::string& bytes, std::uint64_t maxSize = kMaxReadFileSize);
// The same into room that is not zeroed first; size gets the number of bytes read.
bool ReadWholeFile(std::u16string_view path, std::unique_ptr<char[]>& bytes, std::size_t& size,
                   std::uint64_t maxSize = kMaxReadFileSize);

// Whether path is, after following links, a regular file of at most maxSize bytes. Every
// reader that hands a path on (to FreeType, to Qt) asks this first.
bool IsRegularFile(std::u16string_view path, std::uint64_t maxSize);

} // namespace platform
