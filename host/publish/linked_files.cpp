/*
 * Turns an object's file links into records of where each file lands below the publish folder, and
 * tests those files on both sides of the copying, which happens elsewhere. The records come first;
 * one check runs on them before anything is written, the other once the copies should exist. Both
 * checks answer with an empty string when all is well, else with a reason that goes into the
 * warning line.
 */
#include "host/publish/linked_files.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "host/publish/site_files.h"

namespace {

// What stat found at a path that is not a regular file.
QString KindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISFIFO(mode))
        return QStringLiteral("a FIFO");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    return QStringLiteral("not a regular file");
}

// A path as the module hands it to the file system: a backslash is a separator.
QByteArray FsName(QString path) { return QFile::encodeName(path.replace('\\', '/')); }

// The module's publish subfolder of a file name: the last entry "EXT|FOLDER" of the project
// whose extension is the name's, compared in lower case; a folder that is not one plain name
// puts the file beside the page.
QString PublishSubFolder(const QString& name, const QStringList& publishFolders)
{
    const qsizetype stop = name.lastIndexOf('.');
    if (stop < 0)
        return {};
    const QString extension = name.mid(stop + 1).toLower();
    QString folder;
    // No break at a match, so a later entry overrides an earlier one: after "PDF|Docs" report.pdf
    // goes to "docs", and a further "pdf" without a folder puts it beside the page again.
    for (const QString& entry : publishFolders) {
        const QString lower = entry.toLower();
        if (lower.section('|', 0, 0) == extension)
            folder = lower.contains('|') ? lower.section('|', 1, 1) : QString();
    }
    return IsPlainFileName(folder) ? folder : QString();
}

} // namespace

QList<LinkedFile> LinkedFilesOf(IQuarnelExtension& object, const QString& name, const QStringList& publishFolders)
{
    static const QString kFileScheme = QStringLiteral("file://");
    QList<LinkedFile> files;
    const int count = object.GetURLCount();
    for (int i = 0; i < count; ++i) {
        const QString url = QString::fromStdU16String(object.GetURL(i));
        const qsizetype at = url.indexOf(kFileScheme);
        if (at < 0)
            continue;
        LinkedFile file{name, i, url.mid(at + kFileScheme.size()), {}};
        // Either separator may end the folder part. With neither, both searches give -1 and the
        // whole source is the file name.
        const qsizetype sep = std::max(file.source.lastIndexOf('/'), file.source.lastIndexOf('\\'));
        const QString fileName = file.source.mid(sep + 1);
        if (IsPlainFileName(fileName)) {
            const QString sub = PublishSubFolder(fileName, publishFolders);
            file.relative = sub.isEmpty() ? fileName : sub + '/' + fileName;
        }
        // A link without a plain file name is kept with an empty relative path, so that
        // LinkedFileProblem can report it.
        files.append(file);
    }
    return files;
}

QString LinkedFileProblem(const LinkedFile& file, const QSet<QString>& pageFiles)
{
    if (file.relative.isEmpty())
        return QStringLiteral("the link names no file");
    // The first part is the subfolder if there is one, so a publish folder named like a page file
    // is refused too.
    const QString first = file.relative.section('/', 0, 0);
    if (pageFiles.contains(first))
        return QStringLiteral("\"%1\" is one of the page's own files, which the page needs as it is; rename the "
                              "linked file or give its extension a publish folder")
            .arg(first);
    struct stat st {};
    if (::stat(FsName(file.source).constData(), &st) != 0)
        return errno == ENOENT ? QStringLiteral("no such file") : QString::fromLocal8Bit(std::strerror(errno));
    if (!S_ISREG(st.st_mode))
        return QStringLiteral("%1, not a regular file").arg(KindOf(st.st_mode));
    if (::access(FsName(file.source).constData(), R_OK) != 0)
        return QStringLiteral("cannot be read: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
    return {};
}

QString CopiedFileProblem(const LinkedFile& file, const QString& outDir)
{
    struct stat source {
    }, copy{};
    if (::stat(FsName(file.source).constData(), &source) != 0)
        return QStringLiteral("it went away while the site was written");
    // lstat does not follow a symbolic link, so one at the target does not count as the copy. The
    // size comparison catches a copy cut short.
    if (::lstat(QFile::encodeName(outDir + '/' + file.relative).constData(), &copy) != 0 || !S_ISREG(copy.st_mode) ||
        copy.st_size != source.st_size)
        return QStringLiteral("the copy into %1 failed").arg(outDir + '/' + file.relative);
    return {};
}

QString LinkedFileWarning(const LinkedFile& file, const QString& problem)
{
    // Source and problem go in together, so a "%4" within a path stays as it is.
    return QStringLiteral("object %1, link %2 (%3): not published: %4")
        .arg(file.object)
        .arg(file.link)
        .arg(file.source, problem);
}
