// qnhost output: prints one kind of page output of an object, exactly as the module returns it.
#include <cstdio>

#include "host/cli/commands.h"

int CommandOutput(const Args& args)
{
    if (args.positional.size() != 1 || !args.has("what"))
        ThrowUsage("output");
    const QString what = args.value("what");
    static const QStringList kinds = {"html", "css", "script", "resources", "library", "breakpoint-css"};
    if (!kinds.contains(what))
        throw HostError{QStringLiteral("output: unknown --what \"%1\" (one of %2)").arg(what, kinds.join(", ")), 2};
    if (what == "breakpoint-css" && (!args.has("breakpoint") || !args.has("height")))
        throw HostError{QStringLiteral("output: --what breakpoint-css needs --breakpoint N and --height PX"), 2};
    const int breakpoint = args.intValue("breakpoint", 0);
    const int height = args.intValue("height", 0);
    const int loadBreakpoint = args.intValue("load-breakpoint", 0);

    HostSession session(args);
    session.loadProject(args.positional.front());
    ExtensionPtr ext = session.openObject(session.selectObject(args));
    if (args.has("load-breakpoint"))
        ext->LoadBreakpointData(loadBreakpoint, 0);

    QnString text;
    if (what == "html") {
        text = ext->GetHtml(u"");
    } else if (what == "css") {
        text = ext->GetCSS();
    } else if (what == "script") {
        text = ext->GetDocumentReadyScript();
    } else if (what == "resources") {
        QnStringArray resources;
        ext->IncludeResource(resources);
        for (const QnString& name : resources)
            text += name + u"\n";
    } else if (what == "library") {
        text = ext->GetFontLibrary();
    } else {
        text = ext->GetBreakPointCSS(0, height, breakpoint, 0);
        // Empty is the module's answer for a breakpoint without sizes of its own; say so.
        if (text.empty())
            std::fprintf(stderr,
                         "qnhost: output: object %s holds no sizes for breakpoint %d (the default sizes are "
                         "breakpoint -1)\n",
                         session.selectObject(args).name.toUtf8().constData(), breakpoint);
    }
    WriteOut(QString::fromStdU16String(text));
    return 0;
}
