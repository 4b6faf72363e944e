// The per-breakpoint store of the three sizes that vary with the layout.
#include "core/breakpoints.h"

#include "core/text_helpers.h"
#include "platform/text.h"

void LoadBreakpointSizes(MenuSettings& settings, int breakpoint)
{
    const auto it = settings.breakpointData.find(FormatInt(breakpoint));
    if (it == settings.breakpointData.end())
        return;
    int* const sizes[3] = {&settings.itemIconSize, &settings.wheelSize, &settings.buttonIconSize};
    for (int field = 0; field < 3; ++field) {
        const std::u16string value = ExtractField(it->second, field, u'|');
        if (!value.empty())
            *sizes[field] = platform::ToInt(value);
    }
}

void StoreBreakpointSizes(MenuSettings& settings, int breakpoint)
{
    settings.breakpointData[FormatInt(breakpoint)] = FormatInt(settings.itemIconSize) + u"|" +
                                                     FormatInt(settings.wheelSize) + u"|" +
                                                     FormatInt(settings.buttonIconSize);
}
