// The per-breakpoint store of the three sizes that vary with the layout.
#include "core/quarnel_extension.h"
#include "core/text_helpers.h"
#include "platform/text.h"

void CQuarnelExtension::LoadBreakpointData(int breakpoint, int)
{
    currentBreakpoint = breakpoint;
    // A breakpoint without an entry leaves the three sizes alone, yet it is already current, so
    // the next StoreBreakpointData files them under it.
    const auto it = breakpointData.find(FormatInt(breakpoint));
    if (it == breakpointData.end())
        return;
    // The order matches StoreBreakpointData: from "40||24", itemIconSize becomes 40, wheelSize
    // stays as it was, and buttonIconSize becomes 24.
    int* const sizes[3] = {&itemIconSize, &wheelSize, &buttonIconSize};
    for (int field = 0; field < 3; ++field) {
        const std::u16string value = ExtractField(it->second, field, u'|');
        if (!value.empty())
            *sizes[field] = platform::ToInt(value);
    }
}

void CQuarnelExtension::StoreBreakpointData()
{
    breakpointData[FormatInt(currentBreakpoint)] =
        FormatInt(itemIconSize) + u"|" + FormatInt(wheelSize) + u"|" + FormatInt(buttonIconSize);
}
