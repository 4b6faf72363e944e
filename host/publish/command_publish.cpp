// qnhost publish: writes a site that works in a browser, with every object of the project on
// one page and the files the objects need beside it. The page is a keyboard and screen-reader
// friendly document; --plain leaves out that layer and gives the menus as the module makes them.
#include <QFile>
#include <QFileInfo>

#include "host/cli/commands.h"
#include "host/publish/publish_site.h"
#include "platform/std_streams.h"

int CommandPublish(const PublishArgs& args)
{
    if (args.out == QLatin1String("-"))
        throw HostError{QStringLiteral("publish: --out names the folder the site is written into; a site of "
                                       "several files cannot go to standard output"),
                        2};
    HostSession session(args);
    session.loadProject(args.project);
    const QString outDir = QFileInfo(args.out).absoluteFilePath();
    SiteOptions options;
    if (platform::MeansStandardInput(QFile::encodeName(args.jquery).toStdString()))
        throw HostError{QStringLiteral("publish: --jquery names a file, which is published under its own name; "
                                       "standard input has none"),
                        2};
    options.jquery = args.jquery;
    options.plain = args.plain;
    options.fullFonts = args.fullFonts;
    options.keepGoing = args.keepGoing;
    PublishSite(session, outDir, options);
    if (!args.quiet)
        WriteOut(outDir + QStringLiteral("/index.html\n"));
    return 0;
}
