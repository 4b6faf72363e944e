// What qnhost font add reads from outside, on any bytes: the WOFF and WOFF2 unpackers, the font
// as FreeType opens it, and the stylesheet and JSON name readers, whose names, written as a map
// file, the module must read back as they were.
//
// The first input byte picks the reader; the rest is its input.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/quarnel_extension.h"
#include "font_import/font_face.h"
#include "font_import/icon_map_file.h"
#include "font_import/json_icon_names.h"
#include "font_import/sfnt_from_woff.h"
#include "font_import/sfnt_from_woff2.h"
#include "font_import/stylesheet_icons.h"
#include "fuzz_support.h"
#include "icons/map_code.h"

namespace {

// A font in whatever form: what FreeType makes of it may be anything but a crash.
void ReadFont(std::string bytes)
{
    FontFace face;
    std::string error;
    if (!face.Open(std::move(bytes), error)) {
        FUZZ_CHECK(!error.empty());
        return;
    }
    (void)face.FamilyName();
    IconNames names;
    if (face.GlyphNames(names))
        for (std::size_t i = 0; i < names.icons.size() && i < 64; ++i)
            (void)face.HasGlyph(names.icons[i].code);
    FUZZ_CHECK(!face.HasGlyph(0x110000));
}

void Unpacked(bool ok, const std::string& font, const std::string& error)
{
    if (!ok) {
        FUZZ_CHECK(!error.empty());
        return;
    }
    FUZZ_CHECK(font.size() <= kMaxFontBytes);
    ReadFont(font);
}

// The names that a library keeps, each once, as font add keeps them (the font's glyphs aside);
// written as a map file, the module reads exactly these names with their codes.
void RoundTrip(const IconNames& names)
{
    std::vector<IconName> kept;
    std::unordered_set<std::string> seen;
    for (const IconName& icon : names.icons) {
        FUZZ_CHECK(IsIconCode(icon.code));
        const bool plain = std::none_of(icon.name.begin(), icon.name.end(), [](char c) {
            return c == '|' || c == '"' || c == '\\' || c == '&' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
        });
        if (!icon.name.empty() && plain && seen.insert(icon.name).second)
            kept.push_back(icon);
    }
    if (kept.empty())
        return;
    const std::string text = IconMapText(kept);
    FUZZ_CHECK(CountIconMapNames(text) == kept.size());

    const std::filesystem::path library = fuzz::ScratchDir() / "library";
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    fuzz::WriteFile(library / "Fuzzed Icons" / "map.json", bytes, text.size());
    CQuarnelExtension ext;
    ext.SetFontLibraryFolder(fuzz::ModuleFolder(library), fuzz::ModuleFolder(fuzz::ScratchDir() / "fontawesome"));
    QnStringArray map;
    ext.GetIconFontMap(u"Fuzzed Icons", map);

    std::vector<std::pair<std::u16string, char32_t>> expected, read;
    for (const IconName& icon : kept)
        expected.emplace_back(quarnel::DecodeSystemCodePage(icon.name), icon.code);
    for (const QnString& entry : map) {
        const std::size_t bar = entry.rfind(u'|');
        FUZZ_CHECK(bar != QnString::npos);
        read.emplace_back(entry.substr(0, bar), MapCodePoint(std::u16string_view(entry).substr(bar + 1)));
    }
    std::sort(expected.begin(), expected.end());
    std::sort(read.begin(), read.end());
    FUZZ_CHECK(read == expected);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Input in(data, size);
    const std::uint8_t kind = in.Byte();
    const std::string rest(reinterpret_cast<const char*>(in.Rest()), in.RestSize());
    std::string font, error;
    switch (kind % 5) {
    case 0:
        Unpacked(SfntFromWoff(rest, font, error), font, error);
        break;
    case 1:
        Unpacked(SfntFromWoff2(rest, font, error), font, error);
        break;
    case 2:
        ReadFont(rest);
        break;
    case 3: {
        const StylesheetIcons css = ReadStylesheetIcons(rest, std::nullopt);
        if (css.error.empty())
            RoundTrip(css.names);
        break;
    }
    default: {
        const JsonIconNames json = ReadJsonIconNames(rest);
        if (json.error.empty())
            RoundTrip(json.names);
        else
            FUZZ_CHECK(json.names.icons.empty());
        break;
    }
    }
    return 0;
}
