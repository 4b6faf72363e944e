// qnhost preview (not available yet).
#include "host/commands.h"

int CommandPreview(const Args&)
{
    throw HostError{QStringLiteral("preview: not available in this build"), 2};
}
