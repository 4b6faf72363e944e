// Which font a library name stands for, where its file is and its family name.
#include "icons/icon_font_discovery.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include "icons/font_file.h"
#include "icons/icon_library.h"
#include "platform/file_search.h"
#include "platform/text.h"

namespace {

struct FamilyRow {
    const char16_t* library;
    const char16_t* family;
};

// Families of the icon fonts that users commonly keep in the font library; the names the
// fonts are installed under differ from the folder names.
const FamilyRow kFamilyTable[] = {
    {u"Font Awesome", u"FontAwesome"},
    {u"Material Icons", u"Material Icons"},
    {u"Drip Icons", u"dripicons-v2"},
    {u"Elusive Icons", u"elusiveicons"},
    {u"Feather", u"feathericon"},
    {u"Font Awesome 5 Brands", u"Font Awesome 5 Brands"},
    {u"Font Awesome 5 Regular", u"Font Awesome 5 Free"},
    {u"Font Awesome 5 Solid", u"Font Awesome 5 Free Solid"},
    {u"Foundation Icons", u"fontcustom"},
    {u"Glyphicons Halflings", u"GLYPHICONS Halflings"},
    {u"Ionicons", u"Ionicons"},
    {u"Linea Arrows", u"linea-arrows-10"},
    {u"Linea Basic", u"linea-basic-10"},
    {u"Linea Basic Elaboration", u"linea-basic-elaboration-10"},
    {u"Linea Ecommerce", u"linea-ecommerce-10"},
    {u"Linea Music", u"linea-music-10"},
    {u"Linea Software", u"linea-software-10"},
    {u"Linea Weather", u"linea-weather-10"},
    {u"Linearicons Free", u"Linearicons-Free"},
    {u"LineAwesome", u"LineAwesome"},
    {u"Open Iconic", u"Icons iconic"},
};

// The family name FreeType reads from the font file: the name fontconfig and Qt select it by.
std::u16string FontFileFamilyName(std::u16string_view path)
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return {};
    std::u16string family;
    FT_Face face = nullptr;
    if (icons::NewFontFace(library, path, &face) == 0) {
        if (face->family_name)
            family = platform::FromSystem(face->family_name);
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return family;
}

} // namespace

namespace {

struct BuiltInName {
    const char16_t* name;
    BuiltInFont font;
    bool anyCase;
};

const BuiltInName kBuiltInNames[] = {
    {u"Font Awesome", BuiltInFont::fontAwesome, false},
    {u"FontAwesome", BuiltInFont::fontAwesome, false},
    {u"Material Icons", BuiltInFont::materialIcons, false},
    {u"Glyphicons Halflings", BuiltInFont::glyphicons, true},
};

} // namespace

BuiltInFont BuiltInFontOf(std::u16string_view name)
{
    for (const BuiltInName& row : kBuiltInNames)
        if (row.anyCase ? platform::EqualsNoCase(name, row.name) : name == row.name)
            return row.font;
    return BuiltInFont::none;
}

bool IsFontAwesome(std::u16string_view name) { return BuiltInFontOf(name) == BuiltInFont::fontAwesome; }

bool IsMaterialIcons(std::u16string_view name) { return BuiltInFontOf(name) == BuiltInFont::materialIcons; }

QnString icons::IconLibrary::GetIconFontFileName(QnStringView name) const
{
    // The name comes from the project file: it must stay one folder inside the library.
    if (!platform::IsPlainName(name))
        return {};
    for (const auto& found : platform::FindFiles(fontLibraryFolder + QnString(name) + u"/", u".ttf"))
        if (!found.isFolder)
            return found.path;
    return {};
}

QnString icons::IconLibrary::GetFamilyName(QnStringView name) const
{
    for (const auto& row : kFamilyTable)
        if (name == row.library)
            return row.family;
    const QnString path = GetIconFontFileName(name);
    if (!path.empty()) {
        QnString family = FontFileFamilyName(path);
        if (!family.empty())
            return family;
    }
    return QnString(name);
}

QnString icons::IconLibrary::GetFontAwesomeFileName() const
{
    return fontLibraryFolder2 + QnString(kFontAwesomeFileName);
}
