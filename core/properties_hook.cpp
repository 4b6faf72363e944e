#include "core/properties_hook.h"

#include <dlfcn.h>

#include <string>

#include "platform/module_path.h"
#include "platform/text.h"

namespace {

PropertiesHandler g_handler = nullptr;
bool g_partTried = false;

// The property sheet needs Qt Widgets, which the module does not link, so that a host that only
// publishes never loads them: the sheet is a part beside the module, loaded at the first
// Properties. Without the part (or without a display library to load it with) Properties shows
// nothing, as any failure of the module is quiet.
void LoadEditorPart()
{
    g_partTried = true;
    const std::u16string module = platform::ModuleFilePath();
    const std::size_t slash = module.rfind(u'/');
    if (slash == std::u16string::npos)
        return;
    const std::string part = platform::ToUtf8(module.substr(0, slash + 1) + kEditorPartName);
    // Kept loaded for the life of the process: the sheet's Qt objects and its static ones live there.
    void* handle = ::dlopen(part.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return;
    using Entry = PropertiesHandler (*)(const char16_t* modulePath);
    const auto entry = reinterpret_cast<Entry>(::dlsym(handle, kEditorPartEntry));
    if (entry)
        g_handler = entry(module.c_str());
}

} // namespace

void SetPropertiesHandler(PropertiesHandler handler) { g_handler = handler; }

PropertiesHandler GetPropertiesHandler()
{
    if (!g_handler && !g_partTried)
        LoadEditorPart();
    return g_handler;
}
