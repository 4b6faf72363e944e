/*
 * Finds the path of the shared object that holds this code by asking the dynamic loader which file
 * one of its own functions came from, unless a path was set beforehand.
 */
#include "platform/module_path.h"

#include <dlfcn.h>

#include <climits>
#include <cstdlib>
#include <utility>

#include "platform/text.h"

namespace platform {

namespace {
std::u16string g_givenPath;
}

void SetModuleFilePath(std::u16string path) { g_givenPath = std::move(path); }

std::u16string ModuleFilePath()
{
    if (!g_givenPath.empty())
        return g_givenPath;
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&ModuleFilePath), &info) == 0 || !info.dli_fname)
        return {};
    char resolved[PATH_MAX];
    // realpath makes the path absolute and resolves links; if that fails, the loader's own
    // spelling is returned.
    if (realpath(info.dli_fname, resolved))
        return FromSystem(resolved);
    return FromSystem(info.dli_fname);
}

} // namespace platform
