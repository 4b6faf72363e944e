// qnhost's commands. Each returns the exit code and reports failures by throwing HostError.
#pragma once

#include "host/host_session.h"

int CommandNew(const Args& args);       // host/command_project.cpp
int CommandInfo(const Args& args);      // host/command_project.cpp
int CommandLinks(const Args& args);     // host/command_project.cpp
int CommandSetLink(const Args& args);   // host/command_project.cpp
int CommandOutput(const Args& args);    // host/command_output.cpp
int CommandPublish(const Args& args);   // host/command_publish.cpp
int CommandPreview(const Args& args);   // host/command_preview.cpp
int CommandEdit(const Args& args);      // host/command_edit.cpp

// Text for stdout as UTF-8, exactly as given (line ends kept).
void WriteOut(const QString& text);
