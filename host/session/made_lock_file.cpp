#include "host/session/made_lock_file.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// The program's file name as the kernel gives it, which is what QLockFile compares with the
// program of a live process named in a lock.
QByteArray ProgramName()
{
    char target[4096];
    const ssize_t n = ::readlink("/proc/self/exe", target, sizeof target);
    if (n <= 0 || n == static_cast<ssize_t>(sizeof target))
        return QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8();
    QByteArray path(target, static_cast<int>(n));
    static const char deleted[] = " (deleted)";
    if (path.endsWith(deleted))
        path.chop(static_cast<int>(sizeof deleted - 1));
    return QFileInfo(QFile::decodeName(path)).fileName().toUtf8();
}

// The text QLockFile writes in a lock this process holds: its id, the name of its program,
// the host's name, the machine's and the boot's ids, one to a line.
QByteArray LockFileText()
{
    return QByteArray::number(QCoreApplication::applicationPid()) + '\n' + ProgramName() + '\n' +
           QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n' + QSysInfo::bootUniqueId() +
           '\n';
}

} // namespace

std::unique_ptr<MadeLockFile> MadeLockFile::TryMake(const QString& lockPath)
{
    QByteArray path = QFile::encodeName(lockPath);
    // O_EXCL refuses whatever stands there, a link, a folder or a FIFO too, without opening it.
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return nullptr;
    const QByteArray text = LockFileText();
    ssize_t written = -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        do
            written = ::write(fd, text.constData(), static_cast<std::size_t>(text.size()));
        while (written < 0 && errno == EINTR);
    }
    if (written != static_cast<ssize_t>(text.size())) {
        ::unlink(path.constData());
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<MadeLockFile>(new MadeLockFile(std::move(path), fd));
}

MadeLockFile::~MadeLockFile()
{
    ::unlink(m_path.constData());
    ::close(m_fd);
}
