// Direct lookups in the built-in tables; the tables themselves are generated data.
#include "icons/icon_tables.h"

#include <unordered_map>

namespace {

using RowIndex = std::unordered_map<std::u16string_view, const IconTableRow*>;

// The rows by name, made once; where a name repeats, its first row is the one found.
RowIndex IndexRows(const IconTableRow* table, std::size_t size)
{
    RowIndex index(size);
    for (std::size_t i = 0; i < size; ++i)
        index.emplace(table[i].name, &table[i]);
    return index;
}

const IconTableRow* FindRow(const RowIndex& index, std::u16string_view icon)
{
    const auto found = index.find(icon);
    return found == index.end() ? nullptr : found->second;
}

} // namespace

std::u16string GetFontAwesomeGlyph(std::u16string_view icon)
{
    static const RowIndex index = IndexRows(FontAwesomeIconTable, FontAwesomeIconTableSize);
    const IconTableRow* row = FindRow(index, icon);
    return row ? std::u16string(1, row->code) : std::u16string();
}

std::u16string GetMaterialIconGlyph(std::u16string_view icon)
{
    static const RowIndex index = IndexRows(MaterialIconTable, MaterialIconTableSize);
    const IconTableRow* row = FindRow(index, icon);
    return std::u16string(1, row ? row->code : char16_t(0xE88A));
}
