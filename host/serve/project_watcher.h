// Tells when a project file or a folder of files it uses (the font library) has changed.
// The project is followed by name through its folder (inotify), so a save that renames a new
// file over it is seen like a write in place, every time. A project whose writer has closed it
// or that a save renamed into place is told at once; one still being written, removed, or
// changed in its mode is told once it has been left alone for a moment, so that a save in
// several writes or a checkout that removes and writes it again is told once, whole.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <memory>

class QSocketNotifier;

class ProjectWatcher : public QObject {
    Q_OBJECT
public:
    // Saves that follow each other this closely (a script, a checkout) are told once.
    static constexpr int kSavedMs = 2;

    // folders are watched with the folders directly inside them; a missing one is left out.
    // settleMs: how long a project being written, or any folder, must stay unchanged.
    // Throws HostError when the system gives no watch.
    ProjectWatcher(const QString& projectFile, const QStringList& folders, int settleMs = 100,
                   QObject* parent = nullptr);
    ~ProjectWatcher() override;

signals:
    void changed();

private:
    struct Watch {
        QList<QByteArray> projectNames; // the names in this folder that are the project
        QByteArray folder;              // set for a folder watched whole
        bool libraryRoot = false;       // folders made in it are watched too
    };

    int addWatch(const QByteArray& folder);
    void watchProject();
    void watchFolder(const QByteArray& folder, bool root);
    void readEvents();

    const QString m_project;
    int m_fd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QHash<int, Watch> m_watches;
    QTimer m_saved;
    QTimer m_settle;
};
