// qnhost export and import: an object's settings as readable JSON, and back.
#include <QFileInfo>
#include <algorithm>
#include <string>

#include "host/commands.h"
#include "host/menu_json.h"
#include "host/publish_site.h"
#include "host/safe_output.h"
#include "platform/safe_output.h"

namespace {

// A menu file is a few kilobytes; a project holds at most 16 MB, so no menu file is larger.
constexpr std::uint64_t kMaxMenuFileSize = 16ULL * 1024 * 1024;

// Turns an unreadable record into a HostError with exit code 1; where names the object in the
// message. Other exceptions pass through unchanged.
MenuRecord RecordOf(const QByteArray& bytes, const QString& where)
{
    try {
        return ReadMenuRecord(bytes);
    } catch (const CArchiveException& e) {
        throw HostError{QStringLiteral("%1: the record cannot be read: %2").arg(where, QString::fromUtf8(e.what())), 1};
    }
}

// Has the extension write itself into a byte vector through CArchive. The returned QByteArray
// holds its own copy, so it outlives the vector.
QByteArray RecordBytes(IQuarnelExtension& extension)
{
    std::vector<std::uint8_t> bytes;
    CArchive ar(bytes);
    extension.Serialize(ar);
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

// The next free object id, and a place right of the other objects.
ProjectObject NewObject(const Project& project, const QString& name)
{
    ProjectObject object;
    object.name = name;
    // With no objects right stays 80 and the new one gets {100, 100, 160, 160}. If the furthest
    // right edge is 300 it gets {320, 100, 380, 160}: a gap of 20 and a size of 60 by 60.
    int right = 80;
    for (const ProjectObject& o : project.objects) {
        object.id = std::max(object.id, o.id);
        right = std::max(right, o.rect.right);
    }
    object.id += 1;
    object.rect = {right + 20, 100, right + 80, 160};
    return object;
}

} // namespace

int CommandExport(const Args& args)
{
    if (args.positional.size() != 1)
        ThrowUsage("export");
    HostSession session(args);
    session.loadProject(args.positional.front());
    const ProjectObject& object = session.selectObject(args);
    session.openObject(object); // only what the module reads is shown
    const QString where = QStringLiteral("%1: object %2").arg(session.projectPath(), object.name);
    const QByteArray json = MenuToJson(RecordOf(object.record, where));
    if (!args.has("out")) {
        WriteOut(QString::fromUtf8(json));
        return 0;
    }
    const QString out = args.value("out");
    // Canonical paths resolve links and relative parts, so another spelling of the project's path
    // is caught too. A file that does not exist yet has an empty canonical path and cannot match
    // the loaded project.
    if (QFileInfo(out).canonicalFilePath() == QFileInfo(session.projectPath()).canonicalFilePath())
        throw HostError{QStringLiteral("%1: is the project itself; give another --out").arg(out), 1};
    // An empty reason means that the file was written.
    const QString reason = SaveWholeFile(out, json);
    if (!reason.isEmpty())
        throw HostError{QStringLiteral("%1: cannot write: %2").arg(out, reason), 1};
    WriteOut(QStringLiteral("object %1 exported to %2\n").arg(object.name, QFileInfo(out).absoluteFilePath()));
    return 0;
}

// Builds the new record from the JSON file and a base record, which is the selected object's own
// or, with --create, that of a fresh object from the module. The work is done on a copy of the
// object, and the project is changed and saved only after every check has passed.
int CommandImport(const Args& args)
{
    if (args.positional.size() != 2)
        ThrowUsage("import");
    if (args.has("create") && args.has("object"))
        throw HostError{QStringLiteral("import: give --object NAME or --create NAME, not both"), 2};
    const QString path = args.positional[1];
    HostSession session(args);
    // The lock comes before the load, so the project read here cannot be changed by another
    // command that takes the lock before this one saves.
    session.lockProject(args.positional[0]);
    session.loadProject(args.positional[0]);
    Project& project = session.project();

    std::string bytes, why;
    if (!platform::ReadRegularFile(QFile::encodeName(path).toStdString(), kMaxMenuFileSize, bytes, why))
        throw HostError{QStringLiteral("%1: cannot read the file: %2").arg(path, QString::fromLocal8Bit(why.c_str())),
                        1};
    const QByteArray json = QByteArray::fromStdString(bytes);

    ProjectObject target;
    MenuRecord base;
    const bool create = args.has("create");
    if (create) {
        const QString name = args.value("create");
        if (!IsElementName(name))
            throw HostError{QStringLiteral("import: \"%1\" cannot be an object name (letters, digits, '-' and '_', "
                                           "starting with a letter)")
                                .arg(name),
                            2};
        // The comparison is exact, so names that differ only in case count as different.
        if (std::any_of(project.objects.begin(), project.objects.end(),
                        [&](const ProjectObject& o) { return o.name == name; }))
            throw HostError{QStringLiteral("%1: an object named %2 exists already").arg(session.projectPath(), name),
                            1};
        target = NewObject(project, name);
        ExtensionPtr fresh = session.createObject();
        fresh->SetID(target.id);
        // The fresh object has been given its id and is then serialized, so the module itself
        // supplies the settings that the file is applied to.
        base = RecordOf(RecordBytes(*fresh), name);
    } else {
        target = session.selectObject(args);
        session.openObject(target);
        base = RecordOf(target.record, QStringLiteral("%1: object %2").arg(session.projectPath(), target.name));
    }

    MenuRecord record;
    try {
        record = ApplyMenuJson(json, base);
    } catch (const MenuJsonError& e) {
        throw HostError{QStringLiteral("%1: %2").arg(path, e.message), 1};
    }
    if (create) // a new object has an id of its own, whatever the file says
        record.fields[static_cast<std::size_t>(FieldIndex(ObjectFields(), QStringLiteral("id")))].number =
            static_cast<std::uint32_t>(target.id);
    const QByteArray stored = WriteMenuRecord(record);
    // Compared byte for byte with the record as loaded. When nothing differs the project file is
    // not written. A created object skips this test because it has to be added in any case.
    if (!create && stored == target.record) {
        WriteOut(QStringLiteral("%1: object %2 unchanged\n").arg(session.projectPath(), target.name));
        return 0;
    }
    target.record = stored;
    // Done while target is still a separate copy: an exception here leaves the project in memory
    // and its file as they were.
    session.openObject(target); // the module must read what is stored

    // A new object is added whole. For an existing one the object is selected again, because
    // target is only a copy, and just its record is replaced.
    if (create)
        project.objects.append(target);
    else
        session.selectObject(args).record = stored;
    session.saveProject();
    WriteOut(QStringLiteral("%1: object %2 %3 from %4\n")
                 .arg(session.projectPath(), target.name,
                      create ? QStringLiteral("created") : QStringLiteral("updated"), path));
    return 0;
}
