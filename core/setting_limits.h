// What a published menu can honour for the settings a designer types: each number setting's
// range (core/setting_declarations.h) and the forms of the z-index. The Style page and qnhost's
// import both check against them; the stylesheet writes no z-index that is not one of the forms.
#pragma once

#include <cstddef>
#include <string_view>

#include "core/setting_declarations.h"

struct SettingRange {
    const char* name; // the setting's member name, as the record and the menu JSON name it
    int low;
    int high;
};

// Each number setting's range, from the declaration (the reasons are given there).
#define VELQUOR_RANGE_ENTRY(member, kind, value, range, page, stored)                                                  \
    VELQUOR_CAT(VELQUOR_IF_, VELQUOR_HAS_##range)({#member, VELQUOR_LOW_##range, VELQUOR_HIGH_##range}, )
inline constexpr SettingRange kSettingRanges[] = {VELQUOR_SETTINGS(VELQUOR_RANGE_ENTRY)};
#undef VELQUOR_RANGE_ENTRY

// The range of the named setting; null for a setting without one.
constexpr const SettingRange* FindSettingRange(std::string_view name)
{
    for (const SettingRange& range : kSettingRanges)
        if (name == range.name)
            return &range;
    return nullptr;
}

constexpr const SettingRange& SettingRangeOf(std::string_view name)
{
    // Only names of the list above are asked for; an unknown name is a compile-time error where
    // the call is a constant expression.
    return *FindSettingRange(name);
}

// The z-index forms that reach the stylesheet: empty (no rule), "auto" in any case, or a whole
// number with an optional sign. Anything else could close the rule and restyle the page.
constexpr bool IsZIndexValue(std::u16string_view text)
{
    if (text.empty())
        return true;
    if (text.size() == 4) {
        constexpr std::u16string_view kAuto = u"auto";
        bool isAuto = true;
        for (std::size_t i = 0; i < kAuto.size(); ++i)
            isAuto = isAuto && (text[i] == kAuto[i] || text[i] == kAuto[i] - u'a' + u'A');
        if (isAuto)
            return true;
    }
    std::size_t i = text[0] == u'+' || text[0] == u'-' ? 1 : 0;
    if (i == text.size())
        return false;
    for (; i < text.size(); ++i)
        if (text[i] < u'0' || text[i] > u'9')
            return false;
    return true;
}

// A text setting that takes only some texts: the check, and the texts it takes as a message
// asks for them. Only the z-index has one.
struct SettingTextForm {
    const char* name; // the setting's member name
    bool (*accepts)(std::u16string_view text);
    const char* described;
    const char* pattern; // the same texts as a regular expression (the menu JSON's schema)
};

inline constexpr SettingTextForm kSettingTextForms[] = {
    {"zIndex", IsZIndexValue, "auto, a whole number or nothing", "^([Aa][Uu][Tt][Oo]|[+-]?[0-9]+)?$"},
};

// The form of the named text setting; null for a setting that takes any text.
constexpr const SettingTextForm* FindSettingTextForm(std::string_view name)
{
    for (const SettingTextForm& form : kSettingTextForms)
        if (name == form.name)
            return &form;
    return nullptr;
}
