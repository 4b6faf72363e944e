/*
 * Finds the file this code was loaded from by asking the dynamic loader about an address inside
 * it.
 */
#include "platform/module_path.h"

#include <dlfcn.h>

#include <climits>
#include <cstdlib>

#include "platform/text.h"

namespace platform {

std::u16string ModuleFilePath()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&ModuleFilePath), &info) == 0 || !info.dli_fname)
        return {};
    char resolved[PATH_MAX];
    // Resolves links; if that fails, the loader's own spelling serves.
    if (realpath(info.dli_fname, resolved))
        return FromSystem(resolved);
    return FromSystem(info.dli_fname);
}

} // namespace platform
