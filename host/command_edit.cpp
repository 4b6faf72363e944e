// qnhost edit (not available yet).
#include "host/commands.h"

int CommandEdit(const Args&)
{
    throw HostError{QStringLiteral("edit: not available in this build"), 2};
}
