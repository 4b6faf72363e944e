// What a published menu can honour for the settings a designer types: each number setting's
// range and the forms of the z-index. The Style page and qnhost's import both check against this
// one list; the stylesheet writes no z-index that is not one of the forms.
#pragma once

#include <cstddef>
#include <string_view>

struct SettingRange {
    const char* name; // the setting's member name, as the record and the menu JSON name it
    int low;
    int high;
};

// No size is negative: CSS refuses a negative width or height and a negative border, and the
// wheel then collapses with every item at its centre. The largest values are the spin ranges the
// Style page has always offered: a border of 99 px already covers the button and a wheel ring; a
// button icon of 999 px and item icons and a wheel of 9 999 px are larger than any screen; an
// opening of 9 999 ms (ten seconds) is the longest that still reads as an animation; the alpha is
// a byte. The easing is an index into the module's fifteen easings; -1 (none) is what the Style
// page stores for an index its list does not offer, and publishes the browser's default easing.
inline constexpr SettingRange kSettingRanges[] = {
    {"buttonBorderWidth", 0, 99},   {"buttonIconSize", 0, 999}, {"itemBackgroundAlpha", 0, 255},
    {"itemIconSize", 0, 9999},      {"itemBorderWidth", 0, 99}, {"wheelSize", 0, 9999},
    {"animationDuration", 0, 9999}, {"easingIndex", -1, 14},
};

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
