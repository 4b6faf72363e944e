// The files of a published site, written into its folder. Every name that comes from the
// project or the module is checked before it is joined to the folder, and every write goes
// through SafeOutput (host/base/safe_output.h), so publishing writes only inside the folder
// and never through a link found there.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

// Whether a name is one plain file name: no separator, not "." or "..".
bool IsPlainFileName(const QString& name);

// Writes bytes to folder/name through a temporary file, never through a link found there;
// throws HostError naming the file.
void WriteSiteFile(const QString& folder, const QString& name, const QByteArray& bytes);
// Copies the regular file source to folder/name in pieces, replacing what is there (a link
// included, which is never followed); a source larger than maxSize is refused. Throws
// HostError naming the file.
void CopySiteFile(const QString& source, const QString& folder, const QString& name,
                  std::uint64_t maxSize = ~std::uint64_t{0});
// The bytes of a regular file of at most maxSize bytes; throws HostError naming the file.
QByteArray ReadSiteResource(const QString& path, std::uint64_t maxSize);
