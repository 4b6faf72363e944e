/*
 * Turns inotify events on the project's folder and the library folders into one changed() signal.
 * A non-blocking inotify descriptor wakes readEvents() through the notifier, and m_watches maps
 * each watch descriptor to what its folder means here, so one folder can hold the project and be a
 * library too. readEvents() drains the queue, sums it up and starts one of two single-shot timers,
 * stopping the other: the short one after a finished save, the longer after other changes. The
 * timer that runs out emits the signal.
 */
#include "host/serve/project_watcher.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <cerrno>
#include <cstring>
#include <sys/inotify.h>
#include <unistd.h>

#include "host/base/host_error.h"

namespace {

// One mask for every watch: watching a folder that is already watched replaces its mask.
constexpr std::uint32_t kMask = IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE | IN_DELETE | IN_MODIFY |
                                IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

// The project is whole again: its writer closed it, or a new file was renamed over it.
constexpr std::uint32_t kSaved = IN_CLOSE_WRITE | IN_MOVED_TO;

} // namespace

ProjectWatcher::ProjectWatcher(const QString& projectFile, const QStringList& folders, int settleMs, QObject* parent)
    : QObject(parent), m_project(QFileInfo(projectFile).absoluteFilePath())
{
    m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd < 0)
        throw HostError{QStringLiteral("cannot watch %1 for changes: %2")
                            .arg(m_project, QString::fromLocal8Bit(std::strerror(errno))),
                        1};
    m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, [this] { readEvents(); });

    for (QTimer* timer : {&m_saved, &m_settle}) {
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this, [this] {
            m_saved.stop();
            m_settle.stop();
            emit changed();
        });
    }
    m_saved.setInterval(kSavedMs);
    m_settle.setInterval(settleMs);

    watchProject();
    for (const QString& folder : folders) {
        const QString absolute = QFileInfo(folder).absoluteFilePath();
        if (!absolute.isEmpty() && QFileInfo(absolute).isDir())
            watchFolder(QFile::encodeName(QDir::cleanPath(absolute)), true);
    }
}

ProjectWatcher::~ProjectWatcher()
{
    // The notifier goes first, so that it never polls a descriptor number that is closed or
    // already used again.
    m_notifier.reset();
    ::close(m_fd);
}

int ProjectWatcher::addWatch(const QByteArray& folder)
{
    const int wd = ::inotify_add_watch(m_fd, folder.constData(), kMask);
    // The kernel gives the same number for a folder already watched, so this adds an empty entry
    // for a new folder and leaves the roles of a known one as they are.
    if (wd >= 0)
        m_watches[wd];
    return wd;
}

// The project's folder, and when the project is a link, the folder of the file it leads to,
// where that file's writes are seen.
void ProjectWatcher::watchProject()
{
    const QFileInfo info(m_project);
    QList<QFileInfo> names{info};
    const QString target = info.canonicalFilePath();
    // With /a/site linked to /b/real, "site" is watched in /a and "real" in /b. The target is
    // empty while the file is missing; its own name is still watched, so its return is seen.
    if (!target.isEmpty() && target != m_project)
        names << QFileInfo(target);
    for (const QFileInfo& name : names) {
        const int wd = addWatch(QFile::encodeName(name.absolutePath()));
        if (wd < 0)
            continue;
        const QByteArray fileName = QFile::encodeName(name.fileName());
        if (!m_watches[wd].projectNames.contains(fileName))
            m_watches[wd].projectNames << fileName;
    }
}

void ProjectWatcher::watchFolder(const QByteArray& folder, bool root)
{
    // Watched before its subfolders are listed: one made in between shows up in the list, as an
    // event, or both, and a second watch on it changes nothing.
    const int wd = addWatch(folder);
    if (wd < 0)
        return;
    m_watches[wd].folder = folder;
    // A root that is also reached as a subfolder of another root stays a root.
    m_watches[wd].libraryRoot = m_watches[wd].libraryRoot || root;
    if (!root)
        return;
    const QString path = QFile::decodeName(folder);
    for (const QString& name : QDir(path).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
        watchFolder(QFile::encodeName(path + '/' + name), false);
}

void ProjectWatcher::readEvents()
{
    // The project's last event in this round decides: a save closed, or a new write begun.
    enum { none, saved, unsettled } project = none;
    bool folderChanged = false;
    bool projectNamed = false;
    // Aligned because event headers are read in place; read() fails when the buffer cannot hold
    // the next event with its name.
    alignas(inotify_event) char buffer[16 * 1024];
    for (;;) {
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // len counts the padding after the name, so this lands on the next header; it comes
            // before the checks because they skip with continue.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            // Events were lost and nobody knows which, so this counts as a change.
            if (event->mask & IN_Q_OVERFLOW) {
                folderChanged = true;
                continue;
            }
            const auto found = m_watches.find(event->wd);
            if (found == m_watches.end())
                continue;
            if (event->mask & IN_IGNORED) {
                // The folder is gone: so is the project, or a library.
                m_watches.erase(found);
                folderChanged = true;
                continue;
            }
            const Watch& watch = found.value();
            const QByteArray name = event->len > 0 ? QByteArray(event->name) : QByteArray();
            if (!watch.folder.isEmpty()) {
                folderChanged = true;
                if (watch.libraryRoot && (event->mask & IN_ISDIR) && (event->mask & (IN_CREATE | IN_MOVED_TO)))
                    watchFolder(watch.folder + '/' + name, false);
            }
            if (name.isEmpty() ? !watch.projectNames.isEmpty() : watch.projectNames.contains(name)) {
                projectNamed = projectNamed || !name.isEmpty();
                // A modify followed by a close ends as saved; one more modify after it makes it
                // unsettled again.
                project = (event->mask & kSaved) != 0 ? saved : unsettled;
            }
        }
    }
    // A link to the project may now lead elsewhere.
    if (projectNamed)
        watchProject();
    // A library change in the same round as a save takes the longer wait. Starting a running timer
    // begins its wait anew, so the time counts from the latest round.
    if (folderChanged || project == unsettled) {
        m_saved.stop();
        m_settle.start();
    } else if (project == saved) {
        m_settle.stop();
        m_saved.start();
    }
}
