// qnhost export and import: an object's settings as readable JSON, and back.
#include <QFileInfo>
#include <algorithm>
#include <limits>
#include <string>
#include <sys/stat.h>

#include "host/base/object_checks.h"
#include "host/base/safe_output.h"
#include "host/cli/commands.h"
#include "host/project/menu_json.h"
#include "platform/safe_output.h"
#include "platform/std_streams.h"

namespace {

// A menu file is a few kilobytes; a project holds at most 16 MB, so no menu file is larger.
constexpr std::uint64_t kMaxMenuFileSize = 16ULL * 1024 * 1024;

MenuRecord RecordOf(const QByteArray& bytes, const QString& where)
{
    try {
        return ReadMenuRecord(bytes);
    } catch (const CArchiveException& e) {
        throw HostError{QStringLiteral("%1: the record cannot be read: %2").arg(where, QString::fromUtf8(e.what())), 1};
    }
}

// The wheel's diameter as the object's record gives it, within what a page can show; a record
// that cannot be read counts as the default wheel.
qint64 WheelOf(const QByteArray& record, const RECT& rect)
{
    // The widest wheel placed with room to spare; beyond it the object goes at the page's edge.
    constexpr qint64 kMaxWheel = 16384;
    qint64 wheel = 356;
    try {
        const MenuRecord r = ReadMenuRecord(record);
        wheel = static_cast<std::int32_t>(
            r.fields[static_cast<std::size_t>(FieldIndex(ObjectFields(), QStringLiteral("wheelSize")))].number);
    } catch (const CArchiveException&) {
    }
    return std::clamp<qint64>(std::max<qint64>(wheel, std::max(rect.Width(), rect.Height())), 0, kMaxWheel);
}

// A place for a new object whose opened wheel lies inside the page (with the margin that
// qnhost new leaves) right of the wheels of the other objects.
RECT PlaceNewObject(const Project& project, const QByteArray& record)
{
    constexpr qint64 kMargin = 22;
    constexpr std::int32_t kButton = 60;
    qint64 left = 0; // the first x that no other object's wheel reaches
    for (const ProjectObject& o : project.objects) {
        const qint64 centre = (qint64(o.rect.left) + o.rect.right) / 2;
        left = std::max(left, centre + (WheelOf(o.record, o.rect) + 1) / 2);
    }
    const qint64 half = (WheelOf(record, RECT{0, 0, kButton, kButton}) + 1) / 2;
    const qint64 limit = std::numeric_limits<std::int32_t>::max() - kButton;
    RECT rect;
    rect.left = static_cast<std::int32_t>(std::min(left + kMargin + half - kButton / 2, limit));
    rect.top = static_cast<std::int32_t>(std::min(kMargin + half - kButton / 2, limit));
    rect.right = rect.left + kButton;
    rect.bottom = rect.top + kButton;
    return rect;
}

// The next free object id.
ProjectObject NewObject(const Project& project, const QString& name)
{
    ProjectObject object;
    object.name = name;
    for (const ProjectObject& o : project.objects)
        object.id = std::max(object.id, o.id);
    object.id += 1;
    return object;
}

// What the path leads to when it is there and no regular file ("a FIFO"), or empty.
QString NotRegularFile(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || S_ISREG(st.st_mode))
        return {};
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("a folder");
    if (S_ISFIFO(st.st_mode))
        return QStringLiteral("a FIFO");
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        return QStringLiteral("a device");
    if (S_ISSOCK(st.st_mode))
        return QStringLiteral("a socket");
    return QStringLiteral("no regular file");
}

} // namespace

int CommandExport(const ExportArgs& args)
{
    HostSession session(args);
    session.loadProject(args.project);
    const ProjectObject& object = session.selectObject(args.object);
    session.openObject(object); // only what the module reads is shown
    const QString where = QStringLiteral("%1: object %2").arg(session.projectPath(), object.name);
    const QByteArray json = MenuToJson(RecordOf(object.record, where));
    const QString& out = args.out;
    if (platform::MeansStandardOutput(QFile::encodeName(out).toStdString())) {
        WriteOutBytes(json);
        return 0;
    }
    if (QFileInfo(out).canonicalFilePath() == QFileInfo(session.projectPath()).canonicalFilePath())
        throw HostError{QStringLiteral("%1: is the project itself; give another --out").arg(out), 1};
    // A new file or a regular one is written (replaced through a temporary file); a FIFO or a
    // device node would be replaced by a regular file, so it is refused.
    if (const QString what = NotRegularFile(out); !what.isEmpty())
        throw HostError{
            QStringLiteral("%1: is %2, not a regular file; give a file, or - for standard output").arg(out, what), 1};
    const QString reason = SaveWholeFile(out, json);
    if (!reason.isEmpty())
        throw HostError{QStringLiteral("%1: cannot write: %2").arg(out, reason), 1};
    WriteSummary(args.quiet,
                 QStringLiteral("object %1 exported to %2\n").arg(object.name, QFileInfo(out).absoluteFilePath()));
    return 0;
}

int CommandImport(const ImportArgs& args)
{
    if (args.create && !args.object.isEmpty())
        throw HostError{QStringLiteral("import: give --object NAME or --create NAME, not both"), 2};
    const QString& path = args.file;
    HostSession session(args);
    session.lockProject(args.project);
    session.loadProject(args.project);
    Project& project = session.project();

    std::string bytes, why;
    const std::string name = QFile::encodeName(path).toStdString();
    const bool standardInput = platform::MeansStandardInput(name);
    if (standardInput && platform::MeansStandardInput(QFile::encodeName(args.project).toStdString()))
        throw HostError{QStringLiteral("import: the project and FILE cannot both be standard input"), 2};
    if (standardInput ? !platform::ReadStandardInput(kMaxMenuFileSize, bytes, why)
                      : !platform::ReadRegularFile(name, kMaxMenuFileSize, bytes, why))
        throw HostError{
            QStringLiteral("%1: cannot read the file: %2")
                .arg(standardInput ? QStringLiteral("standard input") : path, QString::fromLocal8Bit(why.c_str())),
            1};
    const QByteArray json = QByteArray::fromStdString(bytes);

    ProjectObject target;
    MenuRecord base;
    const bool create = args.create.has_value();
    if (create) {
        const QString& name = *args.create;
        if (!IsElementName(name))
            throw HostError{QStringLiteral("import: \"%1\" cannot be an object name (letters, digits, '-' and '_', "
                                           "starting with a letter)")
                                .arg(name),
                            2};
        if (std::any_of(project.objects.begin(), project.objects.end(),
                        [&](const ProjectObject& o) { return o.name == name; }))
            throw HostError{QStringLiteral("%1: an object named %2 exists already").arg(session.projectPath(), name),
                            1};
        target = NewObject(project, name);
        ExtensionPtr fresh = session.createObject();
        fresh->SetID(target.id);
        base = RecordOf(RecordBytes(*fresh), name);
    } else {
        if (project.objects.isEmpty())
            throw HostError{
                QStringLiteral("%1: the project holds no object; --create NAME adds one").arg(session.projectPath()),
                1};
        target = session.selectObject(args.object);
        session.openObject(target);
        base = RecordOf(target.record, QStringLiteral("%1: object %2").arg(session.projectPath(), target.name));
    }

    MenuRecord record;
    try {
        record = ApplyMenuJson(json, base);
    } catch (const MenuJsonError& e) {
        throw HostError{
            QStringLiteral("%1: %2").arg(standardInput ? QStringLiteral("standard input") : path, e.message), 1};
    }
    if (create) // a new object has an id of its own, whatever the file says
        record.fields[static_cast<std::size_t>(FieldIndex(ObjectFields(), QStringLiteral("id")))].number =
            static_cast<std::uint32_t>(target.id);
    const QByteArray stored = WriteMenuRecord(record);
    if (!create && stored == target.record) {
        WriteSummary(args.quiet, QStringLiteral("%1: object %2 unchanged\n").arg(session.projectPath(), target.name));
        return 0;
    }
    target.record = stored;
    session.openObject(target); // the module must read what is stored

    if (create) {
        target.rect = PlaceNewObject(project, stored);
        project.objects.append(target);
    } else {
        session.selectObject(args.object).record = stored;
    }
    session.saveProject();
    WriteSummary(args.quiet, QStringLiteral("%1: object %2 %3 from %4\n")
                                 .arg(session.projectPath(), target.name,
                                      create ? QStringLiteral("created") : QStringLiteral("updated"),
                                      standardInput ? QStringLiteral("standard input") : path));
    return 0;
}
