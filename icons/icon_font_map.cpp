// Icon maps of a library (name|code entries) and the glyph of one icon.
#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>

#include "core/text_helpers.h"
#include "icons/icon_font_discovery.h"
#include "icons/icon_library.h"
#include "icons/icon_tables.h"
#include "icons/map_code.h"
#include "icons/xml_document.h"
#include "platform/file_search.h"
#include "platform/text.h"

namespace {

// "%04x": at least four lower-case hexadecimal digits.
std::u16string Hex4(unsigned value)
{
    static const char16_t digits[] = u"0123456789abcdef";
    std::u16string out;
    do {
        out.insert(out.begin(), digits[value & 0xF]);
        value >>= 4;
    } while (value != 0);
    if (out.size() < 4)
        out.insert(0, 4 - out.size(), u'0');
    return out;
}

void AppendTable(const IconTableRow* table, std::size_t size, QnStringArray& list)
{
    for (std::size_t i = 0; i < size; ++i)
        list.push_back(QnString(table[i].name) + u"|" + Hex4(table[i].code));
}

// The map file of a font-library font: the first *.json file, or only when the folder has
// no .json entry at all, the first *.ijmap file. Empty when there is none.
QnString FindMapFile(const QnString& folder)
{
    auto found = platform::FindFiles(folder, u".json");
    if (found.empty())
        found = platform::FindFiles(folder, u".ijmap");
    for (const auto& f : found)
        if (!f.isFolder)
            return f.path;
    return {};
}

// Real icon maps take a few hundred KB. A file beyond 64 MB is not one, and reading it would
// take memory out of all proportion, so it counts as a file that cannot be read.
constexpr std::uintmax_t kMaxMapFileSize = 64 * 1024 * 1024;

// "name|code" for an icon's name property, made in one allocation: names seldom hold an
// entity, and those that do are decoded as GetText decodes them.
QnString MapEntry(const CXmlNode& property, std::u16string_view code)
{
    const std::u16string_view raw(property.text);
    QnString entry;
    if (raw.find(u'&') == std::u16string_view::npos) {
        entry.reserve(raw.size() + 1 + code.size());
        entry.append(raw);
    } else {
        entry = property.GetText();
        entry.reserve(entry.size() + 1 + code.size());
    }
    entry += u'|';
    entry.append(code);
    return entry;
}

void AppendMapFile(const QnString& path, QnStringArray& list)
{
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(platform::ToFsPath(path), ec);
    if (ec || size > kMaxMapFileSize)
        return;
    CXmlDocument doc;
    if (doc.LoadJsonFile(path) != 0)
        return;
    // Room for one name per code, as maps have, given once.
    std::size_t codes = 0;
    for (const auto& icons : doc.root.children)
        if (platform::EqualsNoCase(icons->name, u"icons"))
            codes += icons->children.size();
    list.reserve(list.size() + codes);
    for (const auto& icons : doc.root.children) {
        if (!platform::EqualsNoCase(icons->name, u"icons"))
            continue;
        for (const auto& code : icons->children)
            for (const auto& property : code->children)
                if (property->children.empty()) // an object value names no icon
                    list.push_back(MapEntry(*property, code->name));
    }
}

} // namespace

std::shared_ptr<const icons::IconMap> icons::IconLibrary::SharedIconFontMap(QnStringView name) const
{
    // The built-in tables are made once for the process.
    const auto table = [](const IconTableRow* rows, std::size_t size) {
        QnStringArray list;
        list.reserve(size);
        AppendTable(rows, size, list);
        return std::make_shared<const icons::IconMap>(std::move(list), false);
    };
    const BuiltInFont builtIn = BuiltInFontOf(name);
    if (builtIn == BuiltInFont::fontAwesome) {
        static const auto map = table(FontAwesomeIconTable, FontAwesomeIconTableSize);
        return map;
    }
    if (builtIn == BuiltInFont::materialIcons) {
        static const auto map = table(MaterialIconTable, MaterialIconTableSize);
        return map;
    }
    if (builtIn == BuiltInFont::glyphicons) {
        static const auto map = [] {
            QnStringArray list;
            for (std::size_t i = 0; i < GlyphiconsCodeTableSize; ++i) {
                const QnString code = Hex4(GlyphiconsCodeTable[i]);
                list.push_back(code + u"|" + code);
            }
            return std::make_shared<const icons::IconMap>(std::move(list), false);
        }();
        return map;
    }
    static const auto fallback = [] {
        QnStringArray list;
        for (std::size_t i = 0; i < IconFallbackCharactersSize; ++i) {
            const QnString c(1, IconFallbackCharacters[i]);
            list.push_back(c + u"|" + c);
        }
        return std::make_shared<const icons::IconMap>(std::move(list), true);
    }();
    // Fonts of the font library. The name comes from the project file and must not lead
    // outside the font-library folder.
    if (!platform::IsPlainName(name))
        return fallback;
    const QnString path = FindMapFile(fontLibraryFolder + QnString(name) + u"/");
    if (path.empty())
        return fallback;
    auto map = icons::CachedIconMapFile(path, AppendMapFile, fallback);
    return map ? map : fallback;
}

void icons::IconLibrary::GetIconFontMap(QnStringView name, QnStringArray& list) const
{
    const auto map = SharedIconFontMap(name);
    // The fallback characters stand only for a list that would otherwise stay empty.
    if (map->IsFallback() && !list.empty())
        return;
    list.insert(list.end(), map->Entries().begin(), map->Entries().end());
}

QnString icons::IconLibrary::GetIconFontGlyph(QnStringView name, QnStringView icon)
{
    const QnString key = QnString(name) + u"|" + QnString(icon);
    const auto cached = glyphCache.find(key);
    if (cached != glyphCache.end())
        return cached->second;

    const auto map = SharedIconFontMap(name);
    for (const auto& entry : map->Entries()) {
        if (!platform::EqualsNoCase(ExtractField(entry, 0, u'|'), icon))
            continue;
        const QnString glyph = MapCodeGlyph(ExtractField(entry, 1, u'|'));
        glyphCache[key] = glyph;
        return glyph;
    }
    return {};
}
