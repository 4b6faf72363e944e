/*
 * Holds the class list and the format name in function-local statics, which RegisterModule fills.
 */
#include "core/module_registration.h"

namespace {

std::vector<SerializableClass>& Classes()
{
    static std::vector<SerializableClass> classes;
    return classes;
}

std::string& Format()
{
    static std::string format;
    return format;
}

} // namespace

void RegisterModule()
{
    // The format name, set last, doubles as the done flag, so a repeated call adds no duplicate
    // classes.
    if (!Format().empty())
        return;
    Classes().push_back({"CMenuItem", 1});
    Classes().push_back({"CMenuBarItem", 1});
    Format() = kMenuClipboardFormat;
}

const std::vector<SerializableClass>& RegisteredClasses() { return Classes(); }
const std::string& MenuClipboardFormat() { return Format(); }
