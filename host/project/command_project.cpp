// qnhost new, info, links and set-link.
#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include "host/base/object_checks.h"
#include "host/cli/commands.h"
#include "host/project/answer_json.h"
#include "platform/std_streams.h"

// Carries out four commands on a project: creating one, describing it, listing its links and
// changing one link. Each command function opens a HostSession from its arguments, reaches the
// link data through extension objects that the session creates or opens, and collects its answer
// before writing it. A change to an extension has to go through storeObject before the project is
// saved. Failures the functions find themselves are thrown as HostError with a message and a
// number, 2 for a link argument that is no integer and 1 for the others.
void WriteSummary(bool quiet, const QString& text)
{
    if (!quiet)
        WriteOut(text);
}

namespace {

// The project as an answer names it: its absolute path, null when it came from standard input.
JsonValue ProjectPathValue(const QString& path)
{
    if (platform::MeansStandardInput(QFile::encodeName(path).toStdString()))
        return JsonValue();
    return QFileInfo(path).absoluteFilePath();
}

// "NAME N URL"; an empty URL leaves no space at the end of the line.
QString LinkLine(const QString& object, int index, const QString& url)
{
    QString line = QStringLiteral("%1 %2").arg(object).arg(index);
    // The address is appended instead of going through arg(), so a percent escape such as %20 in
    // it is not taken for a place marker.
    if (!url.isEmpty())
        line += ' ' + url;
    return line + '\n';
}

} // namespace

int CommandNew(const NewArgs& args)
{
    const QString& path = args.project;
    HostSession session(args);
    // When the project itself goes to standard output there is no file to lock or overwrite, and
    // the summary is left out so that it does not mix with the project's own text.
    const bool toStandardOutput = platform::MeansStandardOutput(QFile::encodeName(path).toStdString());
    if (!toStandardOutput)
        session.lockProject(path);
    if (!toStandardOutput && QFileInfo::exists(path) && !args.force)
        throw HostError{QStringLiteral("%1: file exists already (use --force to replace it)").arg(path), 1};
    ExtensionPtr ext = session.createObject();
    ext->SetID(1);
    Project& project = session.project();
    project.breakpoints = {{0, 768, 40}};
    project.publishFolders = {QStringLiteral("pdf|files")};
    ProjectObject object;
    object.name = QStringLiteral("Velquor1");
    object.id = 1;
    // The default wheel (356 px) opens centred on the 60 px button: placed here, it lies
    // wholly inside the page with a margin of 22 px.
    object.rect = {170, 170, 230, 230};
    // The list below takes a copy of object, so whatever storing puts into it has to be there
    // before that assignment.
    session.storeObject(*ext, object);
    project.objects = {object};
    if (!project.save(path))
        throw HostError{project.error(), 1};
    if (toStandardOutput)
        return 0;
    WriteSummary(args.quiet, QStringLiteral("created %1 with object %2 (%3 menu links)\n")
                                 .arg(QFileInfo(path).absoluteFilePath(), object.name)
                                 .arg(ext->GetURLCount()));
    return 0;
}

int CommandInfo(const InfoArgs& args)
{
    const QString& path = args.project;
    HostSession session(args);
    session.loadProject(path);
    ModuleLoader& m = session.module();
    int minW = 0, minH = 0;
    QString out;
    out += QStringLiteral("module: %1\n").arg(m.path());
    out += QStringLiteral("toolbar text: %1\n").arg(m.toolbarText());
    out += QStringLiteral("description: %1\n").arg(m.description());
    {
        // The block lets go of this probe before the project's own objects are opened. The two
        // sizes are declared outside it because the JSON answer uses them again.
        ExtensionPtr probe = session.createObject();
        probe->GetMinimumSize(&minW, &minH);
        out += QStringLiteral("version: %1\n").arg(probe->GetVersion());
        out += QStringLiteral("minimum size: %1 x %2\n").arg(minW).arg(minH);
    }
    out += QStringLiteral("objects: %1\n").arg(session.project().objects.size());
    JsonValue objects = JsonValue::Array();
    // One pass fills both the JSON array and the plain text; args.json decides afterwards which of
    // them is written.
    for (const ProjectObject& o : session.project().objects) {
        ExtensionPtr ext = session.openObject(o);
        objects.append(JsonValue::Object()
                           .add("name", o.name)
                           .add("id", o.id)
                           .add("rect", JsonValue::Object()
                                            .add("left", o.rect.left)
                                            .add("top", o.rect.top)
                                            .add("right", o.rect.right)
                                            .add("bottom", o.rect.bottom))
                           .add("links", ext->GetURLCount()));
        out += QStringLiteral("  %1: id %2, rect %3 %4 %5 %6, %7 links\n")
                   .arg(o.name)
                   .arg(o.id)
                   .arg(o.rect.left)
                   .arg(o.rect.top)
                   .arg(o.rect.right)
                   .arg(o.rect.bottom)
                   .arg(ext->GetURLCount());
    }
    if (args.json) {
        // The first probe went out of scope with its block, so the version needs another one.
        ExtensionPtr probe = session.createObject();
        JsonValue answer = JsonAnswer("qnhostInfo");
        answer.add("project", ProjectPathValue(path));
        answer.add("module", JsonValue::Object()
                                 .add("path", m.path())
                                 .add("toolbarText", m.toolbarText())
                                 .add("description", m.description())
                                 .add("version", probe->GetVersion())
                                 .add("minimumSize", JsonValue::Object().add("width", minW).add("height", minH)));
        answer.add("objects", std::move(objects));
        WriteOut(QString::fromUtf8(answer.text()));
        return 0;
    }
    WriteOut(out);
    return 0;
}

int CommandLinks(const LinksArgs& args)
{
    const QString& path = args.project;
    HostSession session(args);
    session.loadProject(path);
    QString out;
    JsonValue links = JsonValue::Array();
    for (const ProjectObject& o : session.project().objects) {
        // An empty name lets every object through. The loop does not stop at a match, so objects
        // sharing a name are all listed.
        if (!args.object.isEmpty() && o.name != args.object)
            continue;
        ExtensionPtr ext = session.openObject(o);
        // Tested before any output is written, so a link holding a NUL ends the command without a
        // partial list. Objects passed over by the name filter are not tested.
        if (const int link = LinkHoldingNul(*ext); link >= 0)
            throw HostError{NulLinkMessage(path, o.name, link), 1};
        const int n = ext->GetURLCount();
        // Links are numbered from 0, the same numbers that CommandSetLink accepts.
        for (int i = 0; i < n; ++i) {
            const QString url = QString::fromStdU16String(ext->GetURL(i));
            out += LinkLine(o.name, i, url);
            links.append(JsonValue::Object().add("object", o.name).add("number", i).add("url", url));
        }
    }
    if (!args.object.isEmpty())
        session.selectObject(args.object); // a name that matches nothing is an error
    if (args.json) {
        JsonValue answer = JsonAnswer("qnhostLinks");
        answer.add("project", ProjectPathValue(path));
        answer.add("links", std::move(links));
        WriteOut(QString::fromUtf8(answer.text()));
        return 0;
    }
    WriteOut(out);
    return 0;
}

int CommandSetLink(const SetLinkArgs& args)
{
    bool ok = false;
    // Parsed before the session exists, so a malformed number fails without the project being
    // locked or loaded.
    const int index = args.link.toInt(&ok);
    if (!ok)
        throw HostError{QStringLiteral("set-link: link number \"%1\" is not an integer").arg(args.link), 2};
    HostSession session(args);
    // The lock comes before the load so that reading, changing and saving all happen under it;
    // loading first could save over a change made in between.
    session.lockProject(args.project);
    session.loadProject(args.project);
    // Held by reference because saveProject is given no object: the change must land in the
    // session's own object, and a copy would lose it.
    ProjectObject& object = session.selectObject(args.object);
    ExtensionPtr ext = session.openObject(object);
    const int count = ext->GetURLCount();
    // Handled apart from the range test, whose message would otherwise offer links 0 to -1. With
    // three links that test accepts 0, 1 and 2.
    if (count == 0)
        throw HostError{QStringLiteral("set-link: object %1 has no links").arg(object.name), 1};
    if (index < 0 || index >= count)
        throw HostError{
            QStringLiteral("set-link: object %1 has links 0 to %2, not %3").arg(object.name).arg(count - 1).arg(index),
            1};
    ext->SetURL(index, args.url.toStdU16String());
    session.storeObject(*ext, object);
    session.saveProject();
    // The address is read back from the extension, so the summary shows what it now holds, not
    // merely what was asked for.
    WriteSummary(args.quiet, LinkLine(object.name, index, QString::fromStdU16String(ext->GetURL(index))));
    return 0;
}
