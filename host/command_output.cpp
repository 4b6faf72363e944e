// qnhost output (not available yet).
#include "host/commands.h"

int CommandOutput(const Args&)
{
    throw HostError{QStringLiteral("output: not available in this build"), 2};
}
