// What each command's command line holds, in typed fields. The parser writes every argument
// and option into the field that the command table names for it (host/cli/command_table.cpp),
// having checked what the table declares (required, a value, an integer, one of the choices),
// so a command's body reads fields and never an option's name. A field's initial value is what
// the command does when the option is not given; an empty text is an option not given (the
// parser refuses an empty value but for free text, which is a std::optional where it may be
// empty).
#pragma once

#include <QString>
#include <optional>

#include "host/base/session_args.h"

struct NewArgs : SessionArgs {
    QString project;
    bool force = false;
    bool quiet = false;
};

struct InfoArgs : SessionArgs {
    QString project;
    bool json = false;
};

struct LinksArgs : SessionArgs {
    QString project;
    QString object; // empty: the links of every object
    bool json = false;
};

struct SetLinkArgs : SessionArgs {
    QString project;
    QString link; // the link number as given; the command says when it is none
    QString url;
    QString object; // empty: the first
    bool quiet = false;
};

// The kinds of output, in the order of --what's choices in the table.
enum class OutputKind { html, css, script, resources, library, breakpointCss };

struct OutputArgs : SessionArgs {
    QString project;
    QString object;
    OutputKind what = OutputKind::html;
    std::optional<int> breakpoint;
    std::optional<int> height;
    std::optional<int> loadBreakpoint;
};

struct PublishArgs : SessionArgs {
    QString project;
    QString out;
    QString jquery; // empty: the jQuery under the assets
    bool fullFonts = false;
    bool plain = false;
    bool keepGoing = false;
    bool quiet = false;
};

struct CheckArgs : SessionArgs {
    QString project;
    bool json = false;
};

struct PreviewArgs : SessionArgs {
    QString project;
    QString out;
    QString object;
    std::optional<int> width; // by default the object's
    std::optional<int> height;
    int dpi = 96;
    bool quiet = false;
};

struct EditArgs : SessionArgs {
    QString project;
    QString object;
    bool quiet = false;
};

struct ExportArgs : SessionArgs {
    QString project;
    QString object;
    QString out = QStringLiteral("-");
    bool quiet = false;
};

struct ImportArgs : SessionArgs {
    QString project;
    QString file;
    QString object;
    std::optional<QString> create;
    bool quiet = false;
};

struct FontAddArgs : SessionArgs {
    QString font;
    QString css;
    QString map;
    std::optional<QString> prefix; // by default that of the stylesheet's first icon rule
    QString name;                  // empty: the font's family name
    bool force = false;
    bool quiet = false;
};

struct FontListArgs : SessionArgs {
    bool json = false;
};

struct FontRemoveArgs : SessionArgs {
    QString name;
    bool quiet = false;
};

struct ServeArgs : SessionArgs {
    QString project;
    std::optional<int> port; // by default 8420 or the next free one
    bool open = false;
    bool quiet = false;
};

struct HelpArgs : SessionArgs {
    std::optional<QString> command;
    std::optional<QString> subcommand;
};

// __bash-completion and __man.
struct DocumentArgs : SessionArgs {
    QString file;
};

struct CompleteArgs : SessionArgs {
    QString what;
    QString project;
};
