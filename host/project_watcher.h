// Tells when a project file or a folder of files it uses (the font library) has changed,
// once per burst of changes. Saves that write a new file and rename it over the project
// are seen like writes in place, every time.
#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

class ProjectWatcher : public QObject {
    Q_OBJECT
public:
    // folders are watched with the folders directly inside them; a missing one is left out.
    ProjectWatcher(const QString& projectFile, const QStringList& folders, int quietMs = 150,
                   QObject* parent = nullptr);

signals:
    // quietMs after the last change.
    void changed();

private:
    void onFileChanged(const QString& path);
    void onDirectoryChanged(const QString& path);
    void watchFolder(const QString& folder);
    QByteArray projectStamp() const;

    QString m_project;
    QString m_projectFolder;
    QStringList m_folders;
    QByteArray m_stamp; // the project's identity, size and time when last seen
    QFileSystemWatcher m_watcher;
    QTimer m_quiet;
};
