#include "icons/icon_map_cache.h"

#include <sys/stat.h>

#include <ctime>
#include <list>
#include <mutex>
#include <utility>

#include "icons/file_stamp.h"
#include "platform/file_search.h"
#include "platform/fresh_memory.h"

namespace icons {

namespace {

// FNV-1a over the name's UTF-16 units taken two at a time: names are short, and this costs
// less than hashing bytes.
std::size_t NameHash(std::u16string_view name)
{
    std::uint64_t hash = 0xcbf29ce484222325ull;
    const char16_t* c = name.data();
    std::size_t left = name.size();
    for (; left >= 2; left -= 2, c += 2) {
        hash ^= static_cast<std::uint64_t>(c[0]) | static_cast<std::uint64_t>(c[1]) << 16;
        hash *= 0x100000001b3ull;
    }
    if (left != 0) {
        hash ^= static_cast<std::uint64_t>(c[0]) | std::uint64_t{1} << 32;
        hash *= 0x100000001b3ull;
    }
    return static_cast<std::size_t>(hash ^ (hash >> 32));
}

} // namespace

IconMap::IconMap(QnStringArray list, bool fallback) : entries(std::move(list)), size(entries.size()), fallback(fallback)
{
    MakeRoom(entries.size());
    for (const std::u16string& entry : entries) {
        const std::u16string_view whole(entry);
        const std::size_t bar = whole.find(u'|');
        if (bar == std::u16string_view::npos)
            Add(whole, {});
        else
            Add(whole.substr(0, bar), whole.substr(bar + 1));
    }
}

IconMap::IconMap(MapText read) : text(std::move(read)), size(text.entries.size()), fallback(false)
{
    MakeRoom(text.entries.size());
    for (const auto& [name, code] : text.entries) {
        // An entry's name is its text up to the first bar, as in "name|code".
        const std::size_t bar = text.namesWithoutBar ? std::u16string_view::npos : name.find(u'|');
        if (bar == std::u16string_view::npos)
            Add(name, code);
        else
            Add(name.substr(0, bar), name.substr(bar + 1));
    }
}

void IconMap::MakeRoom(std::size_t count)
{
    std::size_t room = 16;
    while (room < 2 * count)
        room *= 2;
    // Both are filled at once, so made present in one step each.
    places.reserve(room);
    platform::MakePresent(places.data(), room * sizeof(places[0]));
    places.assign(room, 0);
    names.reserve(count);
    platform::MakePresent(names.data(), count * sizeof(names[0]));
}

void IconMap::Add(std::u16string_view name, std::u16string_view rest)
{
    // The name is the entry's first field and the code its second, as ExtractField gives them.
    const std::u16string_view code = rest.substr(0, rest.find(u'|'));
    const std::size_t mask = places.size() - 1;
    std::size_t at = NameHash(name) & mask;
    while (places[at] != 0 && names[places[at] - 1].name != name)
        at = (at + 1) & mask;
    if (places[at] == 0) {
        names.push_back(NameCodes{name, code, 0});
        places[at] = static_cast<std::uint32_t>(names.size());
        return;
    }
    // A name's later entries: from then on its codes are kept together.
    NameCodes& codes = names[places[at] - 1];
    if (codes.all == 0) {
        several.emplace_back(codes.first);
        codes.all = static_cast<std::uint32_t>(several.size());
    }
    several[codes.all - 1] += code;
}

const QnStringArray& IconMap::Entries() const
{
    std::call_once(entriesMade, [this] {
        if (text.entries.empty())
            return;
        entries.reserve(text.entries.size());
        for (const auto& [name, code] : text.entries) {
            QnString entry;
            entry.reserve(name.size() + 1 + code.size());
            entry.append(name).append(1, u'|').append(code);
            entries.push_back(std::move(entry));
        }
    });
    return entries;
}

const IconMap::NameCodes* IconMap::Find(std::u16string_view name) const
{
    const std::size_t mask = places.size() - 1;
    for (std::size_t at = NameHash(name) & mask; places[at] != 0; at = (at + 1) & mask)
        if (names[places[at] - 1].name == name)
            return &names[places[at] - 1];
    return nullptr;
}

std::u16string_view IconMap::Codes(std::u16string_view name) const
{
    const NameCodes* found = Find(name);
    if (found == nullptr)
        return {};
    return found->all != 0 ? std::u16string_view(several[found->all - 1]) : found->first;
}

const std::u16string_view* IconMap::FirstCode(std::u16string_view name) const
{
    const NameCodes* found = Find(name);
    return found == nullptr ? nullptr : &found->first;
}

namespace {

struct CachedMap {
    std::u16string path;
    FileStamp stamp;
    // Whether the file was last modified before the clock tick in which it was read: only then
    // does every later change give another stamp. A file written in the same tick may be
    // written again within it and keep its stamp, so its map is read again at the next call.
    bool settled;
    std::shared_ptr<const IconMap> map;
};

// The clock the file system stamps modification times from, taken before the file's stamp.
std::mutex g_mutex;
std::list<CachedMap> g_maps; // the most recently used first

} // namespace

std::shared_ptr<const IconMap> CachedIconMapFile(const std::u16string& path, ReadMapFile read,
                                                 const std::shared_ptr<const IconMap>& fallback)
{
    const timespec clock = icons::FileClockNow();
    struct stat st {};
    if (::stat(platform::ToFsPath(path).c_str(), &st) != 0) {
        const std::lock_guard<std::mutex> lock(g_mutex);
        g_maps.remove_if([&](const CachedMap& m) { return m.path == path; });
        return nullptr;
    }
    const FileStamp now = FileStamp::Of(st);
    {
        const std::lock_guard<std::mutex> lock(g_mutex);
        for (auto it = g_maps.begin(); it != g_maps.end(); ++it) {
            if (it->path != path)
                continue;
            if (it->settled && it->stamp == now) {
                g_maps.splice(g_maps.begin(), g_maps, it);
                return it->map;
            }
            g_maps.erase(it);
            break;
        }
    }

    // Read outside the lock, after the stamp was taken: a file changed while it is read gives
    // another stamp at the next call, which reads it again.
    std::shared_ptr<const IconMap> map = read(path);
    if (!map || map->Size() == 0)
        map = fallback;
    if (map->Size() > kMaxCachedIconMapEntries)
        return map;
    const std::lock_guard<std::mutex> lock(g_mutex);
    g_maps.remove_if([&](const CachedMap& m) { return m.path == path; });
    g_maps.push_front({path, now, now.SettledBefore(clock), map});
    if (g_maps.size() > kIconMapCacheSize)
        g_maps.pop_back();
    return map;
}

void ClearIconMapCache()
{
    const std::lock_guard<std::mutex> lock(g_mutex);
    g_maps.clear();
}

} // namespace icons
