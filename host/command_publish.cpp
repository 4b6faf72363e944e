// qnhost publish (not available yet).
#include "host/commands.h"

int CommandPublish(const Args&)
{
    throw HostError{QStringLiteral("publish: not available in this build"), 2};
}
