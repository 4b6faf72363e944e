#include "host/session/host_session.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <cstdlib>
#include <sys/stat.h>

#include "host/base/install_layout.h"
#include "platform/std_streams.h"

namespace {

QString WithSlash(const QString& dir)
{
    if (dir.isEmpty() || dir.endsWith('/'))
        return dir;
    return dir + '/';
}

} // namespace

HostSession::HostSession(const SessionArgs& args) : m_fontLibraries(args)
{
    const QString path = args.module.isEmpty() ? ModuleLoader::defaultPath() : args.module;
    if (!m_module.load(path))
        throw HostError{m_module.error(), 1};
    const QString assets = DefaultAssetDir();
    m_fontAwesome = WithSlash(
        QFileInfo(args.fontAwesome.isEmpty() ? assets + "/fontawesome" : args.fontAwesome).absoluteFilePath());
}

void HostSession::loadProject(const QString& path)
{
    m_projectPath = path;
    m_fontLibraries.refresh(); // a command that loads again (serve) sees libraries added since
    if (!m_project.load(path))
        throw HostError{m_project.error(), 1};
}

namespace {

// How long a second command waits for the first to finish its change.
constexpr int kLockWaitMs = 5000;
// A lock file that names no process (empty, garbled: its writer was killed while writing it) is
// taken over once it is this old; a younger one may be a lock being written right now.
constexpr qint64 kUnnamedLockStaleMs = 2000;

// The file the path names, through every link: two spellings of one project (a link to it, a
// path through a linked folder) take one lock. A path that does not exist yet (new) keeps its
// name in the canonical folder; a dangling link leads to where it points.
QString CanonicalProjectPath(const QString& path)
{
    QFileInfo info(path);
    for (int hops = 0; hops < 40 && info.isSymLink(); ++hops) {
        const QString target = info.symLinkTarget();
        if (target.isEmpty())
            break;
        info = QFileInfo(target);
    }
    if (const QString canonical = info.canonicalFilePath(); !canonical.isEmpty())
        return canonical;
    const QString folder = info.absoluteDir().canonicalPath();
    return (folder.isEmpty() ? info.absolutePath() : folder) + '/' + info.fileName();
}

// Why the lock file cannot be a lock at all (a folder, a link, a FIFO), or empty.
QString LockFileProblem(const QString& lockPath)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(lockPath).constData(), &st) != 0 || S_ISREG(st.st_mode))
        return {};
    const char* what = S_ISDIR(st.st_mode)    ? "a folder"
                       : S_ISLNK(st.st_mode)  ? "a symbolic link"
                       : S_ISFIFO(st.st_mode) ? "a FIFO"
                                              : "not a regular file";
    return QStringLiteral("%1 is %2, not a lock file; remove it (rm -r '%1') when no qnhost command is running")
        .arg(lockPath, QLatin1String(what));
}

// A regular lock file that names no process and is old enough that nobody is writing it.
bool IsUnnamedStaleLock(QLockFile& lock)
{
    qint64 pid = 0;
    QString host, application;
    if (lock.getLockInfo(&pid, &host, &application) && pid > 0)
        return false;
    const QDateTime changed = QFileInfo(lock.fileName()).lastModified();
    return changed.isValid() && std::llabs(changed.msecsTo(QDateTime::currentDateTime())) >= kUnnamedLockStaleMs;
}

} // namespace

void HostSession::lockProject(const QString& path)
{
    if (platform::MeansStandardInput(QFile::encodeName(path).toStdString()))
        throw HostError{QStringLiteral("PROJECT cannot be standard input: the project file is changed in place"), 2};
    const QFileInfo info(path);
    if (!info.absoluteDir().exists())
        throw HostError{QStringLiteral("%1: the folder %2 does not exist").arg(path, info.absolutePath()), 1};
    const QString lockPath = CanonicalProjectPath(path) + QStringLiteral(".lock");
    if ((m_madeLock = MadeLockFile::TryMake(lockPath)))
        return;
    // A lock file stands (or cannot be made): QLockFile waits for it, tells a stale one from a
    // live one, and says why it cannot be made.
    auto lock = std::make_unique<QLockFile>(lockPath);
    // Never stale by age while it names a live process (an edit may take long); one whose
    // process has died is taken over, and so is one that names no process once it is old.
    lock->setStaleLockTime(0);
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        // Checked first: reading a FIFO that stands as the lock would wait for ever.
        if (const QString problem = LockFileProblem(lock->fileName()); !problem.isEmpty())
            throw HostError{QStringLiteral("%1: cannot lock the project: %2").arg(path, problem), 1};
        if (lock->tryLock(100)) {
            m_lock = std::move(lock);
            return;
        }
        if (lock->error() != QLockFile::LockFailedError)
            break;
        if (IsUnnamedStaleLock(*lock) && lock->removeStaleLockFile())
            continue;
        if (waited.elapsed() >= kLockWaitMs)
            break;
    }
    if (lock->error() == QLockFile::LockFailedError) {
        qint64 pid = 0;
        QString host, application;
        const QString holder = lock->getLockInfo(&pid, &host, &application) && pid > 0
                                   ? QStringLiteral("process %1").arg(pid)
                                   : QStringLiteral("its lock %1 is being written").arg(lock->fileName());
        throw HostError{QStringLiteral("%1: another command is changing the project (%2); nothing was "
                                       "changed, try again when it has finished")
                            .arg(path, holder),
                        1};
    }
    throw HostError{QStringLiteral("%1: cannot lock the project: cannot create the lock file %2 (%3)")
                        .arg(path, lock->fileName(),
                             lock->error() == QLockFile::PermissionError ? QStringLiteral("permission denied")
                                                                         : QStringLiteral("unknown error")),
                    1};
}

void HostSession::saveProject()
{
    if (!m_project.save(m_projectPath))
        throw HostError{m_project.error(), 1};
}

ProjectObject& HostSession::selectObject(const QString& name)
{
    ProjectObject* o = m_project.findObject(name);
    if (!o) {
        if (name.isEmpty())
            throw HostError{QStringLiteral("%1: the project holds no object").arg(m_projectPath), 1};
        throw HostError{QStringLiteral("%1: no object named %2").arg(m_projectPath, name), 1};
    }
    return *o;
}

ExtensionPtr HostSession::createObject()
{
    IQuarnelExtension* raw = m_module.create();
    if (!raw)
        throw HostError{QStringLiteral("%1: the module could not create an object").arg(m_module.path()), 1};
    return ExtensionPtr(raw, ExtensionDeleter{m_module.destroy});
}

ExtensionPtr HostSession::openObject(const ProjectObject& object, Use use)
{
    ExtensionPtr ext = createObject();
    CArchive ar(reinterpret_cast<const std::uint8_t*>(object.record.constData()),
                static_cast<std::size_t>(object.record.size()));
    try {
        ext->Serialize(ar);
    } catch (const CArchiveException& e) {
        throw HostError{QStringLiteral("%1: object %2: the record was rejected: %3")
                            .arg(m_projectPath, object.name, QString::fromUtf8(e.what())),
                        1};
    }
    ext->SetID(object.id);
    ext->Move(&object.rect);
    // Converted once for all objects (the lists compare at once while they share their data).
    if (m_publishFoldersOf != m_project.publishFolders || m_publishFolders.empty()) {
        m_publishFoldersOf = m_project.publishFolders;
        m_publishFolders.clear();
        for (const QString& f : m_project.publishFolders)
            m_publishFolders.push_back(f.toStdU16String());
    }
    ext->SetPublishFolders(m_publishFolders);
    if (use == Use::propertySheet) // the sheet lists the libraries as they are now
        m_fontLibraries.refresh();
    ext->SetFontLibraryFolder(m_fontLibraries.moduleFolder().toStdU16String(), m_fontAwesome.toStdU16String());
    if (use == Use::propertySheet && !m_project.siteStructure.isEmpty())
        ext->SetSiteStructure(QnStringView(reinterpret_cast<const char16_t*>(m_project.siteStructure.utf16()),
                                           static_cast<std::size_t>(m_project.siteStructure.size()))); // no copy
    return ext;
}

void HostSession::storeObject(IQuarnelExtension& extension, ProjectObject& object)
{
    object.record = RecordBytes(extension);
}

QByteArray RecordBytes(IQuarnelExtension& extension)
{
    std::vector<std::uint8_t> bytes;
    CArchive ar(bytes);
    extension.Serialize(ar);
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}
