/*
 * Holds one process-wide clipboard pointer, replaced and returned without taking ownership.
 */
#include "platform/clipboard.h"

namespace platform {

namespace {
IClipboard* g_clipboard = nullptr;
}

IClipboard* GetClipboard() { return g_clipboard; }
void SetClipboard(IClipboard* clipboard) { g_clipboard = clipboard; }

} // namespace platform
