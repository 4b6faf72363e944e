// A project's lock file made at once when none stands: in QLockFile's form, so that every
// qnhost (of any version) and anything else that takes the lock with QLockFile sees it held.
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

class MadeLockFile {
public:
    // Makes lockPath when nothing stands there (O_EXCL, then flock, as QLockFile does) and
    // writes what QLockFile writes. Unlike QLockFile it does not fdatasync the file: that waits
    // for the disk's journal, and the text is only read to tell a live lock from a stale one;
    // a lock whose text a crash has lost is taken over as stale (its boot has ended). Null when
    // a file stands there or the lock cannot be made; QLockFile then waits or says why.
    static std::unique_ptr<MadeLockFile> TryMake(const QString& lockPath);
    // Removes the lock file, then lets go of its flock.
    ~MadeLockFile();

    MadeLockFile(const MadeLockFile&) = delete;
    MadeLockFile& operator=(const MadeLockFile&) = delete;

private:
    MadeLockFile(QByteArray path, int fd) : m_path(std::move(path)), m_fd(fd) {}
    QByteArray m_path;
    int m_fd;
};
