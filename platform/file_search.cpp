#include "platform/file_search.h"

#include <algorithm>
#include <fstream>
#include <system_error>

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
    if (name.size() < ext.size())
        return false;
    return EqualsNoCase(name.substr(name.size() - ext.size()), ext);
}

}  // namespace

std::vector<FoundFile> FindFiles(std::u16string_view directory, std::u16string_view extension)
{
    std::vector<FoundFile> found;
    std::error_code ec;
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
        FoundFile f;
        f.name = name;
        f.path = std::u16string(directory) + name;
        f.isFolder = it->is_directory(ec);
        found.push_back(std::move(f));
    }
    std::sort(found.begin(), found.end(), [](const FoundFile& a, const FoundFile& b) { return a.name < b.name; });
    return found;
}

bool IsPlainName(std::u16string_view name)
{
    if (name.empty() || name == u"." || name == u"..")
        return false;
    return name.find_first_of(u"/\\") == std::u16string_view::npos && name.find(u'\0') == std::u16string_view::npos;
}

bool ReadWholeFile(std::u16string_view path, std::string& bytes)
{
    std::error_code ec;
    const std::filesystem::path p = ToFsPath(path);
    if (std::filesystem::is_directory(p, ec))
        return false;
    std::ifstream in(p, std::ios::binary | std::ios::ate);
    if (!in)
        return false;
    // One sized read: going through a stream iterator costs more than parsing the file.
    const std::streamoff size = in.tellg();
    if (size < 0)
        return false;
    std::string data(static_cast<std::size_t>(size), '\0');
    in.seekg(0);
    if (size > 0 && !in.read(data.data(), size))
        return false;
    // A file that grew while it was read keeps its tail too.
    char c;
    while (in.get(c))
        data.push_back(c);
    if (in.bad())
        return false;
    bytes.swap(data);
    return true;
}

}  // namespace platform
