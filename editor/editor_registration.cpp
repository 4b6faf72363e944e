// Installs the property sheet as the handler of Properties when the module is loaded.
#include "core/properties_hook.h"
#include "editor/show_properties.h"

namespace {

const bool g_registered = (SetPropertiesHandler(&ShowProperties), true);

} // namespace
