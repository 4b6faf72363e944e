// qnhost's commands. Each returns the exit code and reports failures by throwing HostError.
// Their arguments and options are declared in host/command_table.cpp.
#pragma once

#include "host/host_session.h"

int CommandNew(const Args& args);
int CommandInfo(const Args& args);
int CommandLinks(const Args& args);
int CommandSetLink(const Args& args);
int CommandOutput(const Args& args);
int CommandPublish(const Args& args);
int CommandPreview(const Args& args);
int CommandEdit(const Args& args);
int CommandExport(const Args& args);
int CommandImport(const Args& args);
int CommandFontAdd(const Args& args);
int CommandFontList(const Args& args);
int CommandFontRemove(const Args& args);
int CommandServe(const Args& args);
int CommandHelp(const Args& args);
int CommandBashCompletion(const Args& args);
int CommandManPage(const Args& args);

// Throws the usage error of the command as the table declares it, for callers in the same
// process that did not go through the command line (host/command_line.cpp).
[[noreturn]] void ThrowUsage(const char* command);

// Text for stdout as UTF-8, exactly as given (line ends kept).
void WriteOut(const QString& text);
