#include "icons/icon_map_cache.h"

#include <sys/stat.h>

#include <ctime>
#include <list>
#include <mutex>
#include <utility>

#include "icons/file_stamp.h"
#include "platform/file_search.h"

namespace icons {

IconMap::IconMap(QnStringArray list, bool fallback) : entries(std::move(list)), fallback(fallback)
{
    index.reserve(entries.size());
    for (const std::u16string& entry : entries) {
        // The name is the entry's first field and the code its second, as ExtractField gives them.
        const std::u16string_view whole(entry);
        const std::size_t bar = whole.find(u'|');
        const std::u16string_view name = whole.substr(0, bar);
        std::u16string_view code;
        if (bar != std::u16string_view::npos) {
            code = whole.substr(bar + 1);
            code = code.substr(0, code.find(u'|'));
        }
        const auto [at, made] = index.try_emplace(name);
        NameCodes& codes = at->second;
        if (made) {
            codes.first = code;
            continue;
        }
        // A name's later entries: from then on its codes are kept together.
        if (!codes.several) {
            codes.all.assign(codes.first);
            codes.several = true;
        }
        codes.all += code;
    }
}

std::u16string_view IconMap::Codes(std::u16string_view name) const
{
    const auto found = index.find(name);
    if (found == index.end())
        return {};
    return found->second.several ? std::u16string_view(found->second.all) : found->second.first;
}

const std::u16string_view* IconMap::FirstCode(std::u16string_view name) const
{
    const auto found = index.find(name);
    return found == index.end() ? nullptr : &found->second.first;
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
timespec FileClockNow()
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return now;
}

bool Before(const timespec& a, const timespec& b)
{
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

std::mutex g_mutex;
std::list<CachedMap> g_maps; // the most recently used first

} // namespace

std::shared_ptr<const IconMap> CachedIconMapFile(const std::u16string& path, ReadMapFile read,
                                                 const std::shared_ptr<const IconMap>& fallback)
{
    const timespec clock = FileClockNow();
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
    QnStringArray list;
    read(path, list);
    std::shared_ptr<const IconMap> map =
        list.empty() ? fallback : std::make_shared<const IconMap>(std::move(list), false);
    if (map->Entries().size() > kMaxCachedIconMapEntries)
        return map;
    const std::lock_guard<std::mutex> lock(g_mutex);
    g_maps.remove_if([&](const CachedMap& m) { return m.path == path; });
    g_maps.push_front({path, now, Before(now.modified, clock), map});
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
