// Direct lookups in the built-in tables; the tables themselves are generated data.
#include "icons/icon_tables.h"

namespace {

const IconTableRow* FindRow(const IconTableRow* table, std::size_t size, std::u16string_view icon)
{
    for (std::size_t i = 0; i < size; ++i)
        if (icon == table[i].name)
            return &table[i];
    return nullptr;
}

} // namespace

std::u16string GetFontAwesomeGlyph(std::u16string_view icon)
{
    const IconTableRow* row = FindRow(FontAwesomeIconTable, FontAwesomeIconTableSize, icon);
    return row ? std::u16string(1, row->code) : std::u16string();
}

std::u16string GetMaterialIconGlyph(std::u16string_view icon)
{
    const IconTableRow* row = FindRow(MaterialIconTable, MaterialIconTableSize, icon);
    return std::u16string(1, row ? row->code : char16_t(0xE88A));
}
