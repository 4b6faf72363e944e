/*
 * Finds the font libraries in a user's and a packaged folder and settles on the single folder
 * handed to the module. Both paths are fixed at construction, while listings are read from disk at
 * each call. moduleFolder keeps its answer in m_moduleFolder, so refresh must be called after a
 * library is added or removed. chooseModuleFolder takes a real folder when onlyRoot finds one that
 * is enough; otherwise syncLinks fills a temporary folder with links.
 */
#include "host/font/font_libraries.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>

#include "host/base/host_error.h"
#include "host/base/install_layout.h"
#include "host/base/session_args.h"

namespace {

// Gives both folders one form, so that paths can be compared as text; symbolic links are not
// resolved.
QString Absolute(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

// The library folders directly inside folder, by name; hidden ones (scratch folders of font
// add) are left out, as the module's list leaves them out.
QStringList LibraryNames(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    std::sort(names.begin(), names.end());
    return names;
}

// Where the link folder goes: the user's runtime folder (private, emptied at logout), else
// the temporary folder.
QString LinkFolderParent()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && QFileInfo(runtime).isDir() &&
        QFileInfo(runtime).isWritable())
        return runtime;
    return QDir::tempPath();
}

} // namespace

QString SourceName(FontLibrarySource source)
{
    return source == FontLibrarySource::user ? QStringLiteral("user") : QStringLiteral("packaged");
}

QString DefaultUserFontLibrary()
{
    // An XDG base folder must be absolute; a relative one is ignored.
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (data.isEmpty() || !QDir::isAbsolutePath(data))
        data = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(data + QStringLiteral("/velquor/font-library"));
}

// An empty option or variable counts as not given, both for choosing the folder and for the named
// flag.
FontLibraries::FontLibraries(const SessionArgs& args)
    : FontLibraries(!args.fontLibrary.isEmpty()                          ? args.fontLibrary
                    : !qEnvironmentVariableIsEmpty(kFontLibraryVariable) ? qEnvironmentVariable(kFontLibraryVariable)
                                                                         : DefaultUserFontLibrary(),
                    DefaultAssetDir() + QStringLiteral("/font-library"),
                    !args.fontLibrary.isEmpty() || !qEnvironmentVariableIsEmpty(kFontLibraryVariable))
{
}

FontLibraries::FontLibraries(const QString& userFolder, const QString& packagedFolder, bool named)
    : m_user(Absolute(userFolder)), m_packaged(Absolute(packagedFolder)), m_named(named)
{
}

// Defined here, where QTemporaryDir is a complete type, as the unique_ptr needs to delete it.
FontLibraries::~FontLibraries() = default;

bool FontLibraries::userIsPackaged() const
{
    // Equal text settles it even for a folder that does not exist, whose canonical path is empty.
    // The canonical paths then catch one folder reached by two paths, for example through a
    // symbolic link.
    if (m_user == m_packaged)
        return true;
    const QString user = QFileInfo(m_user).canonicalFilePath();
    return !user.isEmpty() && user == QFileInfo(m_packaged).canonicalFilePath();
}

QStringList FontLibraries::folders() const
{
    QStringList folders;
    if (QFileInfo(m_user).isDir())
        folders << m_user;
    if (!userIsPackaged() && QFileInfo(m_packaged).isDir())
        folders << m_packaged;
    return folders;
}

QList<FontLibraryEntry> FontLibraries::libraries() const
{
    QList<FontLibraryEntry> entries;
    QSet<QString> seen;
    for (const QString& folder : folders()) {
        const FontLibrarySource source = folder == m_user ? FontLibrarySource::user : FontLibrarySource::packaged;
        for (const QString& name : LibraryNames(folder)) {
            // The user's folder comes first, so a name seen before belongs to the user and the
            // packaged entry is the hidden one.
            entries.append({name, folder + '/' + name, source, seen.contains(name)});
            seen.insert(name);
        }
    }
    return entries;
}

const FontLibraryEntry* FontLibraries::find(const QList<FontLibraryEntry>& libraries, const QString& name) const
{
    // The result points into the list passed in and is valid only as long as that list.
    for (const FontLibraryEntry& e : libraries)
        if (e.name == name && !e.hidden)
            return &e;
    return nullptr;
}

QString FontLibraries::folderOf(const QString& name) const
{
    const QList<FontLibraryEntry> all = libraries();
    const FontLibraryEntry* e = find(all, name);
    return e ? e->folder : QString();
}

QString FontLibraries::moduleFolder()
{
    if (m_moduleFolder.isEmpty())
        chooseModuleFolder();
    return m_moduleFolder;
}

void FontLibraries::refresh()
{
    // Before the first moduleFolder call there is nothing to update.
    if (!m_moduleFolder.isEmpty())
        chooseModuleFolder();
}

QString FontLibraries::onlyRoot() const
{
    const QStringList roots = folders();
    if (roots.isEmpty())
        return m_user;
    if (roots.size() == 1)
        return roots.front();
    // Both exist: one of them alone will do when the other adds no library the module sees.
    const QStringList user = LibraryNames(m_user);
    if (user.isEmpty())
        return m_packaged;
    const QStringList packaged = LibraryNames(m_packaged);
    // User a, b, c with packaged a, b needs only the user's folder; user c with packaged a, b
    // needs links.
    if (std::all_of(packaged.begin(), packaged.end(), [&](const QString& name) { return user.contains(name); }))
        return m_user;
    return {};
}

void FontLibraries::chooseModuleFolder()
{
    // One library folder holds every library the module may see: it is handed over as it is,
    // and no folder of links is made.
    if (const QString root = onlyRoot(); !root.isEmpty()) {
        // Dropping the QTemporaryDir deletes a link folder made earlier, which is no longer
        // needed.
        m_linkFolder.reset();
        m_moduleFolder = root + '/';
        return;
    }
    // An existing link folder is reused, so its path stays the same over a refresh.
    if (!m_linkFolder) {
        auto folder = std::make_unique<QTemporaryDir>(LinkFolderParent() + QStringLiteral("/qnhost-fonts-XXXXXX"));
        if (!folder->isValid())
            throw HostError{
                QStringLiteral("cannot make the folder of font-library links: %1").arg(folder->errorString()), 1};
        m_linkFolder = std::move(folder);
    }
    syncLinks();
    m_moduleFolder = m_linkFolder->path() + '/';
}

void FontLibraries::syncLinks()
{
    const QString base = m_linkFolder->path() + '/';
    QMap<QString, QString> wanted; // name, the folder its link points at
    for (const FontLibraryEntry& e : libraries())
        if (!e.hidden)
            wanted.insert(e.name, e.folder);
    const QDir links(m_linkFolder->path());
    // QDir::System makes broken links show up too, such as one whose library has been removed.
    for (const QFileInfo& link :
         links.entryInfoList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const auto it = wanted.constFind(link.fileName());
        if (it != wanted.constEnd() && link.isSymLink() && link.symLinkTarget() == *it) {
            // Already correct, so it is kept and struck off; what remains in wanted must be made.
            wanted.erase(it);
            continue;
        }
        QFile::remove(link.absoluteFilePath());
    }
    // Runs after the stale links are gone, because QFile::link fails when the name is taken.
    for (auto it = wanted.constBegin(); it != wanted.constEnd(); ++it)
        if (!QFile::link(*it, base + it.key()))
            throw HostError{QStringLiteral("%1: cannot link the library %2 for the module").arg(base + it.key(), *it),
                            1};
}
