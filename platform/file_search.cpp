/*
 * Lists folders and checks or reads files for callers that use UTF-16 paths with backslashes.
 * Paths are converted by ToFsPath just before they reach the file system, while results keep the
 * caller's spelling. The reading functions delegate to the regular-file readers of safe_output and
 * drop their error text, so a caller learns only success or failure.
 */
#include "platform/file_search.h"

#include <unistd.h>

#include <algorithm>
#include <system_error>

#include "platform/safe_output.h"
#include "platform/text.h"

namespace platform {

std::filesystem::path ToFsPath(std::u16string_view path)
{
    std::u16string p(path);
    std::replace(p.begin(), p.end(), u'\\', u'/');
    return std::filesystem::path(ToUtf8(p));
}

namespace {

bool EndsWithNoCase(std::u16string_view name, std::u16string_view ext)
{
    // Without this test the subtraction below would wrap around for a name shorter than the
    // extension.
    if (name.size() < ext.size())
        return false;
    // For "Icons.TTF" and ".ttf" the tail starts at 9 - 4 = 5, so ".TTF" is compared.
    return EqualsNoCase(name.substr(name.size() - ext.size()), ext);
}

} // namespace

std::vector<FoundFile> FindFiles(std::u16string_view directory, std::u16string_view extension)
{
    std::vector<FoundFile> found;
    std::error_code ec;
    // An empty directory searches the working folder, yet the results then carry bare names
    // without "./".
    const std::filesystem::path dir = directory.empty() ? std::filesystem::path(".") : ToFsPath(directory);
    std::filesystem::directory_iterator it(dir, ec);
    if (ec)
        return found;
    for (const std::filesystem::directory_iterator end; it != end; it.increment(ec)) {
        if (ec)
            break;
        const std::u16string name = FromSystem(it->path().filename().string());
        if (name == u"." || name == u"..")
            continue;
        if (!extension.empty() && !EndsWithNoCase(name, extension))
            continue;
        // Only what the original platform can hold: regular files and folders, links followed.
        // A FIFO, a device or a dangling link is passed over.
        const std::filesystem::file_status status = it->status(ec);
        if (ec || (!std::filesystem::is_regular_file(status) && !std::filesystem::is_directory(status))) {
            // An entry that cannot be examined is skipped alone; the listing goes on.
            ec.clear();
            continue;
        }
        FoundFile f;
        f.name = name;
        f.path = std::u16string(directory) + name;
        f.isFolder = std::filesystem::is_directory(status);
        found.push_back(std::move(f));
    }
    std::sort(found.begin(), found.end(), [](const FoundFile& a, const FoundFile& b) { return a.name < b.name; });
    return found;
}

bool IsPlainName(std::u16string_view name)
{
    if (name.empty() || name == u"." || name == u"..")
        return false;
    // A backslash counts as a separator because ToFsPath would turn it into one; a zero character
    // would cut the name short in a system call.
    return name.find_first_of(u"/\\") == std::u16string_view::npos && name.find(u'\0') == std::u16string_view::npos;
}

bool ReadWholeFile(std::u16string_view path, std::string& bytes, std::uint64_t maxSize)
{
    std::string error;
    return ReadRegularFile(ToFsPath(path), maxSize, bytes, error);
}

bool ReadWholeFile(std::u16string_view path, std::unique_ptr<char[]>& bytes, std::size_t& size, std::uint64_t maxSize)
{
    std::string error;
    return ReadRegularFile(ToFsPath(path), maxSize, bytes, size, error);
}

bool IsRegularFile(std::u16string_view path, std::uint64_t maxSize)
{
    std::uint64_t size = 0;
    std::string error;
    // Opening applies the same tests as a real read, so a file the process may not read fails too.
    const int fd = OpenRegularFile(ToFsPath(path), maxSize, size, error);
    if (fd < 0)
        return false;
    close(fd);
    return true;
}

} // namespace platform
