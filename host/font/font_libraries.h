// The font libraries qnhost reads: the user's own, which font add and font remove change,
// then the packaged one, which comes with qnhost and is never changed. A library of the user's
// hides a packaged one of the same name.
//
// The module takes one font-library folder per object. qnhost hands it a folder of its own
// for the run (a private temporary folder, removed at the end) holding one symbolic link per
// library, named as the library and pointing at its folder in the library it is found in first.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

struct SessionArgs;
class QTemporaryDir;

// The environment variable that names the user's library when --font-library is not given.
inline constexpr const char* kFontLibraryVariable = "QNHOST_FONT_LIBRARY";

enum class FontLibrarySource { user, packaged };

// "user" or "packaged", as font list shows it.
QString SourceName(FontLibrarySource source);

struct FontLibraryEntry {
    QString name;
    QString folder; // the library's own folder
    FontLibrarySource source;
    bool hidden = false; // a packaged library under the name of one of the user's
};

class FontLibraries {
public:
    // The user's library: --font-library, else QNHOST_FONT_LIBRARY, else
    // $XDG_DATA_HOME/velquor/font-library (by default ~/.local/share/velquor/font-library).
    // The packaged one: share/velquor/font-library, found relative to qnhost.
    explicit FontLibraries(const SessionArgs& args);
    // named: the user's folder was named (--font-library, QNHOST_FONT_LIBRARY), not the default.
    FontLibraries(const QString& userFolder, const QString& packagedFolder, bool named = true);
    ~FontLibraries();
    FontLibraries(const FontLibraries&) = delete;
    FontLibraries& operator=(const FontLibraries&) = delete;

    // Absolute paths without a final '/'.
    QString userFolder() const { return m_user; }
    QString packagedFolder() const { return m_packaged; }
    // Whether the user's library is the packaged one itself: --font-library named it, or qnhost
    // is installed under the user's own data folder (cmake --install --prefix ~/.local).
    bool userIsPackaged() const;
    // Whether font add and font remove must leave the user's library alone: it is the packaged
    // one, and was named as such. An installation under ~/.local is the user's own to change
    // (but for the fonts that come with qnhost, which font remove keeps).
    bool refusesChanges() const { return m_named && userIsPackaged(); }
    // The library folders that exist, in look-up order.
    QStringList folders() const;

    // Every library of both, the user's first, each by name.
    QList<FontLibraryEntry> libraries() const;
    // The library of that name that the module sees; null when there is none.
    const FontLibraryEntry* find(const QList<FontLibraryEntry>& libraries, const QString& name) const;
    // The folder of the library that the module sees under that name; empty when none.
    QString folderOf(const QString& name) const;

    // The one folder handed to the module, ending with '/', made at the first call. Throws
    // HostError when it cannot be made.
    QString moduleFolder();
    // Brings the module's folder up to date with the libraries (one added or removed since).
    void refresh();

private:
    // The one library folder that holds every library the module sees, or empty when both do.
    QString onlyRoot() const;
    void chooseModuleFolder();
    void syncLinks();

    QString m_user;
    QString m_packaged;
    bool m_named = true;
    std::unique_ptr<QTemporaryDir> m_linkFolder;
    QString m_moduleFolder;
};

// $XDG_DATA_HOME/velquor/font-library, or ~/.local/share/velquor/font-library.
QString DefaultUserFontLibrary();
