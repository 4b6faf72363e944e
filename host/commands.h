// qnhost's commands. Each returns the exit code and reports failures by throwing HostError.
// Their arguments and options are declared in host/command_table.cpp.
#pragma once

#include "host/host_session.h"

int CommandNew(const Args& args);            // host/command_project.cpp
int CommandInfo(const Args& args);           // host/command_project.cpp
int CommandLinks(const Args& args);          // host/command_project.cpp
int CommandSetLink(const Args& args);        // host/command_project.cpp
int CommandOutput(const Args& args);         // host/command_output.cpp
int CommandPublish(const Args& args);        // host/command_publish.cpp
int CommandPreview(const Args& args);        // host/command_preview.cpp
int CommandEdit(const Args& args);           // host/command_edit.cpp
int CommandExport(const Args& args);         // host/command_menu_json.cpp
int CommandImport(const Args& args);         // host/command_menu_json.cpp
int CommandFontAdd(const Args& args);        // host/command_font.cpp
int CommandFontList(const Args& args);       // host/command_font.cpp
int CommandFontRemove(const Args& args);     // host/command_font.cpp
int CommandServe(const Args& args);          // host/command_serve.cpp
int CommandHelp(const Args& args);           // host/command_line.cpp
int CommandBashCompletion(const Args& args); // host/command_docs.cpp
int CommandManPage(const Args& args);        // host/command_docs.cpp

// Throws the usage error of the command as the table declares it, for callers in the same
// process that did not go through the command line (host/command_line.cpp).
[[noreturn]] void ThrowUsage(const char* command);

// Text for stdout as UTF-8, exactly as given (line ends kept).
void WriteOut(const QString& text);
