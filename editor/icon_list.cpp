/*
 * Builds the list of icon names for a font and finds the entry that stands for a stored icon name.
 * "(none)" always comes first, so index 0 serves both as that entry and as the answer when nothing
 * matches.
 */
#include "editor/icon_list.h"

#include "controls/icon_combo_box.h"
#include "core/text_helpers.h"
#include "icons/icon_font_discovery.h"
#include "icons/icon_library.h"
#include "icons/icon_tables.h"
#include "platform/text.h"

namespace {

// The names must end in a zero character, since fromUtf16 is given no length.
void AppendTableNames(const IconTableRow* table, std::size_t size, QStringList& entries)
{
    for (std::size_t i = 0; i < size; ++i)
        entries << QString::fromUtf16(table[i].name);
}

// The caller passes lowerPrefix already in lower case; only the matching start of text is lowered
// here.
bool BeginsWithNoCase(const std::u16string& text, const std::u16string& lowerPrefix)
{
    return text.size() >= lowerPrefix.size() &&
           platform::ToLower(std::u16string_view(text).substr(0, lowerPrefix.size())) == lowerPrefix;
}

} // namespace

QStringList IconListEntries(const std::u16string& iconFontName, const std::u16string& fontLibraryFolder)
{
    QStringList entries{QStringLiteral("(none)")};
    if (IsFontAwesome(iconFontName)) {
        AppendTableNames(FontAwesomeIconTable, FontAwesomeIconTableSize, entries);
    } else if (IsMaterialIcons(iconFontName)) {
        AppendTableNames(MaterialIconTable, MaterialIconTableSize, entries);
    } else {
        // The map of a library font is read through an icon library of its own.
        icons::IconLibrary probe;
        probe.fontLibraryFolder = fontLibraryFolder;
        QnStringArray map;
        probe.GetIconFontMap(iconFontName, map);
        for (const auto& entry : map)
            entries << QString::fromStdU16String(ExtractField(entry, 0, u'|'));
    }
    return entries;
}

void FillIconList(CIconComboBox& box, const std::u16string& iconFontName, const std::u16string& fontLibraryFolder)
{
    // Painting is held back so that the box is not redrawn while it is emptied and refilled.
    box.setUpdatesEnabled(false);
    box.clear();
    box.fontName = iconFontName;
    box.fontFolder = fontLibraryFolder;
    box.addItems(IconListEntries(iconFontName, fontLibraryFolder));
    box.setUpdatesEnabled(true);
}

int FindIconEntry(const QStringList& entries, const std::u16string& icon)
{
    if (icon.empty() || entries.isEmpty())
        return 0;
    const std::u16string prefix = platform::ToLower(icon);
    // Starts after "(none)". With "(none)", "car", "car-side", the icon "CAR" gives 1 and "car-s"
    // gives 2; the first match wins, even over a later exact one.
    for (int i = 1; i < entries.size(); ++i)
        if (BeginsWithNoCase(entries[i].toStdU16String(), prefix))
            return i;
    return 0;
}

int FindIconEntry(const CIconComboBox& box, const std::u16string& icon)
{
    QStringList entries;
    entries.reserve(box.count());
    for (int i = 0; i < box.count(); ++i)
        entries << box.itemText(i);
    return FindIconEntry(entries, icon);
}
