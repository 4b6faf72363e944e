// A failure at the host's edge: one line for stderr, and the exit code. Every command reports
// its failures by throwing one (host/cli/command_parts.h says how a run reports it); exit code
// 2 is a usage error, shown with the command's usage.
#pragma once

#include <QString>

struct HostError {
    QString message;
    int exitCode = 1;
};
