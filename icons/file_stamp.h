// What tells one state of a file from another without reading it, for the caches that keep
// what they read from a file while it stays as it was.
#pragma once

#include <sys/stat.h>

#include <ctime>

namespace icons {

struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};

    static FileStamp Of(const struct stat& st) { return {st.st_dev, st.st_ino, st.st_size, st.st_mtim}; }
    bool operator==(const FileStamp& o) const
    {
        return device == o.device && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec &&
               modified.tv_nsec == o.modified.tv_nsec;
    }
    bool operator!=(const FileStamp& o) const { return !(*this == o); }

    // Whether the file was last changed before the clock tick `clock` (FileClockNow, taken
    // before the file was read): a file changed within the tick in which it was read could
    // change again without changing its time, so what was read of it is not to be kept.
    bool SettledBefore(const timespec& clock) const
    {
        return modified.tv_sec < clock.tv_sec || (modified.tv_sec == clock.tv_sec && modified.tv_nsec < clock.tv_nsec);
    }
};

// The clock of file times, coarse as they are.
inline timespec FileClockNow()
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return now;
}

} // namespace icons
