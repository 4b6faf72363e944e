/*
 * Writes qnhost's output in two ways. SaveWholeFile saves one path and hands a failure back as
 * text, while SafeOutput works below one root through platform::OutputFolder and throws a
 * HostError. Its create() gives a SafeOutputFile that takes any number of writes and then needs
 * commit(); writeFile() runs that whole chain in one call.
 */
#include "host/base/safe_output.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include "host/base/host_error.h"

namespace {

QString Reason(const std::string& error)
{
    // The length is passed along, so the text is decoded from the system's local encoding without
    // a search for its end.
    return QString::fromLocal8Bit(error.data(), static_cast<qsizetype>(error.size()));
}

std::filesystem::path FsPath(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

} // namespace

QString SaveWholeFile(const QString& path, const QByteArray& bytes)
{
    // Unbuffered, so each write reaches the file here and a short one is seen at once; the
    // rest is written again, which gives the system's reason when it fails (a full disk).
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return file.errorString();
    for (qint64 done = 0; done < bytes.size();) {
        // May take fewer bytes than asked: of 10 bytes with 4 written, done is 4 and the next
        // round offers the other 6.
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0) {
            // Read before cancelWriting(), so that the reason is that of the failed write.
            const QString reason = file.errorString();
            file.cancelWriting();
            return reason;
        }
        done += n;
    }
    if (!file.commit())
        return file.errorString();
    return {};
}

void SafeOutputFile::check()
{
    if (!m_file.ok())
        throw HostError{QStringLiteral("%1: cannot write the file: %2").arg(m_path, Reason(m_file.error())), 1};
}

void SafeOutputFile::write(const QByteArray& bytes)
{
    // The result shows in the file's state, which check() turns into an exception.
    m_file.Write(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    check();
}

void SafeOutputFile::commit()
{
    if (!m_file.Commit())
        check();
}

// m_folder is built from m_root, so m_root must stay declared before it in the class.
SafeOutput::SafeOutput(const QString& root)
    : m_root(QDir::cleanPath(root)), m_folder(std::make_unique<platform::OutputFolder>(FsPath(m_root)))
{
    if (!m_folder->ok())
        throw HostError{QStringLiteral("%1: cannot create the folder: %2").arg(m_root, Reason(m_folder->error())), 1};
}

void SafeOutput::fail(const QString& relative, const QString& what) const
{
    throw HostError{QStringLiteral("%1/%2: %3: %4").arg(m_root, relative, what, Reason(m_folder->error())), 1};
}

void SafeOutput::makeFolder(const QString& relative)
{
    if (!m_folder->MakeFolder(QFile::encodeName(relative).toStdString()))
        fail(relative, QStringLiteral("cannot create the folder"));
}

SafeOutputFile SafeOutput::create(const QString& relative)
{
    SafeOutputFile file(m_folder->Create(QFile::encodeName(relative).toStdString()), m_root + '/' + relative);
    // Throws here, before a caller can write to a file that was not created.
    file.check();
    return file;
}

void SafeOutput::writeFile(const QString& relative, const QByteArray& bytes)
{
    SafeOutputFile file = create(relative);
    file.write(bytes);
    file.commit();
}

void SafeOutput::copyFile(const QString& relative, const QString& source, std::uint64_t maxSize)
{
    if (!m_folder->CopyFile(QFile::encodeName(relative).toStdString(), FsPath(source), maxSize))
        fail(relative, QStringLiteral("cannot publish the file"));
}
