// The editor part: the property sheet with its own copy of the core, loaded by the module at the
// first Properties call (core/properties_hook.h), so that the module itself links no Qt.
#include "core/module_registration.h"
#include "core/properties_hook.h"
#include "editor/show_properties.h"
#include "platform/module_path.h"
#include "quarnel/extension.h"

extern "C" QUARNEL_EXPORT PropertiesHandler VelquorEditorPart(const char16_t* modulePath)
{
    // The manual and the clipboard format are the module's.
    platform::SetModuleFilePath(modulePath ? modulePath : u"");
    RegisterModule();
    return &ShowProperties;
}
