// Icon maps of a library (name|code entries) and the glyph of one icon.
#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "core/text_helpers.h"
#include "icons/file_stamp.h"
#include "icons/icon_font_discovery.h"
#include "icons/icon_library.h"
#include "icons/icon_tables.h"
#include "icons/map_code.h"
#include "icons/text_scan.h"
#include "icons/xml_document.h"
#include "platform/file_search.h"
#include "platform/fresh_memory.h"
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

// FindMapFile's answer for folder, kept while the folder keeps its stamp (its entries change
// only with it): a publish asks for the map of every object's stylesheet and button. A folder
// changed in the clock tick in which it was listed could change again without changing its
// stamp, so it is listed again at the next call.
QnString CachedMapFile(const QnString& folder)
{
    struct Listed {
        QnString folder;
        icons::FileStamp stamp;
        QnString path;
    };
    static std::mutex mutex;
    static std::vector<Listed> listed; // the most recently listed last
    constexpr std::size_t kKept = 16;
    const timespec clock = icons::FileClockNow();
    struct stat st {};
    if (::stat(platform::ToFsPath(folder).c_str(), &st) != 0)
        return FindMapFile(folder);
    const icons::FileStamp now = icons::FileStamp::Of(st);
    {
        const std::lock_guard<std::mutex> lock(mutex);
        for (const Listed& l : listed)
            if (l.folder == folder && l.stamp == now)
                return l.path;
    }
    QnString path = FindMapFile(folder);
    const bool settled = now.SettledBefore(clock);
    const std::lock_guard<std::mutex> lock(mutex);
    listed.erase(std::remove_if(listed.begin(), listed.end(), [&](const Listed& l) { return l.folder == folder; }),
                 listed.end());
    if (settled) {
        if (listed.size() >= kKept)
            listed.erase(listed.begin());
        listed.push_back({folder, now, path});
    }
    return path;
}

// Real icon maps take a few hundred KB. A file beyond 64 MB is not one, and reading it would
// take memory out of all proportion, so it counts as a file that cannot be read.
constexpr std::uintmax_t kMaxMapFileSize = 64 * 1024 * 1024;

// "name|code" for an icon's name property, made in one allocation: names seldom hold an
// entity, and those that do are decoded as GetText decodes them.
QnString MapEntry(CXmlElement property, std::u16string_view code)
{
    const std::u16string_view raw = property.Text();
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

// A map as `qnhost font add` writes it, read without a tree: {"icons": {"CODE": {"KEY": "NAME",
// ...}, ...}} with nothing else in it and no escape in a string, no ampersand in a name. Its
// entries are what the tree gives for such a text. Any other text is left to the tree.
class PlainMapScan {
public:
    explicit PlainMapScan(std::u16string_view text) : m_at(text.data()), m_end(text.data() + text.size()) {}

    // The text's entries (name and code, into the text); false for any other text.
    bool Read(std::vector<std::pair<std::u16string_view, std::u16string_view>>& list)
    {
        list.clear();
        m_bar = false;
        return ReadIcons(list);
    }
    // Whether a name read holds a bar.
    bool NameWithBar() const { return m_bar; }

private:
    bool ReadIcons(std::vector<std::pair<std::u16string_view, std::u16string_view>>& list)
    {
        std::u16string_view key;
        if (!Next(u'{') || !String(key) || key != u"icons" || !Next(u':') || !Next(u'{'))
            return false;
        if (!Next(u'}')) {
            do {
                std::u16string_view code;
                if (!String(code) || !Next(u':') || !Next(u'{'))
                    return false;
                if (Next(u'}'))
                    continue;
                do {
                    std::u16string_view property;
                    std::u16string_view name;
                    if (!String(property) || !Next(u':') || !String(name))
                        return false;
                    // One look at each unit of a name: an ampersand leaves the text to the
                    // tree, a bar is noted for the map (it would end the entry's name).
                    char16_t seen = 0;
                    for (const char16_t c : name)
                        seen |= static_cast<char16_t>((c == u'&') | ((c == u'|') << 1));
                    if (seen & 1)
                        return false;
                    m_bar = m_bar || (seen & 2) != 0;
                    list.emplace_back(name, code);
                } while (Next(u','));
                if (!Next(u'}'))
                    return false;
            } while (Next(u','));
            if (!Next(u'}'))
                return false;
        }
        if (!Next(u'}'))
            return false;
        SkipSpace();
        return m_at == m_end;
    }

    void SkipSpace()
    {
        constexpr std::uint64_t kSpaces = (std::uint64_t{1} << u' ') | (std::uint64_t{1} << u'\n') |
                                          (std::uint64_t{1} << u'\r') | (std::uint64_t{1} << u'\t');
        while (m_at < m_end && *m_at <= u' ' && ((kSpaces >> *m_at) & 1) != 0)
            ++m_at;
    }
    // Past c after any space; false when another character comes.
    bool Next(char16_t c)
    {
        SkipSpace();
        if (m_at == m_end || *m_at != c)
            return false;
        ++m_at;
        return true;
    }
    // A string without escapes after any space.
    bool String(std::u16string_view& chars)
    {
        if (!Next(u'"'))
            return false;
        const char16_t* close = icons::FindEither(m_at, m_end, u'"', u'\\');
        if (close == m_end || *close != u'"')
            return false;
        chars = std::u16string_view(m_at, static_cast<std::size_t>(close - m_at));
        m_at = close + 1;
        return true;
    }

    const char16_t* m_at;
    const char16_t* const m_end;
    bool m_bar = false;
};

// The tree's one pass takes texts up to this length; the scan takes no longer ones, so that
// what it accepts is what that pass reads.
constexpr std::size_t kMaxPlainMapLength = std::size_t{1} << 21;

// The map file read as the JSON reader reads it (cut at a NUL, its bytes decoded as the
// reader decodes them) and scanned; null when the scan does not take it.
std::shared_ptr<const icons::IconMap> ReadPlainMapFile(const QnString& path)
{
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
    if (!platform::ReadWholeFile(path, bytes, size))
        return nullptr;
    std::string_view view(bytes.get(), size);
    view = view.substr(0, view.find('\0'));
    if (view.size() > kMaxPlainMapLength)
        return nullptr;
    icons::MapText map;
    // The text and its entries are written once each, made present in one step.
    map.text.reset(new char16_t[view.size() + 1]);
    platform::MakePresent(map.text.get(), (view.size() + 1) * sizeof(char16_t));
    const char16_t* end = icons::DecodeBytes(view, false, map.text.get());
    if (icons::FindEither(map.text.get(), end, u'\0', u'\0') != end)
        return nullptr;
    const std::u16string_view decoded(map.text.get(), static_cast<std::size_t>(end - map.text.get()));
    map.entries.reserve(decoded.size() / 32);
    platform::MakePresent(map.entries.data(), map.entries.capacity() * sizeof(map.entries[0]));
    PlainMapScan scan(decoded);
    if (!scan.Read(map.entries))
        return nullptr;
    map.namesWithoutBar = !scan.NameWithBar();
    return std::make_shared<const icons::IconMap>(std::move(map));
}

std::shared_ptr<const icons::IconMap> ReadLibraryMapFile(const QnString& path)
{
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(platform::ToFsPath(path), ec);
    if (ec || size > kMaxMapFileSize)
        return nullptr;
    if (auto plain = ReadPlainMapFile(path))
        return plain;
    CXmlDocument doc;
    if (doc.LoadJsonFile(path) != 0)
        return nullptr;
    // Room for one name per code, as maps have, given once.
    std::size_t codes = 0;
    for (const CXmlElement icons : doc.Root().Children())
        if (platform::EqualsNoCase(icons.Name(), u"icons"))
            codes += icons.ChildCount();
    QnStringArray list;
    list.reserve(codes);
    for (const CXmlElement icons : doc.Root().Children()) {
        if (!platform::EqualsNoCase(icons.Name(), u"icons"))
            continue;
        for (const CXmlElement code : icons.Children())
            for (const CXmlElement property : code.Children())
                if (property.ChildCount() == 0) // an object value names no icon
                    list.push_back(MapEntry(property, code.Name()));
    }
    return std::make_shared<const icons::IconMap>(std::move(list), false);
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
    const QnString path = CachedMapFile(fontLibraryFolder + QnString(name) + u"/");
    if (path.empty())
        return fallback;
    auto map = icons::CachedIconMapFile(path, ReadLibraryMapFile, fallback);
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
