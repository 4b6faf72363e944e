// The options every command takes, which the session reads: the module to load and the font
// folders to hand it. Each command's own arguments extend these (host/cli/command_args.h).
#pragma once

#include <QString>

struct SessionArgs {
    QString module;      // --module; empty: QNHOST_MODULE, else the module found relative to qnhost
    QString fontLibrary; // --font-library; empty: QNHOST_FONT_LIBRARY, else the XDG default
    QString fontAwesome; // --fontawesome; empty: share/velquor/fontawesome, found relative to qnhost
};
