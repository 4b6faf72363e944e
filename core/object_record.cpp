// The object's record inside the host's project file (format version 100).
#include "core/object_record.h"

#include <string>

#include "core/setting_declarations.h"

namespace {

constexpr std::int32_t kFormatVersion = 100;

// How many stored settings are one number of four bytes each.
#define VELQUOR_COUNT_NUMBER(member, kind, value, range, page, stored) VELQUOR_IF_##stored(+VELQUOR_IS_NUMBER_##kind)
constexpr std::size_t kStoredNumbers = 0 VELQUOR_SETTINGS(VELQUOR_COUNT_NUMBER);
#undef VELQUOR_COUNT_NUMBER

void SerializeColor(CArchive& ar, COLORREF& c)
{
    if (ar.IsStoring())
        ar << c;
    else
        ar >> c;
}

void SerializeInt(CArchive& ar, int& v)
{
    if (ar.IsStoring())
        ar << static_cast<std::int32_t>(v);
    else {
        std::int32_t x;
        ar >> x;
        v = x;
    }
}

void SerializeString(CArchive& ar, std::u16string& s)
{
    if (ar.IsStoring())
        ar.WriteString(s);
    else
        s = ar.ReadString();
}

// Loading merges into the map: a key in the record replaces the value held for it, the last of
// duplicate keys wins, and keys not in the record survive, such as the entry the constructor
// stored for breakpoint -1.
void SerializeMap(CArchive& ar, QnStringMap& map)
{
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<std::uint32_t>(map.size()));
        for (const auto& [key, value] : map) {
            ar.WriteString(key);
            ar.WriteString(value);
        }
        return;
    }
    // Taken before the count is read, so that the error names the byte where the count starts.
    const std::size_t at = ar.GetPosition();
    // With 15 bytes left, a count of 8 is refused, since 8 > 7, before the map is touched.
    const std::uint32_t count = ar.ReadCount();
    // Two strings of at least one byte each per entry.
    if (count > ar.GetRemaining() / 2)
        throw CArchiveException(CArchiveException::endOfFile, "archive: map count " + std::to_string(count) +
                                                                  " at byte " + std::to_string(at) +
                                                                  " exceeds the remaining data");
    for (std::uint32_t i = 0; i < count; ++i) {
        std::u16string key = ar.ReadString();
        std::u16string value = ar.ReadString();
        map[std::move(key)] = std::move(value); // entries already there stay
    }
}

} // namespace

void SerializeSettings(MenuSettings& settings, CArchive& ar)
{
    if (ar.IsStoring()) {
        // The record is sized once from the tree: its items, the three texts and the map, and
        // the format version and the stored numbers, of four bytes each.
        std::size_t size = StoredSize(settings.menuItems) + CArchive::StringSize(settings.buttonIcon) +
                           CArchive::StringSize(settings.zIndex) + CArchive::StringSize(settings.iconFontName) +
                           CArchive::CountSize(static_cast<std::uint32_t>(settings.breakpointData.size())) +
                           (1 + kStoredNumbers) * 4;
        for (const auto& [key, value] : settings.breakpointData)
            size += CArchive::StringSize(key) + CArchive::StringSize(value);
        ar.Reserve(size);
        ar << kFormatVersion;
    } else {
        settings.menuItems.clear();
        std::int32_t version;
        ar >> version; // not checked: every record has the same layout
    }
    // Every stored setting in record order (core/setting_declarations.h).
#define VELQUOR_SERIALIZE_integer(member) SerializeInt(ar, settings.member);
#define VELQUOR_SERIALIZE_colour(member) SerializeColor(ar, settings.member);
#define VELQUOR_SERIALIZE_string(member) SerializeString(ar, settings.member);
#define VELQUOR_SERIALIZE_items(member) SerializeItemList(ar, settings.member.Edit());
#define VELQUOR_SERIALIZE_map(member) SerializeMap(ar, settings.member);
#define VELQUOR_SERIALIZE(member, kind, value, range, page, stored)                                                    \
    VELQUOR_IF_##stored(VELQUOR_SERIALIZE_##kind(member))
    VELQUOR_SETTINGS(VELQUOR_SERIALIZE)
#undef VELQUOR_SERIALIZE
}
