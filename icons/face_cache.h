// FreeType faces of font files kept open between inline SVG icons: a menu asks for one glyph
// per item, all from the same file, and opening the face costs far more than the glyph.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <string_view>
#include <type_traits>

namespace icons {

// Something to call with a face: a reference to a callable that outlives the call it is
// given to, without the copy and the indirections of std::function.
class FaceUse {
public:
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, FaceUse>>>
    FaceUse(F&& use) // NOLINT: made from a lambda at the call
        : m_object(const_cast<void*>(static_cast<const void*>(&use))),
          m_call([](void* object, FT_Face face) { (*static_cast<std::remove_reference_t<F>*>(object))(face); })
    {
    }
    void operator()(FT_Face face) const { m_call(m_object, face); }

private:
    void* m_object;
    void (*m_call)(void*, FT_Face);
};

// Calls use with face 0 of the font file at path and returns true, or returns false without
// calling it when the file is no regular font file of at most platform::kMaxFontFileSize.
// The face is read from the file's bytes once and kept for the next calls while the file
// keeps its size, modification time and inode; a changed file is read again, a file that
// is gone finds nothing. Calls from several threads are safe: each face is used by one at a
// time, and use must not keep the face beyond its return nor ask for a face itself.
bool WithFontFace(std::u16string_view path, FaceUse use);

// The number of faces kept at most; the least recently used goes first.
constexpr std::size_t kFaceCacheSize = 8;

// While one lives on a thread, a font file is checked against its face once, at the first
// call of the thread in that scope, instead of on every call: for a caller that draws many
// glyphs for one answer, such as a menu's markup, where a file that changes halfway would give
// a mixed answer anyway. A later scope, or a call outside any, checks again, so no change made
// before a call is missed. Scopes nest; the outermost one counts. Within a scope the thread
// keeps the face it used last at hand, and lets go of it when the scope ends.
class FaceCheckScope {
public:
    FaceCheckScope();
    ~FaceCheckScope();
    FaceCheckScope(const FaceCheckScope&) = delete;
    FaceCheckScope& operator=(const FaceCheckScope&) = delete;
};

// The check scope the calling thread is in, 0 outside any: what a caller finds out about
// font files (such as which file of a folder a font is) may be kept while this stays the
// same and is not 0, and must be found out again otherwise.
std::uint64_t CurrentFaceCheckScope();

// Drops every face that no call is using (for tests and for hosts that want the memory back).
void ClearFaceCache();

} // namespace icons
