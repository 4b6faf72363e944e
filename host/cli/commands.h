// qnhost's commands. Each returns the exit code and reports failures by throwing HostError.
// Their arguments and options are declared in host/cli/command_table.cpp.
#pragma once

#include <exception>

#include "host/session/host_session.h"

int CommandNew(const Args& args);
int CommandInfo(const Args& args);
int CommandLinks(const Args& args);
int CommandSetLink(const Args& args);
int CommandOutput(const Args& args);
int CommandPublish(const Args& args);
int CommandCheck(const Args& args);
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
int CommandComplete(const Args& args);

// Throws the usage error of the command as the table declares it, for callers in the same
// process that did not go through the command line (host/cli/command_line.cpp).
[[noreturn]] void ThrowUsage(const char* command);

// Text for stdout as UTF-8, exactly as given (line ends kept). A write that fails is kept
// for FinishStandardOutput (host/cli/standard_output.cpp); nothing more is written after it.
void WriteOut(const QString& text);
// The command's exit code, or 1 with the system's reason on stderr when a write to stdout or
// its final flush failed (a full disk, a closed descriptor).
int FinishStandardOutput(int exitCode);
// One line on stderr for an exception no command caught (out of memory); the exit code.
int ReportUnexpected(const std::exception& e);
// A summary or progress line for stdout, left out with --quiet.
void WriteSummary(const Args& args, const QString& text);
// Bytes for stdout (a PNG, a project), checked as WriteOut checks text.
void WriteOutBytes(const QByteArray& bytes);
