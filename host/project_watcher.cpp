#include "host/project_watcher.h"

#include <QDir>
#include <QFileInfo>
#include <sys/stat.h>

ProjectWatcher::ProjectWatcher(const QString& projectFile, const QStringList& folders, int quietMs, QObject* parent)
    : QObject(parent), m_project(QFileInfo(projectFile).absoluteFilePath()),
      m_projectFolder(QFileInfo(m_project).absolutePath())
{
    m_quiet.setSingleShot(true);
    m_quiet.setInterval(quietMs);
    connect(&m_quiet, &QTimer::timeout, this, &ProjectWatcher::changed);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &ProjectWatcher::onFileChanged);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &ProjectWatcher::onDirectoryChanged);

    m_stamp = projectStamp();
    if (QFileInfo::exists(m_project))
        m_watcher.addPath(m_project);
    // The folder shows a save that renames a new file over the project, and a project that
    // was missing for a moment.
    m_watcher.addPath(m_projectFolder);
    for (const QString& folder : folders) {
        const QString absolute = QFileInfo(folder).absoluteFilePath();
        if (absolute.isEmpty() || !QFileInfo(absolute).isDir())
            continue;
        m_folders << QDir::cleanPath(absolute);
        watchFolder(m_folders.back());
    }
}

QByteArray ProjectWatcher::projectStamp() const
{
    struct stat st {};
    if (::stat(QFile::encodeName(m_project).constData(), &st) != 0)
        return {};
    return QByteArray::number(static_cast<qulonglong>(st.st_dev)) + ':' +
           QByteArray::number(static_cast<qulonglong>(st.st_ino)) + ':' +
           QByteArray::number(static_cast<qlonglong>(st.st_size)) + ':' +
           QByteArray::number(static_cast<qlonglong>(st.st_mtim.tv_sec)) + '.' +
           QByteArray::number(static_cast<qlonglong>(st.st_mtim.tv_nsec));
}

void ProjectWatcher::watchFolder(const QString& folder)
{
    QStringList paths{folder};
    for (const QString& name : QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
        paths << folder + '/' + name;
    const QStringList watched = m_watcher.directories();
    for (const QString& path : paths)
        if (!watched.contains(path))
            m_watcher.addPath(path);
}

void ProjectWatcher::onFileChanged(const QString& path)
{
    if (path != m_project)
        return;
    // A rename over the file leaves the watch on the old file (or drops it); watch the name again.
    m_watcher.removePath(m_project);
    if (QFileInfo::exists(m_project))
        m_watcher.addPath(m_project);
    m_stamp = projectStamp();
    m_quiet.start();
}

void ProjectWatcher::onDirectoryChanged(const QString& path)
{
    if (path == m_projectFolder) {
        // Other files of the folder come and go (a save's own temporary file among them);
        // only a different project file counts.
        const QByteArray stamp = projectStamp();
        if (!m_watcher.files().contains(m_project) && !stamp.isEmpty())
            m_watcher.addPath(m_project);
        if (stamp != m_stamp) {
            m_stamp = stamp;
            m_quiet.start();
        }
    }
    for (const QString& folder : m_folders)
        if (path == folder || QFileInfo(path).absolutePath() == folder) {
            watchFolder(folder);
            m_quiet.start();
        }
}
