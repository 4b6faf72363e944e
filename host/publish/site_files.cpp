/*
 * Tests file names, writes and copies files into a site's folder through a SafeOutput made for
 * each call, and reads resources through platform::ReadRegularFile; the writers pass the name on
 * without calling IsPlainFileName.
 */
#include "host/publish/site_files.h"

#include <QFile>
#include <string>

#include "host/base/host_error.h"
#include "host/base/safe_output.h"
#include "platform/safe_output.h"

bool IsPlainFileName(const QString& name)
{
    return !name.isEmpty() && name != "." && name != ".." && !name.contains('/') && !name.contains('\\') &&
           !name.contains(QChar(0));
}

void WriteSiteFile(const QString& folder, const QString& name, const QByteArray& bytes)
{
    SafeOutput(folder).writeFile(name, bytes);
}

void CopySiteFile(const QString& source, const QString& folder, const QString& name, std::uint64_t maxSize)
{
    SafeOutput(folder).copyFile(name, source, maxSize);
}

QByteArray ReadSiteResource(const QString& path, std::uint64_t maxSize)
{
    std::string bytes, error;
    if (!platform::ReadRegularFile(QFile::encodeName(path).toStdString(), maxSize, bytes, error))
        throw HostError{QStringLiteral("%1: cannot read the file: %2").arg(path, QString::fromLocal8Bit(error.c_str())),
                        1};
    // Copied by length, so zero bytes inside a binary file survive and the result outlives the
    // local string.
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}
