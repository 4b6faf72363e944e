// qnhost's writes into a folder it publishes to: every file and folder below the root is made
// without following a link found there (a planted link is replaced, never written through),
// and every write is checked. Failures throw HostError naming the file and the system's reason.
// New page files should go through this too.
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

#include "platform/safe_output.h"

// Writes bytes to path through a temporary file beside it (QSaveFile: a link at path is
// written through, as the user named it) that is renamed over path only when every byte was
// written. Returns the system's reason for a failure ("No space left on device"), empty on
// success; on failure path keeps what it held.
QString SaveWholeFile(const QString& path, const QByteArray& bytes);

// A file being written below a SafeOutput folder; nothing changes at its name until commit().
class SafeOutputFile {
public:
    void write(const QByteArray& bytes);
    void write(const QString& text) { write(text.toUtf8()); }
    void commit();

private:
    friend class SafeOutput;
    SafeOutputFile(platform::PendingFile file, QString path) : m_file(std::move(file)), m_path(std::move(path)) {}
    void check();

    platform::PendingFile m_file;
    QString m_path;
};

class SafeOutput {
public:
    // Creates the folder root and its parents when missing (the root itself may be a link).
    explicit SafeOutput(const QString& root);

    QString root() const { return m_root; }
    // relative: '/'-separated plain names below the root.
    void makeFolder(const QString& relative);
    SafeOutputFile create(const QString& relative);
    void writeFile(const QString& relative, const QByteArray& bytes);
    // Streams the regular file source (links followed) to relative; refuses a larger one.
    void copyFile(const QString& relative, const QString& source, std::uint64_t maxSize = platform::kNoSizeLimit);

private:
    [[noreturn]] void fail(const QString& relative, const QString& what) const;

    QString m_root;
    std::unique_ptr<platform::OutputFolder> m_folder;
};
