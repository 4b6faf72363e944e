// The private folder of one qnhost serve run, in the temporary folder: mode 0700, named after
// the process and locked while the run lasts, so that a later run removes what a killed one
// left behind. Removed with everything in it when the run ends.
#pragma once

#include <QString>

class ServeFolder {
public:
    // Makes the folder in temporaryFolder after removing the folders of runs that have ended.
    // Throws HostError when it cannot be made.
    explicit ServeFolder(const QString& temporaryFolder);
    ~ServeFolder();
    ServeFolder(const ServeFolder&) = delete;
    ServeFolder& operator=(const ServeFolder&) = delete;

    const QString& path() const { return m_path; }
    // Makes the folder again, mode 0700, if something removed it meanwhile. Throws HostError.
    void ensure();

    // Removes the folders of serve runs in temporaryFolder that have ended: ours, not held by a
    // lock, and named after a process that is gone (the lock alone could be wrong for a run in
    // another process namespace, the process alone for a number used again).
    static void RemoveEnded(const QString& temporaryFolder);

private:
    void lock();

    QString m_path;
    int m_lockFd = -1;
};
