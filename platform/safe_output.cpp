/*
 * Writes files below one root folder so that a final name gets its new content only once that is
 * complete, and reads regular files under a size limit. OutputFolder walks from the root's
 * descriptor one name at a time, following no link below it, and Create hands the last folder's
 * descriptor to a PendingFile. That fills a temporary file in the same folder; Commit renames it
 * to the final name, and without a Commit the destructor deletes it. CopyFile and both
 * ReadRegularFile forms open their source through OpenRegularFile, so they apply the same checks
 * of type and size.
 */
#include "platform/safe_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <random>
#include <system_error>
#include <vector>

#include "platform/fresh_memory.h"

namespace platform {

namespace {

// 256 KiB, the most that one write or one read of CopyFile handles; its in-kernel copy asks for
// four times that, 1 MiB, per call.
constexpr std::size_t kPiece = 256 * 1024;

std::string Reason(int error) { return std::strerror(error); }

bool IsPlainComponent(std::string_view name)
{
    // A zero byte is refused because the system calls get the name through c_str(), which would
    // end there and name a different file.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

// Splits a '/'-separated path below the root into its names; false when one is not plain.
bool SplitRelative(std::string_view relative, std::vector<std::string>& names)
{
    names.clear();
    std::size_t start = 0;
    // The bound is <= so that a trailing slash yields one last empty name and is refused: "a/b"
    // gives a and b, while "a/", "/a", "a//b" and the empty path all fail.
    while (start <= relative.size()) {
        const std::size_t end = std::min(relative.find('/', start), relative.size());
        const std::string_view name = relative.substr(start, end - start);
        if (!IsPlainComponent(name))
            return false;
        names.emplace_back(name);
        start = end + 1;
    }
    return !names.empty();
}

// The sub-folder name of parent, opened without following a link; a link in its place is
// removed and a folder made instead. -1 with error set.
int OpenOrMakeFolder(int parent, const std::string& name, std::string& error)
{
    // A pass that makes a folder or removes a link only changes what lies there; the next pass has
    // to open it with the same no-follow flags. Another process may change the name in between,
    // hence several passes, and a limit of four so that this ends.
    for (int attempt = 0; attempt < 4; ++attempt) {
        const int fd = openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0)
            return fd;
        // Kept now because fstatat below may overwrite errno.
        const int openError = errno;
        struct stat st {};
        if (fstatat(parent, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT) {
                error = name + ": " + Reason(errno);
                return -1;
            }
            // EEXIST means that something else took the name first; the next pass finds out
            // whether it is a folder.
            if (mkdirat(parent, name.c_str(), 0777) != 0 && errno != EEXIST) {
                error = name + ": cannot create the folder: " + Reason(errno);
                return -1;
            }
            continue;
        }
        if (S_ISLNK(st.st_mode)) {
            // Planted, or left by something else: never followed, replaced by a real folder.
            if (unlinkat(parent, name.c_str(), 0) != 0 && errno != ENOENT) {
                error = name + ": cannot replace the link: " + Reason(errno);
                return -1;
            }
            continue;
        }
        if (!S_ISDIR(st.st_mode)) {
            error = name + ": is a file, not a folder";
            return -1;
        }
        // A real folder that still could not be opened, for instance for lack of permission, so
        // the first error is the one to report.
        error = name + ": " + Reason(openError);
        return -1;
    }
    error = name + ": keeps changing while it is opened";
    return -1;
}

// A dot, at most 200 bytes of the name, a dot, ten random characters and ".part" come to at most
// 217 bytes; the usual limit on Linux is 255.
std::string TemporaryName(const std::string& name)
{
    static std::mt19937_64 random{std::random_device{}()};
    static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string suffix;
    for (int i = 0; i < 10; ++i)
        suffix += digits[random() % 36];
    // Keeps within the longest file name whatever the final name's length.
    return "." + name.substr(0, 200) + "." + suffix + ".part";
}

} // namespace

// --- PendingFile --------------------------------------------------------------------------

PendingFile::PendingFile(int dirFd, std::string name, std::string error)
    : m_dirFd(dirFd), m_name(std::move(name)), m_error(std::move(error))
{
    // The object owns dirFd from here on. A negative one gives an object that only carries the
    // error, so Create can return it without a separate failure path.
    if (m_dirFd < 0) {
        if (m_error.empty())
            m_error = "cannot open the folder";
        return;
    }
    // O_EXCL makes the open fail if the name exists at all, even as a link, so the temporary file
    // is always a new one. Only that clash is worth another random name; other errors end the
    // loop.
    for (int attempt = 0; attempt < 16; ++attempt) {
        m_temporary = TemporaryName(m_name);
        m_fd = openat(m_dirFd, m_temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (m_fd >= 0 || errno != EEXIST)
            break;
    }
    if (m_fd < 0) {
        m_error = Reason(errno);
        // Nothing was created, so the name is forgotten; otherwise Abandon would delete a file
        // that belongs to someone else.
        m_temporary.clear();
    }
}

PendingFile::PendingFile(PendingFile&& other) noexcept
    : m_dirFd(other.m_dirFd), m_fd(other.m_fd), m_name(std::move(other.m_name)),
      m_temporary(std::move(other.m_temporary)), m_error(std::move(other.m_error))
{
    // Leaves the other object with nothing to release. The name is cleared explicitly because a
    // moved-from string may keep its text.
    other.m_dirFd = other.m_fd = -1;
    other.m_temporary.clear();
}

PendingFile::~PendingFile()
{
    // Must come before the folder is closed, since the temporary file is unlinked relative to
    // m_dirFd.
    Abandon();
    if (m_dirFd >= 0)
        close(m_dirFd);
}

// Closes and deletes the temporary file. Both members are reset, so a second call, such as the
// destructor's after a failed Write, does nothing.
void PendingFile::Abandon()
{
    if (m_fd >= 0)
        close(m_fd);
    m_fd = -1;
    if (!m_temporary.empty())
        unlinkat(m_dirFd, m_temporary.c_str(), 0);
    m_temporary.clear();
}

bool PendingFile::Write(const void* data, std::size_t size)
{
    if (!ok())
        return false;
    const char* at = static_cast<const char*>(data);
    // write may take fewer bytes than it was given, so the position and the remaining size advance
    // by what it reports.
    while (size > 0) {
        const ssize_t n = write(m_fd, at, std::min(size, kPiece));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A short write is retried; the retry reports the system's reason (a full disk).
            m_error = Reason(n < 0 ? errno : EIO);
            Abandon();
            return false;
        }
        at += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool PendingFile::Commit()
{
    if (!ok())
        return false;
    const int fd = m_fd;
    // Given up before close, so that Abandon cannot close the same number again after it may have
    // been reused. The close comes before the rename because some file systems report a failed
    // write only there.
    m_fd = -1;
    if (close(fd) != 0) {
        m_error = Reason(errno);
        Abandon();
        return false;
    }
    struct stat st {};
    // A link to a folder does not count as a folder here, as the link itself is examined; the
    // rename then replaces it.
    if (fstatat(m_dirFd, m_name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode)) {
        m_error = "is a folder";
        Abandon();
        return false;
    }
    // Renaming replaces whatever the name was, a link included, and never follows it.
    if (renameat(m_dirFd, m_temporary.c_str(), m_dirFd, m_name.c_str()) != 0) {
        m_error = Reason(errno);
        Abandon();
        return false;
    }
    // The temporary name no longer exists, so the destructor has nothing to delete.
    m_temporary.clear();
    return true;
}

// --- OutputFolder -------------------------------------------------------------------------

OutputFolder::OutputFolder(const std::filesystem::path& root)
{
    std::error_code ec;
    // The error is ignored because the open that follows decides, and gives the reason. Links in
    // the root's own path are followed; the no-link rule starts below it.
    std::filesystem::create_directories(root, ec);
    m_rootFd = open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_rootFd < 0)
        m_error = Reason(errno);
}

OutputFolder::~OutputFolder()
{
    if (m_rootFd >= 0)
        close(m_rootFd);
}

int OutputFolder::OpenFolder(std::string_view relative)
{
    if (!ok())
        return -1;
    // A duplicate, so that the walk can close each folder it leaves and the caller can close the
    // result while m_rootFd stays open.
    int fd = fcntl(m_rootFd, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) {
        m_error = Reason(errno);
        return -1;
    }
    if (relative.empty())
        return fd;
    std::vector<std::string> names;
    if (!SplitRelative(relative, names)) {
        close(fd);
        m_error = "not a plain path below the folder";
        return -1;
    }
    // Each folder is closed once the next one is open or has failed, so at most two are held
    // besides the root. The last one belongs to the caller.
    for (const std::string& name : names) {
        const int next = OpenOrMakeFolder(fd, name, m_error);
        close(fd);
        if (next < 0)
            return -1;
        fd = next;
    }
    return fd;
}

bool OutputFolder::MakeFolder(std::string_view relative)
{
    const int fd = OpenFolder(relative);
    if (fd < 0)
        return false;
    close(fd);
    return true;
}

PendingFile OutputFolder::Create(std::string_view relative)
{
    // "css/menu.css" splits into the folder css, made if missing, and the name menu.css; a name
    // without a slash goes straight into the root.
    const std::size_t slash = relative.rfind('/');
    const std::string_view folder = slash == std::string_view::npos ? std::string_view() : relative.substr(0, slash);
    const std::string name(slash == std::string_view::npos ? relative : relative.substr(slash + 1));
    if (!IsPlainComponent(name))
        return PendingFile(-1, name, "not a plain file name");
    const int fd = OpenFolder(folder);
    return PendingFile(fd, name, fd < 0 ? m_error : std::string());
}

bool OutputFolder::WriteFile(std::string_view relative, std::string_view bytes)
{
    PendingFile file = Create(relative);
    if (file.Write(bytes) && file.Commit())
        return true;
    m_error = file.error();
    return false;
}

bool OutputFolder::CopyFile(std::string_view relative, const std::filesystem::path& source, std::uint64_t maxSize)
{
    std::uint64_t size = 0;
    // The source is opened before Create, so an unreadable source leaves neither new folders nor a
    // temporary file.
    const int in = OpenRegularFile(source, maxSize, size, m_error);
    if (in < 0) {
        m_error = source.string() + ": " + m_error;
        return false;
    }
    PendingFile file = Create(relative);
    std::uint64_t copied = 0;
    // In the kernel first, without passing the bytes through this process. Where it cannot
    // (another file system, an old kernel) or stops short of the size the file had, or fails,
    // the copy goes on in pieces from where it stopped, and those say what went wrong.
    while (file.ok() && copied < size) {
        // Null offsets make the kernel use and advance both files' own positions, which is why the
        // loop below can carry on without seeking.
        const ssize_t n = copy_file_range(in, nullptr, file.m_fd, nullptr, 4 * kPiece, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        copied += static_cast<std::uint64_t>(n);
    }
    std::unique_ptr<char[]> piece(new char[kPiece]); // not zeroed: only what is read is used
    bool readFailed = false;
    // Also runs after a complete kernel copy: usually one read finds the end, otherwise it picks
    // up bytes added since the file was opened.
    while (file.ok()) {
        if (copied > maxSize) {
            m_error = source.string() + ": grew beyond the size it may have while it was read";
            readFailed = true;
            break;
        }
        const ssize_t n = read(in, piece.get(), kPiece);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            m_error = source.string() + ": " + Reason(errno);
            readFailed = true;
            break;
        }
        if (n == 0)
            break;
        copied += static_cast<std::uint64_t>(n);
        // The result needs no check here: a failed Write abandons the file, and the loop condition
        // and the test after the loop see it.
        file.Write(piece.get(), static_cast<std::size_t>(n));
    }
    close(in);
    // m_error already names the source and the reason; file.error() would know nothing of a failed
    // read.
    if (readFailed)
        return false; // the pending file is abandoned
    if (file.ok() && file.Commit())
        return true;
    m_error = file.error();
    return false;
}

// --- reading ------------------------------------------------------------------------------

int OpenRegularFile(const std::filesystem::path& path, std::uint64_t maxSize, std::uint64_t& size, std::string& error)
{
    // Non-blocking, so that opening a FIFO never waits for a writer; it is refused below.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error = Reason(errno);
        return -1;
    }
    // Asked of the open descriptor rather than the path, so the file that is checked is the one
    // that is read, even if the path is replaced meanwhile.
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        error = Reason(errno);
        close(fd);
        return -1;
    }
    if (S_ISDIR(st.st_mode) || !S_ISREG(st.st_mode)) {
        error = S_ISDIR(st.st_mode) ? "is a folder" : "is not a regular file";
        close(fd);
        return -1;
    }
    // The size at this moment only, and one equal to maxSize is accepted. The file may still grow,
    // so callers count what they really read.
    size = static_cast<std::uint64_t>(st.st_size);
    if (size > maxSize) {
        error = "is too large (" + std::to_string(size) + " bytes, at most " + std::to_string(maxSize) + ")";
        close(fd);
        return -1;
    }
    // Clears only the non-blocking flag and keeps the others, so later reads wait for data as
    // usual.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

namespace {

// Where a read puts a file's bytes: a string, or room that is not zeroed before the read
// writes it.
class StringRoom {
public:
    char* Resize(std::size_t size)
    {
        m_bytes.resize(size);
        return m_bytes.data();
    }
    void Truncate(std::size_t size) { m_bytes.resize(size); }
    void Append(const char* piece, std::size_t size) { m_bytes.append(piece, size); }
    std::size_t size() const { return m_bytes.size(); }
    std::string m_bytes;
};

class RawRoom {
public:
    char* Resize(std::size_t size)
    {
        // At least one byte, so that an empty file still gives a non-null pointer.
        m_bytes.reset(new char[size == 0 ? 1 : size]);
        MakePresent(m_bytes.get(), size); // read into at once, a page at a time otherwise
        m_size = m_capacity = size;
        return m_bytes.get();
    }
    // The capacity stays, so Append can reuse the room that was cut off.
    void Truncate(std::size_t size) { m_size = size; }
    void Append(const char* piece, std::size_t size)
    {
        if (m_capacity - m_size < size) {
            // Doubling keeps repeated appends cheap, and the sum covers a piece larger than that.
            // With 100 bytes full, a piece of 4096 gives room for 4196; the next such piece
            // doubles it to 8392.
            const std::size_t capacity = std::max(m_capacity * 2, m_size + size);
            std::unique_ptr<char[]> grown(new char[capacity]);
            if (m_size > 0)
                std::memcpy(grown.get(), m_bytes.get(), m_size);
            m_bytes = std::move(grown);
            m_capacity = capacity;
        }
        std::memcpy(m_bytes.get() + m_size, piece, size);
        m_size += size;
    }
    std::size_t size() const { return m_size; }
    std::unique_ptr<char[]> m_bytes;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};

template <class Room>
bool ReadRegular(const std::filesystem::path& path, std::uint64_t maxSize, Room& data, std::string& error)
{
    std::uint64_t size = 0;
    const int fd = OpenRegularFile(path, maxSize, size, error);
    if (fd < 0)
        return false;
    auto readSome = [&](char* into, std::size_t room) {
        for (;;) {
            const ssize_t n = read(fd, into, room);
            if (n >= 0 || errno != EINTR)
                return n;
        }
    };
    // Resize and Append may throw, and the plain descriptor would then stay open, so running out
    // of memory is turned into an error here.
    try {
        // The size of the opened file in one read, then whatever it still gives, up to one
        // byte more than the limit, which tells a file that grew past it.
        char* const into = data.Resize(static_cast<std::size_t>(size));
        std::size_t have = 0;
        while (have < data.size()) {
            const ssize_t n = readSome(into + have, data.size() - have);
            if (n < 0) {
                error = Reason(errno);
                close(fd);
                return false;
            }
            if (n == 0)
                break;
            have += static_cast<std::size_t>(n);
        }
        // Drops the part never filled if the file shrank after it was opened.
        data.Truncate(have);
        // Mostly this read only finds the end: a small piece on the stack, not zeroed room.
        char piece[4096];
        // Goes on at exactly maxSize, because only another read can tell a file that ends there
        // from one that grew: with a limit of 100, a 100-byte file gives 0 and passes, while any
        // further byte fails the check after the loop.
        while (data.size() <= maxSize) {
            const ssize_t n = readSome(piece, sizeof piece);
            if (n < 0) {
                error = Reason(errno);
                close(fd);
                return false;
            }
            if (n == 0)
                break;
            data.Append(piece, static_cast<std::size_t>(n));
        }
    } catch (const std::bad_alloc&) {
        error = "not enough memory to read it";
        close(fd);
        return false;
    }
    close(fd);
    if (data.size() > maxSize) {
        error = "grew beyond " + std::to_string(maxSize) + " bytes while it was read";
        return false;
    }
    return true;
}

} // namespace

bool ReadRegularFile(const std::filesystem::path& path, std::uint64_t maxSize, std::string& bytes, std::string& error)
{
    StringRoom data;
    if (!ReadRegular(path, maxSize, data, error))
        return false;
    // The caller's string changes only on success.
    bytes.swap(data.m_bytes);
    return true;
}

bool ReadRegularFile(const std::filesystem::path& path, std::uint64_t maxSize, std::unique_ptr<char[]>& bytes,
                     std::size_t& size, std::string& error)
{
    RawRoom data;
    if (!ReadRegular(path, maxSize, data, error))
        return false;
    // As above, bytes and size are set only on success; size counts the bytes read, and the room
    // may be larger.
    bytes = std::move(data.m_bytes);
    size = data.m_size;
    return true;
}

} // namespace platform
