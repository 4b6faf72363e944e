// The module's exported functions and its load-time registration.
#include <algorithm>
#include <cstdlib>
#include <new>

#include "core/module_registration.h"
#include "core/quarnel_extension.h"
#include "core/toolbar_bitmap.h"

namespace {

// Copies text (without its terminator) into the buffer, cut to fit with a terminator; returns
// the smaller of the text's length and the capacity.
template <int N> int CopyText(const char16_t (&text)[N], char16_t* buffer, int capacity)
{
    constexpr int length = N - 1;
    if (buffer && capacity >= 1) {
        const int n = std::min(length, capacity - 1);
        std::copy(text, text + n, buffer);
        buffer[n] = u'\0';
    }
    return std::min(length, std::max(capacity, 0));
}

// Registration when the shared object is loaded, once per process.
const bool g_registered = (RegisterModule(), true);

} // namespace

extern "C" {

QUARNEL_EXPORT IQuarnelExtension* CreateExtensionObject(void)
{
    (void)g_registered;
    return new (std::nothrow) CQuarnelExtension();
}

QUARNEL_EXPORT void DeleteExtensionObject(IQuarnelExtension* object) { delete object; }

QUARNEL_EXPORT int GetToolbarText(char16_t* buffer, int capacity)
{
    static constexpr char16_t kText[] = u"Velquor";
    return CopyText(kText, buffer, capacity);
}

QUARNEL_EXPORT int GetDescription(char16_t* buffer, int capacity)
{
    static constexpr char16_t kText[] = u"An animated menu with icons.";
    return CopyText(kText, buffer, capacity);
}

QUARNEL_EXPORT QnBitmap* GetToolbarBitmap(void) { return MakeToolbarBitmap(); }

} // extern "C"
