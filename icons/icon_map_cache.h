// Icon maps as GetIconFontMap lists them, indexed by name, and the maps of font-library files
// kept while their file stays as it was: a publish asks for the same library's map for every
// object's stylesheet, button and inline SVG icons, and reading a large map costs far more
// than what is then looked up in it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "quarnel/types.h"

namespace icons {

// A map read from a text without making its entries: each entry's name and code point into
// the text, which the map then owns.
struct MapText {
    std::unique_ptr<char16_t[]> text;
    std::vector<std::pair<std::u16string_view, std::u16string_view>> entries; // name, code
    bool namesWithoutBar = false; // known to hold no bar, so that none is looked for
};

// A map's entries ("name|code", in map order) with each name's codes, read-only once made, so
// that any number of objects and threads may share one.
class IconMap {
public:
    // fallback: the entries are the fallback characters given for a library with no map.
    IconMap(QnStringArray entries, bool fallback);
    // The entries of a map text, whose "name|code" strings are made only when first asked for.
    explicit IconMap(MapText text);
    IconMap(const IconMap&) = delete;
    IconMap& operator=(const IconMap&) = delete;

    const QnStringArray& Entries() const;
    std::size_t Size() const { return size; }
    bool IsFallback() const { return fallback; }
    // The codes of every entry named exactly name, one after another in map order (what a
    // ":before" content value holds after its backslash); empty when there is none.
    std::u16string_view Codes(std::u16string_view name) const;
    // The code of the first entry named exactly name; null when there is none.
    const std::u16string_view* FirstCode(std::u16string_view name) const;

private:
    struct NameCodes {
        std::u16string_view name;  // into entries
        std::u16string_view first; // into entries
        std::uint32_t all = 0;     // for a name given more than once, 1 + its place in several
    };
    // The NameCodes of name; null when there is none.
    const NameCodes* Find(std::u16string_view name) const;
    void MakeRoom(std::size_t count);
    // Indexes the entry whose text is name, a bar and code (either may hold further bars).
    void Add(std::u16string_view name, std::u16string_view code);

    mutable QnStringArray entries; // made at the first Entries() when read from a text
    mutable std::once_flag entriesMade;
    MapText text;
    std::size_t size;
    std::vector<NameCodes> names;        // in the order of their first entry
    std::vector<std::u16string> several; // every code of each name given more than once
    // An open-addressed table of the names' places (index + 1; 0 for a free slot), a power of two
    // at least twice as long as names, probed one slot after another from a name's hash.
    std::vector<std::uint32_t> places;
    bool fallback;
};

// Reads the map file at path (the entries GetIconFontMap lists for it); null when it gives none.
using ReadMapFile = std::shared_ptr<const IconMap> (*)(const std::u16string& path);

// The map of the file at path: read by read (then, when it gives nothing, fallback's entries
// instead) once, and kept for the next calls while the file keeps its device, inode, size and
// modification time; a changed file is read again, and so is a file modified in the clock tick
// in which it was read, which could change again without changing its time. Null when the file
// cannot be examined.
// At most kIconMapCacheSize files are kept, the least recently used dropped first, and a map
// of more than kMaxCachedIconMapEntries entries is handed out without being kept.
std::shared_ptr<const IconMap> CachedIconMapFile(const std::u16string& path, ReadMapFile read,
                                                 const std::shared_ptr<const IconMap>& fallback);

constexpr std::size_t kIconMapCacheSize = 8;
constexpr std::size_t kMaxCachedIconMapEntries = 200000;

// Drops every kept map (for tests and for hosts that want the memory back).
void ClearIconMapCache();

} // namespace icons
