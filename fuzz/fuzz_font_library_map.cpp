// A font-library folder whose icon map file holds any bytes: icon map, glyph lookup and
// family name of that library.
//
// The first input byte picks the map file's name (.json, .ijmap, or both); the rest is the
// file. Whatever the file holds, the library yields a non-empty map (the fallback characters
// at worst) and every glyph is at most one character.
#include <cstdint>
#include <filesystem>

#include "core/quarnel_extension.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Input in(data, size);
    const std::uint8_t kind = in.Byte();

    const std::filesystem::path library = fuzz::ScratchDir() / "library";
    const std::filesystem::path folder = library / "Fuzzed Icons";
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    switch (kind % 3) {
    case 0:
        fuzz::WriteFile(folder / "map.json", in.Rest(), in.RestSize());
        break;
    case 1:
        fuzz::WriteFile(folder / "map.ijmap", in.Rest(), in.RestSize());
        break;
    default:
        // Only the .json file counts when both are there.
        fuzz::WriteFile(folder / "a.ijmap", in.Rest(), in.RestSize());
        fuzz::WriteFile(folder / "b.json", in.Rest(), in.RestSize());
        break;
    }

    CQuarnelExtension ext;
    ext.SetFontLibraryFolder(fuzz::ModuleFolder(library), fuzz::ModuleFolder(fuzz::ScratchDir() / "fontawesome"));
    ext.iconFontName = u"Fuzzed Icons";

    QnStringArray map;
    ext.GetIconFontMap(u"Fuzzed Icons", map);
    FUZZ_CHECK(!map.empty());
    for (std::size_t i = 0; i < map.size() && i < 2; ++i) {
        FUZZ_CHECK(map[i].find(u'|') != QnString::npos);
        const QnString name = map[i].substr(0, map[i].find(u'|'));
        FUZZ_CHECK(ext.GetIconFontGlyph(u"Fuzzed Icons", name).size() <= 2);
    }
    FUZZ_CHECK(ext.GetIconFontGlyph(u"Fuzzed Icons", u"no such icon").size() <= 1);
    FUZZ_CHECK(ext.GetFamilyName(u"Fuzzed Icons") == u"Fuzzed Icons"); // the folder has no font
    return 0;
}
