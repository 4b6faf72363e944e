/*
 * Keeps one run's temporary folder, with an flock on the folder itself as the sign that the run is
 * alive. The constructor clears leftovers, creates the folder and locks it; the open descriptor
 * carries the lock until the destructor. ensure() must lock again after making the folder anew,
 * since the old lock belongs to the removed one.
 */
#include "host/serve/serve_folder.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "host/base/host_error.h"

namespace {

const char kPrefix[] = "qnhost-serve-";

QString SystemReason() { return QString::fromLocal8Bit(std::strerror(errno)); }

int OpenFolder(const QString& path)
{
    // Close-on-exec keeps the descriptor out of started programs, which would otherwise hold the
    // lock after this run.
    return ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

bool HasEnded(const QString& path, pid_t pid)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return false;
    // Signal 0 only asks whether the process exists; any error but ESRCH, such as EPERM, leaves
    // the folder alone.
    if (::kill(pid, 0) == 0 || errno != ESRCH)
        return false;
    const int fd = OpenFolder(path);
    if (fd < 0)
        return false;
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}

} // namespace

ServeFolder::ServeFolder(const QString& temporaryFolder)
{
    RemoveEnded(temporaryFolder);
    // mkdtemp writes the final name over the X's in this buffer, so process 4711 may get
    // qnhost-serve-4711-aB3dE9.
    QByteArray pattern = QFile::encodeName(temporaryFolder + '/' + QLatin1String(kPrefix) +
                                           QString::number(::getpid()) + QStringLiteral("-XXXXXX"));
    if (::mkdtemp(pattern.data()) == nullptr)
        throw HostError{QStringLiteral("cannot make a temporary folder in %1: %2").arg(temporaryFolder, SystemReason()),
                        1};
    m_path = QFile::decodeName(pattern);
    lock();
}

ServeFolder::~ServeFolder()
{
    QDir(m_path).removeRecursively();
    if (m_lockFd >= 0)
        ::close(m_lockFd);
}

void ServeFolder::lock()
{
    if (m_lockFd >= 0)
        ::close(m_lockFd);
    m_lockFd = OpenFolder(m_path);
    if (m_lockFd >= 0)
        ::flock(m_lockFd, LOCK_EX | LOCK_NB);
}

void ServeFolder::ensure()
{
    struct stat st {};
    if (::lstat(QFile::encodeName(m_path).constData(), &st) == 0)
        return;
    // The umask can take bits from mkdir's mode, so chmod sets them exactly.
    if (::mkdir(QFile::encodeName(m_path).constData(), 0700) != 0 ||
        ::chmod(QFile::encodeName(m_path).constData(), 0700) != 0)
        throw HostError{QStringLiteral("cannot make the temporary folder %1 again: %2").arg(m_path, SystemReason()), 1};
    lock();
}

void ServeFolder::RemoveEnded(const QString& temporaryFolder)
{
    static const QRegularExpression name(QStringLiteral("^qnhost-serve-([0-9]{1,10})-[A-Za-z0-9]{6}$"));
    const QStringList found =
        QDir(temporaryFolder)
            .entryList({QLatin1String(kPrefix) + '*'}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString& entry : found) {
        const QRegularExpressionMatch match = name.match(entry);
        bool number = false;
        const qlonglong pid = match.captured(1).toLongLong(&number);
        // Ten digits can exceed a pid_t: 4294967295 would become -1, and kill() takes 0 and
        // negative numbers as groups of processes.
        if (!match.hasMatch() || !number || pid <= 0 || pid > 0x7fffffff)
            continue;
        const QString path = temporaryFolder + '/' + entry;
        if (HasEnded(path, static_cast<pid_t>(pid)))
            QDir(path).removeRecursively();
    }
}
