// Opening a font file with FreeType only when it is a regular file of a font's size: a FIFO
// would make FreeType's open wait for ever, a device read without end.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string_view>

namespace icons {

// FT_New_Face for face 0 of path (links followed), refused with an error when path is no
// regular file or is larger than platform::kMaxFontFileSize. FreeType reads the file that was
// checked, not one put in its place afterwards.
FT_Error NewFontFace(FT_Library library, std::u16string_view path, FT_Face* face);

} // namespace icons
