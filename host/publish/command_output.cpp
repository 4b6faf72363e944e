// qnhost output: prints one kind of page output of an object, exactly as the module returns it.
#include <cstdio>

#include "host/cli/commands.h"

// The module's answer is gathered in one string and written once after the switch, so standard
// output holds just that text and the note about an empty answer goes to stderr. An empty answer
// still returns 0.
int CommandOutput(const OutputArgs& args)
{
    // Tested before the project is loaded; the breakpointCss case below dereferences both
    // optionals without asking again.
    if (args.what == OutputKind::breakpointCss && (!args.breakpoint || !args.height))
        throw HostError{QStringLiteral("output: --what breakpoint-css needs --breakpoint N and --height PX"), 2};

    HostSession session(args);
    session.loadProject(args.project);
    const ProjectObject& object = session.selectObject(args.object);
    ExtensionPtr ext = session.openObject(object);
    if (args.loadBreakpoint)
        ext->LoadBreakpointData(*args.loadBreakpoint, 0);

    QnString text;
    switch (args.what) {
    case OutputKind::html:
        text = ext->GetHtml(u"");
        break;
    case OutputKind::css:
        text = ext->GetCSS();
        break;
    case OutputKind::script:
        text = ext->GetDocumentReadyScript();
        break;
    case OutputKind::resources: {
        QnStringArray resources;
        ext->IncludeResource(resources);
        // Each name ends its own line, the last one too: a.js and b.ttf give "a.js\nb.ttf\n".
        for (const QnString& name : resources)
            text += name + u"\n";
        break;
    }
    case OutputKind::library:
        text = ext->GetFontLibrary();
        break;
    case OutputKind::breakpointCss:
        text = ext->GetBreakPointCSS(0, *args.height, *args.breakpoint, 0);
        // Empty is the module's answer for a breakpoint without sizes of its own; say so.
        if (text.empty())
            std::fprintf(stderr,
                         "qnhost: output: object %s holds no sizes for breakpoint %d (the default sizes are "
                         "breakpoint -1)\n",
                         object.name.toUtf8().constData(), *args.breakpoint);
        break;
    }
    // The placeholders $ID$ and $HEIGHT$, which publishing fills in, are left in the text.
    WriteOut(QString::fromStdU16String(text));
    return 0;
}
