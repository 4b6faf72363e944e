// qnhost publish: writes a site that works in a browser, with every object of the project on
// one page and the files the objects need beside it. The page is a keyboard and screen-reader
// friendly document; --plain leaves out that layer and gives the menus as the module makes them.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "host/commands.h"
#include "host/install_layout.h"
#include "host/publish_site.h"
#include "platform/file_search.h"

namespace {

const QString kJquery = QStringLiteral("jquery-1.12.4.min.js");
const QString kJqueryPolicy = QStringLiteral("jquery-policy.js"); // loaded before jQuery
const QString kFontAwesomeFont = QStringLiteral("fontawesome-webfont.ttf");
const QString kFontAwesomeCss = QStringLiteral("font-awesome.min.css");
// The script and stylesheet published with the page are a few hundred kB.
constexpr std::uint64_t kMaxResourceSize = 16ull * 1024 * 1024;

QString Substitute(const QnString& text, const QString& name, int height)
{
    QString s = QString::fromStdU16String(text);
    s.replace(QStringLiteral("$HEIGHT$"), QString::number(height));
    s.replace(QStringLiteral("$ID$"), name);
    return s;
}

void Warn(const QString& message) { std::fprintf(stderr, "qnhost: warning: %s\n", message.toUtf8().constData()); }

// The first TrueType file of a font-library folder, in code-unit order of the names.
QString FirstTrueTypeFile(const QString& folder)
{
    QStringList names = QDir(folder).entryList({QStringLiteral("*.ttf")}, QDir::Files);
    std::sort(names.begin(), names.end());
    return names.isEmpty() ? QString() : names.front();
}

} // namespace

int CommandPublish(const Args& args)
{
    if (args.positional.size() != 1 || !args.has("out"))
        ThrowUsage("publish");
    HostSession session(args);
    session.loadProject(args.positional.front());
    const QString outDir = QFileInfo(args.value("out")).absoluteFilePath();
    PublishSite(session, outDir, SiteOptions{args.value("jquery"), args.has("plain"), {}});
    WriteOut(outDir + QStringLiteral("/index.html\n"));
    return 0;
}

void PublishSite(HostSession& session, const QString& outDir, const SiteOptions& options)
{
    Project& project = session.project();
    const QString jquery =
        options.jquery.isEmpty() ? DefaultAssetDir() + QStringLiteral("/jquery/") + kJquery : options.jquery;

    for (const ProjectObject& o : project.objects)
        if (!IsElementName(o.name))
            throw HostError{QStringLiteral("%1: object name \"%2\" cannot be an element id (letters, digits, "
                                           "'-' and '_', starting with a letter)")
                                .arg(session.projectPath(), o.name),
                            1};

    if (!QDir().mkpath(outDir) || !QFileInfo(outDir).isDir())
        throw HostError{QStringLiteral("%1: cannot create the folder").arg(outDir), 1};
    if (!QFileInfo(outDir).isWritable())
        throw HostError{QStringLiteral("%1: the folder is not writable").arg(outDir), 1};

    // Narrower breakpoints come later, so that their rules win where several apply.
    QVector<ProjectBreakpoint> breakpoints = project.breakpoints;
    std::stable_sort(breakpoints.begin(), breakpoints.end(),
                     [](const ProjectBreakpoint& a, const ProjectBreakpoint& b) { return a.maxWidth > b.maxWidth; });

    PublishedPage page;
    page.layer = !options.plain;
    if (!project.language.isEmpty())
        page.language = project.language;
    page.title = project.title.isEmpty() ? QFileInfo(session.projectPath()).completeBaseName() : project.title;
    for (const ProjectBreakpoint& b : breakpoints)
        page.breakpoints.append(PublishedBreakpoint{b.maxWidth, QString()});
    QnStringArray resources;
    QStringList libraries; // in the order of first use
    QSet<QString> seenLibraries;
    // One object at a time: each holds its own parsed site structure and icon map.
    for (const ProjectObject& o : project.objects) {
        ExtensionPtr ext = session.openObject(o);
        PublishedObject out;
        out.name = o.name;
        out.left = o.rect.left;
        out.top = o.rect.top;
        out.width = o.rect.Width();
        out.height = o.rect.Height();
        out.html = Substitute(ext->GetHtml(u""), o.name, out.height);
        out.css = Substitute(ext->GetCSS(), o.name, out.height);
        out.script = Substitute(ext->GetDocumentReadyScript(), o.name, out.height);
        out.label = o.label.isEmpty() ? QStringLiteral("Menu") : o.label;
        for (int i = 0; i < breakpoints.size(); ++i)
            page.breakpoints[i].css +=
                Substitute(ext->GetBreakPointCSS(0, breakpoints[i].buttonSize, breakpoints[i].id, 0), o.name,
                           breakpoints[i].buttonSize);
        ext->IncludeResource(resources);
        const QString library = QString::fromStdU16String(ext->GetFontLibrary());
        if (!library.isEmpty() && !seenLibraries.contains(library)) {
            seenLibraries.insert(library);
            libraries << library;
        }
        page.objects.append(out);
    }

    // Check every file the page needs before writing any.
    for (const QnString& r : resources) {
        const QString name = QString::fromStdU16String(r);
        if (name == kJquery) {
            if (!QFileInfo(jquery).isFile())
                throw HostError{
                    QStringLiteral("%1: jQuery is missing (run scripts/lay_out_assets.sh or give --jquery FILE)")
                        .arg(jquery),
                    1};
        } else if (name == kFontAwesomeFont) {
            for (const QString& f : {kFontAwesomeFont, kFontAwesomeCss})
                if (!QFileInfo(session.fontAwesomeFolder() + f).isFile())
                    throw HostError{
                        QStringLiteral("%1: the Font Awesome file is missing").arg(session.fontAwesomeFolder() + f), 1};
        } else {
            throw HostError{
                QStringLiteral("the module asks for the resource \"%1\", which this host does not have").arg(name), 1};
        }
    }

    for (const QnString& r : resources) {
        const QString name = QString::fromStdU16String(r);
        if (name == kJquery) {
            CopySiteFile(jquery, outDir, kJquery, kMaxResourceSize);
            if (!page.policy.isEmpty()) {
                WriteSiteFile(outDir, kJqueryPolicy, PageResource(QStringLiteral("jquery_policy.js")));
                page.scripts << kJqueryPolicy;
            }
            page.scripts << kJquery;
        } else {
            CopySiteFile(session.fontAwesomeFolder() + kFontAwesomeFont, outDir, kFontAwesomeFont,
                         platform::kMaxFontFileSize);
            const QByteArray css = ReadSiteResource(session.fontAwesomeFolder() + kFontAwesomeCss, kMaxResourceSize);
            WriteSiteFile(outDir, kFontAwesomeCss, FontAwesomeStylesheet(css, kFontAwesomeFont));
            page.headLinks << kFontAwesomeCss;
        }
    }

    // Fonts of the font library, published with a face under the library's name, which is
    // the family that the object's stylesheet asks for.
    for (const QString& library : libraries) {
        if (library == QLatin1String("Font Awesome") || library == QLatin1String("FontAwesome"))
            continue;
        if (!IsPlainFileName(library)) {
            Warn(QStringLiteral(
                     "icon library \"%1\" is not a folder name of the font library; its font is not published")
                     .arg(library));
            continue;
        }
        const QString folder = session.fontLibraryFolder() + library;
        const QString file = FirstTrueTypeFile(folder);
        if (file.isEmpty()) {
            Warn(QStringLiteral("%1: no .ttf font file; the icons of \"%2\" will not show").arg(folder, library));
            continue;
        }
        CopySiteFile(folder + '/' + file, outDir, file, platform::kMaxFontFileSize);
        page.fontFaces += "@font-face\r\n{\r\n   font-family: " + CssString(library) + ";\r\n   src: url(" +
                          CssString(file) + ") format(\"truetype\");\r\n}\r\n";
    }

    for (const ProjectObject& o : project.objects)
        session.openObject(o)->CopyFiles((outDir + '/').toStdU16String(), u"");

    // The page's own files last, so that a linked file of the same name never replaces them.
    WriteSiteFile(outDir, kPageStylesheet, PageStylesheet(page).toUtf8());
    WriteSiteFile(outDir, kPageScript, PageScript(page).toUtf8());
    page.scripts << options.extraScripts;
    WriteSiteFile(outDir, QStringLiteral("index.html"), PageText(page).toUtf8());
}
