#include "icons/face_cache.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <list>
#include <memory>
#include <mutex>
#include <string>

#include "icons/file_stamp.h"
#include "platform/file_search.h"
#include "platform/safe_output.h"
#include "platform/text.h"

namespace icons {

namespace {

// One open face with the library it belongs to and the bytes it reads from: a memory face
// never touches the file again, so rewriting or removing the file cannot affect it.
class CachedFace {
public:
    CachedFace(std::u16string path, std::string fsPath, FileStamp stamp, std::string bytes)
        : path(std::move(path)), fsPath(std::move(fsPath)), stamp(stamp), bytes(std::move(bytes))
    {
        if (FT_Init_FreeType(&library) != 0) {
            library = nullptr;
            return;
        }
        if (FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(this->bytes.data()),
                               static_cast<FT_Long>(this->bytes.size()), 0, &face) != 0)
            face = nullptr;
    }
    ~CachedFace()
    {
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }
    CachedFace(const CachedFace&) = delete;
    CachedFace& operator=(const CachedFace&) = delete;

    const std::u16string path;
    const std::string fsPath;
    const FileStamp stamp;
    std::mutex inUse; // a face is not safe to use from two threads at once
    FT_Face face = nullptr;
    std::uint64_t checkedIn = 0; // the check scope that last found the file unchanged (cache lock)

private:
    const std::string bytes;
    FT_Library library = nullptr;
};

std::mutex g_cacheMutex;
std::list<std::shared_ptr<CachedFace>> g_cache; // most recently used first

std::atomic<std::uint64_t> g_nextScope{1};
thread_local std::uint64_t t_scope = 0; // 0: outside any check scope
thread_local int t_scopeDepth = 0;
// The face this thread used last in its check scope, found unchanged in that scope: the next
// glyph from the same file takes it without the cache's lock. Null outside a scope.
thread_local std::shared_ptr<CachedFace> t_scopeFace;

bool SamePath(const std::u16string& a, std::u16string_view b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(char16_t)) == 0;
}

// The face for the file as it is now, read again when it changed; null when it is no font.
std::shared_ptr<CachedFace> FaceFor(std::u16string_view path)
{
    const std::uint64_t scope = t_scope;
    // The name in the file system is made once per file, not per glyph.
    std::shared_ptr<CachedFace> known;
    {
        const std::lock_guard<std::mutex> lock(g_cacheMutex);
        for (auto it = g_cache.begin(); it != g_cache.end(); ++it)
            if (SamePath((*it)->path, path)) {
                if (scope != 0 && (*it)->checkedIn == scope) {
                    g_cache.splice(g_cache.begin(), g_cache, it);
                    return g_cache.front();
                }
                known = *it;
                break;
            }
    }
    std::string made;
    if (!known)
        made = platform::ToFsPath(path).string();
    const std::string* const name = known ? &known->fsPath : &made; // known keeps its entry alive
    const std::string& fsPath = *name;
    const auto samePath = [&](const std::shared_ptr<CachedFace>& entry) { return SamePath(entry->path, path); };

    struct stat st {};
    if (::stat(fsPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        const std::lock_guard<std::mutex> lock(g_cacheMutex);
        g_cache.remove_if(samePath);
        return nullptr;
    }
    const FileStamp now = FileStamp::Of(st);
    {
        const std::lock_guard<std::mutex> lock(g_cacheMutex);
        for (auto it = g_cache.begin(); it != g_cache.end(); ++it) {
            if (!SamePath((*it)->path, path))
                continue;
            if ((*it)->stamp == now) {
                (*it)->checkedIn = scope;
                g_cache.splice(g_cache.begin(), g_cache, it);
                return g_cache.front();
            }
            g_cache.erase(it);
            break;
        }
    }

    // Read outside the lock. The stamp is taken from the descriptor that is read, so a file
    // replaced meanwhile is noticed by the next call.
    std::uint64_t size = 0;
    std::string error;
    const int fd = platform::OpenRegularFile(fsPath, platform::kMaxFontFileSize, size, error);
    if (fd < 0)
        return nullptr;
    std::string bytes;
    const bool stamped = ::fstat(fd, &st) == 0;
    if (stamped) {
        bytes.resize(static_cast<std::size_t>(size));
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (n <= 0)
                break;
            done += static_cast<std::size_t>(n);
        }
        bytes.resize(done);
    }
    ::close(fd);
    if (!stamped)
        return nullptr;
    auto entry = std::make_shared<CachedFace>(std::u16string(path), fsPath, FileStamp::Of(st), std::move(bytes));
    if (!entry->face)
        return nullptr;
    entry->checkedIn = scope;

    const std::lock_guard<std::mutex> lock(g_cacheMutex);
    g_cache.remove_if(samePath);
    g_cache.push_front(entry);
    if (g_cache.size() > kFaceCacheSize)
        g_cache.pop_back(); // a call still using it keeps it until it returns
    return entry;
}

} // namespace

bool WithFontFace(std::u16string_view path, FaceUse use)
{
    if (path.empty())
        return false;
    // Held here while it is used, so that nothing the call does can let go of it meanwhile.
    std::shared_ptr<CachedFace> entry;
    if (t_scope != 0 && t_scopeFace && SamePath(t_scopeFace->path, path))
        entry = std::move(t_scopeFace);
    else if (!(entry = FaceFor(path)))
        return false;
    {
        const std::lock_guard<std::mutex> lock(entry->inUse);
        use(entry->face);
    }
    if (t_scope != 0)
        t_scopeFace = std::move(entry);
    return true;
}

FaceCheckScope::FaceCheckScope()
{
    if (t_scopeDepth++ == 0)
        t_scope = g_nextScope.fetch_add(1, std::memory_order_relaxed);
}

FaceCheckScope::~FaceCheckScope()
{
    if (--t_scopeDepth == 0) {
        t_scope = 0;
        t_scopeFace.reset();
    }
}

std::uint64_t CurrentFaceCheckScope() { return t_scope; }

void ClearFaceCache()
{
    const std::lock_guard<std::mutex> lock(g_cacheMutex);
    g_cache.clear();
}

} // namespace icons
