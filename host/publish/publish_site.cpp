#include "host/publish/publish_site.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "host/base/install_layout.h"
#include "host/base/object_checks.h"
#include "host/publish/linked_files.h"
#include "host/publish/published_page.h"
#include "host/publish/site_files.h"
#include "host/publish/site_fonts.h"
#include "host/session/host_session.h"
#include "platform/file_search.h"

namespace {

// The name the module gives jQuery in its resource list; the page gets qnhost's own jQuery.
const QString kModuleJquery = QStringLiteral("jquery-1.12.4.min.js");
const QString kJquery = QStringLiteral("jquery-3.7.1.min.js");
const QString kJqueryLicence = QStringLiteral("LICENSE.txt"); // beside it in the assets
const QString kJqueryLicenceOut = QStringLiteral("jquery.LICENSE.txt");
const QString kFontAwesomeFont = QStringLiteral("fontawesome-webfont.ttf");
const QString kFontAwesomeCss = QStringLiteral("font-awesome.min.css");
const QString kFontAwesomeFamily = QStringLiteral("FontAwesome");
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

bool IsFontAwesomeLibrary(const QString& library)
{
    return library == QLatin1String("Font Awesome") || library == QLatin1String("FontAwesome");
}

// The names of the page's own files, which nothing published beside them may take.
const QStringList& PageFileNames()
{
    static const QStringList names{QStringLiteral("index.html"), PageScriptName()};
    return names;
}

QString LinkedFileCount(int n)
{
    return n == 1 ? QStringLiteral("1 linked file") : QStringLiteral("%1 linked files").arg(n);
}

// What the project and the module give the site, read before anything is checked or written.
struct SiteContent {
    PublishedPage page;
    QnStringArray resources;                            // the module's, as it names them
    QStringList libraries;                              // icon libraries, in the order of first use
    QHash<QString, std::vector<char32_t>> libraryCodes; // the code points each library shows, for cut fonts
    QSet<QString> fontAwesomeClasses;                   // the classes of Font Awesome markup
    QList<LinkedFile> linkedFiles;
};

SiteContent CollectSite(HostSession& session, const SiteOptions& options)
{
    const Project& project = session.project();
    // Narrower breakpoints come later, so that their rules win where several apply.
    QVector<ProjectBreakpoint> breakpoints = project.breakpoints;
    std::stable_sort(breakpoints.begin(), breakpoints.end(),
                     [](const ProjectBreakpoint& a, const ProjectBreakpoint& b) { return a.maxWidth > b.maxWidth; });

    SiteContent site;
    PublishedPage& page = site.page;
    page.layer = !options.plain;
    if (!project.language.isEmpty())
        page.language = project.language;
    page.title = !project.title.isEmpty()                      ? project.title
                 : session.projectPath() == QLatin1String("-") ? QStringLiteral("Menu")
                                                               : QFileInfo(session.projectPath()).completeBaseName();
    for (const ProjectBreakpoint& b : breakpoints)
        page.breakpoints.append(PublishedBreakpoint{b.maxWidth, QString(), b.buttonSize});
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
        if (const int link = LinkHoldingNul(*ext); link >= 0)
            throw HostError{NulLinkMessage(session.projectPath(), o.name, link), 1};
        ext->IncludeResource(site.resources);
        site.linkedFiles += LinkedFilesOf(*ext, o.name, project.publishFolders);
        const QString library = QString::fromStdU16String(ext->GetFontLibrary());
        if (!library.isEmpty()) {
            if (!site.libraryCodes.contains(library))
                site.libraries << library;
            // A library's icons are the `content` of the object's own rules; Font Awesome's
            // come from its stylesheet by the classes of the markup.
            std::vector<char32_t>& codes = site.libraryCodes[library];
            if (IsFontAwesomeLibrary(library)) {
                site.fontAwesomeClasses.unite(MarkupClasses(out.html));
            } else if (!options.fullFonts) {
                // Whole fonts are copied as they are: only a cut font needs the codes.
                const std::vector<char32_t> used = ContentCodes(out.css);
                codes.insert(codes.end(), used.begin(), used.end());
            }
        }
        page.objects.append(out);
    }
    return site;
}

// What the checks found can be published: the jQuery file with its name beside the page, and
// the linked files to copy.
struct SitePlan {
    QString jquery;
    QString jqueryName;
    QList<LinkedFile> copied;
};

// Checks every name and every file the page needs before anything is written. Each linked
// file that cannot be published is a warning; without --keep-going publishing then fails.
SitePlan CheckPublishable(HostSession& session, const SiteContent& site, const SiteOptions& options)
{
    SitePlan plan;
    plan.jquery = options.jquery.isEmpty() ? DefaultAssetDir() + QStringLiteral("/jquery/") + kJquery : options.jquery;
    // A jQuery of the user's is published under its own name.
    plan.jqueryName = QFileInfo(plan.jquery).fileName();
    if (!IsPlainFileName(plan.jqueryName) || PageFileNames().contains(plan.jqueryName) ||
        plan.jqueryName == kJqueryLicenceOut)
        throw HostError{
            QStringLiteral("%1: jQuery cannot be published under the name \"%2\"").arg(plan.jquery, plan.jqueryName),
            1};

    for (const ProjectObject& o : session.project().objects)
        if (!IsElementName(o.name))
            throw HostError{QStringLiteral("%1: object name \"%2\" cannot be an element id (letters, digits, "
                                           "'-' and '_', starting with a letter)")
                                .arg(session.projectPath(), o.name),
                            1};

    for (const QnString& r : site.resources) {
        const QString name = QString::fromStdU16String(r);
        if (name == kModuleJquery) {
            if (!QFileInfo(plan.jquery).isFile())
                throw HostError{
                    QStringLiteral("%1: jQuery is missing (run scripts/lay_out_assets.sh or give --jquery FILE)")
                        .arg(plan.jquery),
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

    // The page's files of fixed names: a linked file of such a name (or a publish folder of it)
    // would replace the page's script or stylesheet, so it is not published.
    QSet<QString> pageFiles(PageFileNames().begin(), PageFileNames().end());
    for (const QnString& r : site.resources) {
        if (QString::fromStdU16String(r) == kModuleJquery)
            pageFiles << plan.jqueryName << kJqueryLicenceOut;
        else if (options.fullFonts)
            pageFiles << kFontAwesomeFont << kFontAwesomeCss;
    }
    int unpublished = 0;
    for (const LinkedFile& f : site.linkedFiles) {
        const QString problem = LinkedFileProblem(f, pageFiles);
        if (problem.isEmpty()) {
            plan.copied << f;
            continue;
        }
        Warn(LinkedFileWarning(f, problem));
        ++unpublished;
    }
    if (unpublished > 0 && !options.keepGoing)
        throw HostError{QStringLiteral("%1: %2 not published; nothing was written (--keep-going publishes the site "
                                       "without them)")
                            .arg(session.projectPath(), LinkedFileCount(unpublished)),
                        1};
    return plan;
}

// Writes the site: the linked files first, so that the page's own files, written after them,
// always win; the page's fonts take names that no linked file has. An object without file
// links copies nothing, and is not opened again for it.
void WriteSite(HostSession& session, SiteContent& site, const SitePlan& plan, const QString& outDir,
               const SiteOptions& options)
{
    if (!QDir().mkpath(outDir) || !QFileInfo(outDir).isDir())
        throw HostError{QStringLiteral("%1: cannot create the folder").arg(outDir), 1};
    if (!QFileInfo(outDir).isWritable())
        throw HostError{QStringLiteral("%1: the folder is not writable").arg(outDir), 1};

    PublishedPage& page = site.page;
    QSet<QString> copying;
    for (const LinkedFile& f : site.linkedFiles)
        copying << f.object;
    for (const ProjectObject& o : session.project().objects)
        if (copying.contains(o.name))
            session.openObject(o)->CopyFiles((outDir + '/').toStdU16String(), u"");
    QSet<QString> takenNames(PageFileNames().begin(), PageFileNames().end());
    for (const LinkedFile& f : plan.copied)
        takenNames << f.relative.section('/', 0, 0);

    const QString jqueryFolder = DefaultAssetDir() + QStringLiteral("/jquery/");
    for (const QnString& r : site.resources) {
        const QString name = QString::fromStdU16String(r);
        if (name == kModuleJquery) {
            CopySiteFile(plan.jquery, outDir, plan.jqueryName, kMaxResourceSize);
            takenNames << plan.jqueryName;
            // The licence travels with the jQuery qnhost ships.
            if (options.jquery.isEmpty() && QFileInfo(jqueryFolder + kJqueryLicence).isFile()) {
                CopySiteFile(jqueryFolder + kJqueryLicence, outDir, kJqueryLicenceOut, kMaxResourceSize);
                takenNames << kJqueryLicenceOut;
            }
            page.scripts << plan.jqueryName;
        } else if (options.fullFonts) {
            CopySiteFile(session.fontAwesomeFolder() + kFontAwesomeFont, outDir, kFontAwesomeFont,
                         platform::kMaxFontFileSize);
            const QByteArray css = ReadSiteResource(session.fontAwesomeFolder() + kFontAwesomeCss, kMaxResourceSize);
            WriteSiteFile(outDir, kFontAwesomeCss, FontAwesomeStylesheet(css, kFontAwesomeFont));
            takenNames << kFontAwesomeFont << kFontAwesomeCss;
            page.headLinks << kFontAwesomeCss;
        } else {
            // Only the rules of the classes the menus use, in the page's stylesheet, and only
            // the glyphs those rules show.
            const QString css =
                QString::fromUtf8(ReadSiteResource(session.fontAwesomeFolder() + kFontAwesomeCss, kMaxResourceSize));
            const QString rules = RulesForClasses(css, site.fontAwesomeClasses);
            const PageIconFont font{session.fontAwesomeFolder() + kFontAwesomeFont, kFontAwesomeFamily,
                                    ContentCodes(rules)};
            PageFontFace face = PublishIconFont(font, outDir, false, takenNames);
            face.rules = rules;
            page.fontFaces << face;
        }
    }

    // Fonts of the font library, published with a face under the library's name, which is
    // the family that the object's stylesheet asks for.
    for (const QString& library : site.libraries) {
        if (IsFontAwesomeLibrary(library))
            continue;
        if (!IsPlainFileName(library)) {
            Warn(QStringLiteral(
                     "icon library \"%1\" is not a folder name of the font library; its font is not published")
                     .arg(library));
            continue;
        }
        const QString folder = session.fontLibraries().folderOf(library);
        if (folder.isEmpty()) {
            Warn(QStringLiteral("icon library \"%1\" is in neither font library (%2); its icons will not show")
                     .arg(library, session.fontLibraries().folders().join(QStringLiteral(", "))));
            continue;
        }
        const QString file = FirstTrueTypeFile(folder);
        if (file.isEmpty()) {
            Warn(QStringLiteral("%1: no .ttf font file; the icons of \"%2\" will not show").arg(folder, library));
            continue;
        }
        const PageIconFont font{folder + '/' + file, library, site.libraryCodes.value(library)};
        if (!options.fullFonts && font.codes.empty())
            continue; // no icon of the page is drawn in it
        page.fontFaces << PublishIconFont(font, outDir, options.fullFonts, takenNames);
    }

    WriteSiteFile(outDir, PageScriptName(), PageScript(page).toUtf8());
    page.scripts << options.extraScripts;
    WriteSiteFile(outDir, QStringLiteral("index.html"), PageText(page).toUtf8());

    // The module reports no copy that failed (a full disk, a folder it could not make).
    int failed = 0;
    for (const LinkedFile& f : plan.copied) {
        const QString problem = CopiedFileProblem(f, outDir);
        if (!problem.isEmpty()) {
            Warn(LinkedFileWarning(f, problem));
            ++failed;
        }
    }
    if (failed > 0 && !options.keepGoing)
        throw HostError{QStringLiteral("%1: %2 not published; the site was written without them")
                            .arg(outDir, LinkedFileCount(failed)),
                        1};
}

} // namespace

void PublishSite(HostSession& session, const QString& outDir, const SiteOptions& options)
{
    SiteContent site = CollectSite(session, options);
    const SitePlan plan = CheckPublishable(session, site, options);
    WriteSite(session, site, plan, outDir, options);
}
