// What every qnhost command shares: the loaded module, the project, the font libraries, and
// extension objects made from the project's records.
#pragma once

#include <QLockFile>
#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>

#include "host/base/host_error.h"
#include "host/base/session_args.h"
#include "host/font/font_libraries.h"
#include "host/project/project.h"
#include "host/session/made_lock_file.h"
#include "host/session/module_loader.h"

// An extension object owned through the module's own DeleteExtensionObject.
struct ExtensionDeleter {
    PFN_DeleteExtensionObject destroy = nullptr;
    void operator()(IQuarnelExtension* object) const
    {
        if (destroy)
            destroy(object);
    }
};
using ExtensionPtr = std::unique_ptr<IQuarnelExtension, ExtensionDeleter>;

class HostSession {
public:
    // Loads the module named by --module, QNHOST_MODULE or the default; throws HostError.
    explicit HostSession(const SessionArgs& args);

    ModuleLoader& module() { return m_module; }

    // Loads the project file; throws HostError naming the file.
    void loadProject(const QString& path);
    // For a command that changes the project: takes the project's lock (a lock file beside
    // the file the path leads to, through links) for the rest of the session, so that its
    // read, change and save are never mixed with another's. Waits a few seconds for another
    // qnhost, then throws HostError; a lock that is not a regular file is an error at once.
    void lockProject(const QString& path);
    void saveProject();
    Project& project() { return m_project; }
    QString projectPath() const { return m_projectPath; }

    // The object of that name (--object), or the first when name is empty; throws HostError
    // when there is none.
    ProjectObject& selectObject(const QString& name);

    // A new object with the module's defaults.
    ExtensionPtr createObject();
    // What an opened object is for. Only the property sheet reads the site structure (its
    // page picker), and the module parses it whole when it is handed over, so other commands
    // leave it out: a large site would otherwise be parsed once for every object.
    enum class Use { output, propertySheet };
    // An object loaded from a project object's record, with the host's settings handed
    // over (id, rect, publish folders, font folders, and for the property sheet the site
    // structure); throws HostError when the module's loader rejects the record.
    ExtensionPtr openObject(const ProjectObject& object, Use use = Use::output);
    // Stores the object's record back into the project object.
    void storeObject(IQuarnelExtension& extension, ProjectObject& object);

    // The font folders handed to SetFontLibraryFolder, each ending with '/': the module's one
    // folder of the user's and the packaged font libraries (host/font/font_libraries.h).
    QString fontLibraryFolder() { return m_fontLibraries.moduleFolder(); }
    QString fontAwesomeFolder() const { return m_fontAwesome; }
    FontLibraries& fontLibraries() { return m_fontLibraries; }

private:
    // The project's lock, held until the session ends: made at once, or taken by QLockFile.
    std::unique_ptr<MadeLockFile> m_madeLock;
    std::unique_ptr<QLockFile> m_lock;
    ModuleLoader m_module;
    Project m_project;
    QString m_projectPath;
    FontLibraries m_fontLibraries;
    QString m_fontAwesome;
    // The project's publish folders as the module takes them, and the list they were made of.
    QStringList m_publishFoldersOf;
    QnStringArray m_publishFolders;
};

// The object's record as its Serialize stores it.
QByteArray RecordBytes(IQuarnelExtension& extension);
