// Inline SVG from the glyph outline of a font file that holds any bytes.
//
// Input: one byte for the library (Font Awesome, Material Icons or a font-library font),
// four for itemIconSize as a record could hold it, one for the icon name, then the font
// file. FreeType must reject a broken file cleanly; the element keeps its shape and its path
// data holds only commands and integers.
#include <cstdint>
#include <filesystem>
#include <string>

#include "core/quarnel_extension.h"
#include "fuzz_support.h"
#include "icons/face_cache.h"

namespace {

struct Library {
    const char16_t* name;
    const char* folder; // under the scratch folder
    const char* file;
    const char16_t* icons[4];
};

const Library kLibraries[] = {
    {u"Font Awesome", "fontawesome", "fontawesome-webfont.ttf", {u"th", u"home", u"envelope", u"no-such-icon"}},
    {u"Material Icons",
     "library/Material Icons",
     "MaterialIcons-Regular.ttf",
     {u"home", u"3d rotation", u"check box", u"zzz"}},
    {u"Fuzzed Font", "library/Fuzzed Font", "font.ttf", {u"a", u"A", u"?", u"no such icon"}},
};

// One line of the element, without its CR LF; empty past the end.
std::u16string Line(const std::u16string& text, int n)
{
    std::size_t at = 0;
    for (int i = 0; i < n; ++i) {
        at = text.find(u"\r\n", at);
        if (at == std::u16string::npos)
            return {};
        at += 2;
    }
    const std::size_t end = text.find(u"\r\n", at);
    return end == std::u16string::npos ? std::u16string() : text.substr(at, end - at);
}

void CheckElement(const std::u16string& svg)
{
    const std::u16string first = Line(svg, 0);
    FUZZ_CHECK(first.rfind(u"<svg class=\"fuzz-icon\" viewBox=\"0 0 ", 0) == 0);
    FUZZ_CHECK(first.size() > 2 && first.substr(first.size() - 2) == u"\">");
    FUZZ_CHECK(Line(svg, 1) == u"   <g transform=\"scale(1)\">");
    const std::u16string path = Line(svg, 2);
    FUZZ_CHECK(path.rfind(u"   <path d=\"", 0) == 0);
    FUZZ_CHECK(path.size() >= 15 && path.substr(path.size() - 3) == u"\"/>");
    for (char16_t c : path.substr(12, path.size() - 15))
        FUZZ_CHECK(std::u16string_view(u"MLCZ0123456789 ,-").find(c) != std::u16string_view::npos);
    FUZZ_CHECK(Line(svg, 3) == u"   </g>");
    FUZZ_CHECK(Line(svg, 4) == u"</svg>");
    FUZZ_CHECK(svg.size() >= 8 && svg.substr(svg.size() - 8) == u"</svg>\r\n");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Input in(data, size);
    const std::uint8_t kind = in.Byte();
    const std::uint32_t sizeBits = in.DWord();
    const std::uint8_t iconIndex = in.Byte();
    const Library& lib = kLibraries[(kind & 0x7F) % 3];

    const std::filesystem::path& scratch = fuzz::ScratchDir();
    const std::filesystem::path file = scratch / lib.folder / lib.file;
    fuzz::WriteFile(file, in.Rest(), in.RestSize());

    CQuarnelExtension ext;
    ext.SetFontLibraryFolder(fuzz::ModuleFolder(scratch / "library"), fuzz::ModuleFolder(scratch / "fontawesome"));
    ext.iconFontName = lib.name;
    ext.inlineSvgIcons = 1;
    // Mostly the sizes the editor allows; now and then whatever a hostile record holds.
    ext.itemIconSize = (kind & 0x80) ? static_cast<int>(sizeBits) : static_cast<int>(sizeBits % 128);
    CheckElement(ext.GetIconSVG(lib.icons[iconIndex % 4], u"fuzz-icon"));

    std::error_code ec;
    std::filesystem::remove(file, ec);
    // The next input's file may have this one's size, inode and time stamp; its face must be
    // read from its own bytes.
    icons::ClearFaceCache();
    return 0;
}
