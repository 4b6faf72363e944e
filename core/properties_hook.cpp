/*
 * Holds one process-wide handler pointer, null until set and replaced by each later set.
 */
#include "core/properties_hook.h"

namespace {
PropertiesHandler g_handler = nullptr;
}

void SetPropertiesHandler(PropertiesHandler handler) { g_handler = handler; }
PropertiesHandler GetPropertiesHandler() { return g_handler; }
