// The icon lists of the Style page and the item editor: "(none)", then the icon names of the
// chosen font, and the selection rule for a stored icon name.
#pragma once

#include <QStringList>
#include <string>

class CIconComboBox;

// "(none)" followed by the font's icon names: the built-in tables for Font Awesome and
// Material Icons, else the first field of each entry of the font's icon map.
QStringList IconListEntries(const std::u16string& iconFontName, const std::u16string& fontLibraryFolder);

// Empties and refills the box for the font; the box remembers the font it was filled for.
void FillIconList(CIconComboBox& box, const std::u16string& iconFontName, const std::u16string& fontLibraryFolder);

// The entry to show for icon: the first after "(none)" that begins with it without regard to
// case (then "(none)" itself); 0 for an empty icon or when none does.
int FindIconEntry(const QStringList& entries, const std::u16string& icon);
int FindIconEntry(const CIconComboBox& box, const std::u16string& icon);
