// The icon library of one menu: the two folders the host names (the user's font library and the
// Font Awesome files that come with the host) and what is derived from them and a library name:
// font files and family names, icon maps, glyphs, SVG-font outlines and inline SVG icons. It
// reads no setting of the menu; what it needs of them (the library name, the icon size) is
// handed to it.
#pragma once

#include <memory>
#include <string_view>

#include "icons/icon_map_cache.h"
#include "quarnel/types.h"

namespace icons {

class IconLibrary {
public:
    // The font-library folder: each of its sub-folders is one icon library, holding the
    // library's font file(s) and optionally an icon map. Ends with a path separator.
    QnString fontLibraryFolder;
    // The folder of the Font Awesome files that come with the host (its font and its SVG font),
    // as the second folder the host names. Ends with a path separator.
    QnString fontLibraryFolder2;

    // The first *.ttf file of the library's folder, or the empty text.
    QnString GetIconFontFileName(QnStringView name) const;
    // The family a library's font is selected by: from the table of known libraries, else
    // from its font file, else the name itself.
    QnString GetFamilyName(QnStringView name) const;
    QnString GetFontAwesomeFileName() const;

    void GetIconFontMap(QnStringView name, QnStringArray& list) const;
    // The entries GetIconFontMap lists for name (into an empty list), indexed by name and
    // shared: a library's map file is read again only when it changed.
    std::shared_ptr<const IconMap> SharedIconFontMap(QnStringView name) const;
    // The glyph of an icon of a library; a glyph found is kept for the next lookup of the same
    // library and icon.
    QnString GetIconFontGlyph(QnStringView name, QnStringView icon);

    // The outline of a built-in icon from the SVG font beside its icon font.
    QnString GetFontAwesomeSVG(QnStringView icon, int& emSize, int& advance) const;
    QnString GetMaterialIconSVG(QnStringView icon, int& emSize, int& advance) const;

    // The icon map a run of inline SVG icons (one menu's markup) looks its codes up in: looked
    // for at the run's first icon of a font-library font, not once per icon, and afresh by the
    // next run, so that a map changed on the disk is seen.
    struct IconMapRun {
        std::shared_ptr<const IconMap> map;
    };
    // The icon of library as an inline SVG element of class className, in a box of ten times
    // iconSize; run, when given, holds the library's map across the icons of one run.
    QnString GetInlineSvg(QnStringView library, int iconSize, QnStringView icon, QnStringView className,
                          IconMapRun* run = nullptr) const;

private:
    // Glyph lookups keyed by the library name, "|" and the icon name.
    QnStringMap glyphCache;
};

} // namespace icons
