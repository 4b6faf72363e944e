// The settings that the Style page edits: those the declaration (core/setting_declarations.h)
// gives to the Style page, as one value with the declared defaults (the page's copy while the
// sheet is open), a visit by name (the page's binder finds each setting's control by it) and a
// copy from any object that has the settings to any other.
#pragma once

#include "core/setting_declarations.h"
#include "quarnel/types.h"

// Each kind's type on the Style page.
#define VELQUOR_STYLE_TYPE_integer int
#define VELQUOR_STYLE_TYPE_colour COLORREF
#define VELQUOR_STYLE_TYPE_string QnString

struct StyleSettings {
#define VELQUOR_STYLE_MEMBER(member, kind, value, range, page, stored)                                                 \
    VELQUOR_IF_##page(VELQUOR_STYLE_TYPE_##kind member = value;)
    VELQUOR_SETTINGS(VELQUOR_STYLE_MEMBER)
#undef VELQUOR_STYLE_MEMBER
};

// The member names of the Style page's settings, in declaration order.
inline constexpr const char* kStyleSettingNames[] = {
#define VELQUOR_STYLE_NAME(member, kind, value, range, page, stored) VELQUOR_IF_##page(#member, )
    VELQUOR_SETTINGS(VELQUOR_STYLE_NAME)
#undef VELQUOR_STYLE_NAME
};

// Calls visit(name, settings.member) for each setting of the Style page, in declaration order;
// name is the member's name, which is also the setting's name in the record and the menu JSON.
template <typename Settings, typename Visit> void VisitStyleSettings(Settings& settings, Visit&& visit)
{
#define VELQUOR_VISIT_STYLE(member, kind, value, range, page, stored)                                                  \
    VELQUOR_IF_##page(visit(#member, settings.member);)
    VELQUOR_SETTINGS(VELQUOR_VISIT_STYLE)
#undef VELQUOR_VISIT_STYLE
}

// Copies every Style setting from one object to the other.
template <typename From, typename To> void CopyStyleSettings(const From& from, To& to)
{
#define VELQUOR_COPY_STYLE(member, kind, value, range, page, stored) VELQUOR_IF_##page(to.member = from.member;)
    VELQUOR_SETTINGS(VELQUOR_COPY_STYLE)
#undef VELQUOR_COPY_STYLE
}
