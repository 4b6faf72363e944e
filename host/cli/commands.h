// qnhost's commands. Each returns the exit code and reports failures by throwing HostError.
// Their arguments and options are declared in host/cli/command_table.cpp, which reads them
// into the typed arguments each body takes (host/cli/command_args.h).
#pragma once

#include <exception>

#include "host/cli/command_args.h"
#include "host/session/host_session.h"

int CommandNew(const NewArgs& args);
int CommandInfo(const InfoArgs& args);
int CommandLinks(const LinksArgs& args);
int CommandSetLink(const SetLinkArgs& args);
int CommandOutput(const OutputArgs& args);
int CommandPublish(const PublishArgs& args);
int CommandCheck(const CheckArgs& args);
int CommandPreview(const PreviewArgs& args);
int CommandEdit(const EditArgs& args);
int CommandExport(const ExportArgs& args);
int CommandImport(const ImportArgs& args);
int CommandFontAdd(const FontAddArgs& args);
int CommandFontList(const FontListArgs& args);
int CommandFontRemove(const FontRemoveArgs& args);
int CommandServe(const ServeArgs& args);
int CommandHelp(const HelpArgs& args);
int CommandBashCompletion(const DocumentArgs& args);
int CommandManPage(const DocumentArgs& args);
int CommandComplete(const CompleteArgs& args);

// Text for stdout as UTF-8, exactly as given (line ends kept). A write that fails is kept
// for FinishStandardOutput (host/cli/standard_output.cpp); nothing more is written after it.
void WriteOut(const QString& text);
// The command's exit code, or 1 with the system's reason on stderr when a write to stdout or
// its final flush failed (a full disk, a closed descriptor).
int FinishStandardOutput(int exitCode);
// One line on stderr for an exception no command caught (out of memory); the exit code.
int ReportUnexpected(const std::exception& e);
// A summary or progress line for stdout, left out with --quiet.
void WriteSummary(bool quiet, const QString& text);
// Bytes for stdout (a PNG, a project), checked as WriteOut checks text.
void WriteOutBytes(const QByteArray& bytes);
