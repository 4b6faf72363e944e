// The per-breakpoint store of the three sizes that vary with the layout.
#include "core/breakpoints.h"

#include <iterator>

#include "core/setting_declarations.h"
#include "core/text_helpers.h"
#include "platform/text.h"

void LoadBreakpointSizes(MenuSettings& settings, int breakpoint)
{
    const auto it = settings.breakpointData.find(FormatInt(breakpoint));
    if (it == settings.breakpointData.end())
        return;
#define VELQUOR_SIZE_OF(member) &settings.member,
    int* const sizes[] = {VELQUOR_BREAKPOINT_SIZES(VELQUOR_SIZE_OF)};
#undef VELQUOR_SIZE_OF
    for (int field = 0; field < static_cast<int>(std::size(sizes)); ++field) {
        const std::u16string value = ExtractField(it->second, field, u'|');
        if (!value.empty())
            *sizes[field] = platform::ToInt(value);
    }
}

void StoreBreakpointSizes(MenuSettings& settings, int breakpoint)
{
    std::u16string sizes;
#define VELQUOR_JOIN_SIZE(member) sizes += (sizes.empty() ? u"" : u"|") + FormatInt(settings.member);
    VELQUOR_BREAKPOINT_SIZES(VELQUOR_JOIN_SIZE)
#undef VELQUOR_JOIN_SIZE
    settings.breakpointData[FormatInt(breakpoint)] = sizes;
}
