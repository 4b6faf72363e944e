// The object's record inside the host's project file (format version 100).
#include <string>

#include "core/quarnel_extension.h"

namespace {

constexpr std::int32_t kFormatVersion = 100;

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
    const std::size_t at = ar.GetPosition();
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

void CQuarnelExtension::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // The record is sized once from the tree: its items, the three texts and the map, and
        // 25 numbers of four bytes.
        std::size_t size = StoredSize(menuItems) + CArchive::StringSize(buttonIcon) + CArchive::StringSize(zIndex) +
                           CArchive::StringSize(iconFontName) +
                           CArchive::CountSize(static_cast<std::uint32_t>(breakpointData.size())) + 25 * 4;
        for (const auto& [key, value] : breakpointData)
            size += CArchive::StringSize(key) + CArchive::StringSize(value);
        ar.Reserve(size);
        ar << kFormatVersion;
    } else {
        menuItems.clear();
        MenuTreeChanged();
        std::int32_t version;
        ar >> version; // not checked: every record has the same layout
    }
    SerializeInt(ar, id);
    SerializeItemList(ar, menuItems.Edit());
    SerializeString(ar, buttonIcon);
    SerializeColor(ar, itemIconColor);
    SerializeColor(ar, itemIconHoverColor);
    SerializeColor(ar, itemBackgroundColor);
    SerializeColor(ar, itemBackgroundColor2);
    SerializeColor(ar, itemBorderColor);
    SerializeColor(ar, itemBorderColor2);
    SerializeInt(ar, itemBorderWidth);
    SerializeInt(ar, itemIconSize);
    SerializeInt(ar, wheelSize);
    SerializeInt(ar, reservedSetting1);
    SerializeInt(ar, animationDuration);
    SerializeInt(ar, easingIndex);
    SerializeInt(ar, reservedSetting2);
    SerializeInt(ar, buttonIconSize);
    SerializeInt(ar, buttonBorderWidth);
    SerializeColor(ar, buttonIconColor);
    SerializeColor(ar, buttonBorderColor);
    SerializeColor(ar, buttonBackgroundColor);
    SerializeColor(ar, buttonIconHoverColor);
    SerializeColor(ar, buttonBorderHoverColor);
    SerializeColor(ar, buttonBackgroundHoverColor);
    SerializeInt(ar, reservedSetting3);
    SerializeString(ar, zIndex);
    SerializeMap(ar, breakpointData);
    SerializeString(ar, iconFontName);
    SerializeInt(ar, inlineSvgIcons);
}
