// qnhost's commands. Each returns the exit code and reports failures by throwing HostError.
// Their arguments and options are declared in host/cli/command_table.cpp, which reads them
// into the typed arguments each body takes (host/cli/command_args.h).
#pragma once

#include "host/base/standard_output.h"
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
