// The outline walk reports the segments FreeType's own decomposition reports, point for point.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include "icons/outline_walk.h"

namespace {

// The segments as text, one per line.
struct Log {
    // Each segment starts with its own newline, so a refused outline's "error" is always the last
    // line, which the test of bad contour ends relies on.
    std::string text;
    void Point(const FT_Vector& v) { text += " " + std::to_string(v.x) + "," + std::to_string(v.y); }
    // The comma runs the append first and the point after it, so a move to (4,5) logs as "M 4,5"
    // on a new line.
    void MoveTo(const FT_Vector& to) { text += "\nM", Point(to); }
    void LineTo(const FT_Vector& to) { text += "\nL", Point(to); }
    void ConicTo(const FT_Vector& c, const FT_Vector& to) { text += "\nQ", Point(c), Point(to); }
    void CubicTo(const FT_Vector& c1, const FT_Vector& c2, const FT_Vector& to)
    {
        text += "\nC", Point(c1), Point(c2), Point(to);
    }
};

// FreeType's decomposition of outline into a log; "error" appended when it fails.
std::string FreeTypeLog(const FT_Outline& outline)
{
    // Zeroed so that shift and delta are 0: FreeType then hands over the coordinates unscaled,
    // which the point-for-point comparison needs.
    FT_Outline_Funcs funcs{};
    // The comma expression returns 0 after logging. FreeType takes any other value as an error and
    // stops the decomposition there. The user pointer is the log passed to FT_Outline_Decompose
    // below.
    funcs.move_to = [](const FT_Vector* to, void* user) { return static_cast<Log*>(user)->MoveTo(*to), 0; };
    funcs.line_to = [](const FT_Vector* to, void* user) { return static_cast<Log*>(user)->LineTo(*to), 0; };
    funcs.conic_to = [](const FT_Vector* c, const FT_Vector* to, void* user) {
        return static_cast<Log*>(user)->ConicTo(*c, *to), 0;
    };
    funcs.cubic_to = [](const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
        return static_cast<Log*>(user)->CubicTo(*c1, *c2, *to), 0;
    };
    Log log;
    // The cast is there only because FreeType's signature lacks const. Segments reported before a
    // failure stay in the log, so the comparison also covers how far each side got before it gave
    // up.
    if (FT_Outline_Decompose(const_cast<FT_Outline*>(&outline), &funcs, &log) != 0)
        log.text += "\nerror";
    return log.text;
}

using icons::OutlineRefusal;

// The walk's log, "error" appended when it refuses the outline, and why in refusal.
std::string WalkLog(const FT_Outline& outline, OutlineRefusal* refusal = nullptr)
{
    Log log;
    // The log is the sink the walk reports to, with the same four calls as the FreeType callbacks
    // make, so both texts have one format.
    const OutlineRefusal why = icons::WalkOutline(outline, log);
    if (why != OutlineRefusal::none)
        log.text += "\nerror";
    // Written on success too, as none, so a caller may pass an uninitialised variable.
    if (refusal)
        *refusal = why;
    return log.text;
}

// FreeType 2.13.3 made contour ends unsigned; -1 is then past every point.
using End = std::remove_pointer_t<decltype(FT_Outline::contours)>;

// These must be constants: the shapes below put them in braces into tags of either signedness,
// where a char known only at run time would be a narrowing error.
constexpr char kOn = FT_CURVE_TAG_ON, kConic = FT_CURVE_TAG_CONIC, kCubic = FT_CURVE_TAG_CUBIC;

// One hand-made outline with the result expected of it. It owns the arrays that the FT_Outline
// from Outline() points into.
struct Shape {
    const char* what;
    std::vector<FT_Vector> points;
    // FreeType 2.13.3 made tags and contour ends unsigned; take whatever the header says.
    std::vector<std::remove_pointer_t<decltype(FT_Outline::tags)>> tags;
    // Index of the last point of each contour, inclusive: {2, 5} makes contours of points 0 to 2
    // and 3 to 5.
    std::vector<End> ends;
    // Last and defaulted, so that rows for accepted outlines can leave it out.
    OutlineRefusal refusal = OutlineRefusal::none; // what the walk says of it
    // The result borrows the vectors' storage: it is valid only while this shape lives and its
    // vectors keep their size. Not const, because FT_Outline holds pointers to mutable data.
    FT_Outline Outline()
    {
        FT_Outline o{};
        // The casts follow the header's field types, which differ between FreeType versions.
        o.n_points = static_cast<decltype(o.n_points)>(points.size());
        o.n_contours = static_cast<decltype(o.n_contours)>(ends.size());
        o.points = points.data();
        o.tags = tags.data();
        o.contours = ends.data();
        return o;
    }
};

} // namespace

// Every glyph of the icon fonts at hand, TrueType (quadratic) and CFF (cubic) outlines.
TEST(OutlineWalk, EveryGlyphOfTheIconFontsAsFreeTypeDecomposesIt)
{
    const char* const fonts[] = {
        VELQUOR_ASSET_DIR "/fontawesome/fontawesome-webfont.ttf",
        VELQUOR_ASSET_DIR "/font-library/Material Icons/MaterialIcons-Regular.ttf",
        VELQUOR_ASSET_DIR "/font-library/Glyphicons Halflings/glyphicons-halflings-regular.ttf",
        VELQUOR_ASSET_DIR "/icon-fonts/font-awesome/fonts/FontAwesome.otf",
        VELQUOR_ASSET_DIR "/icon-fonts/mdi/fonts/materialdesignicons-webfont.ttf",
        VELQUOR_ASSET_DIR "/icon-fonts/remixicon/remixicon.ttf",
    };
    FT_Library library;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    for (const char* font : fonts) {
        FT_Face face;
        ASSERT_EQ(FT_New_Face(library, font, 0, &face), 0) << font;
        // Glyphs with at least one point; checked after the loop so that skipped glyphs cannot
        // make the test pass with nothing compared.
        long compared = 0;
        for (long glyph = 0; glyph < face->num_glyphs; ++glyph) {
            // Without scaling the points stay in whole font units and no character size has to be
            // set first. Glyphs that fail to load or are not outlines are skipped.
            if (FT_Load_Glyph(face, static_cast<FT_UInt>(glyph),
                              FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0 ||
                face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
                continue;
            // This refers to the face's single glyph slot, which the next FT_Load_Glyph
            // overwrites, so both logs are taken before the loop goes on.
            const FT_Outline& outline = face->glyph->outline;
            const std::string expected = FreeTypeLog(outline);
            ASSERT_EQ(WalkLog(outline), expected) << font << " glyph " << glyph;
            // Adds 1 or 0. An outline with no points gives two empty logs and proves nothing, so
            // it is not counted.
            compared += outline.n_points > 0;
        }
        EXPECT_GT(compared, face->num_glyphs / 2) << font;
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
}

// Contours FreeType takes as they are, including the unusual starts and ends.
TEST(OutlineWalk, ContourStartsEndsAndErrorsAsFreeTypeHasThem)
{
    // With conic points at both ends the contour starts halfway between them. In the odd-sums row,
    // (1,0) and (7,11) add up to (8,11), which gives a start of (4,5). In the negative row the
    // sums are (-9,-15), and integer division gives (-4,-7) where a shift would give (-5,-8).
    Shape shapes[] = {
        {"starts on a conic point, ends on the curve", {{0, 0}, {10, 0}, {10, 10}}, {kConic, kOn, kOn}, {2}},
        {"starts and ends on conic points (odd sums)", {{1, 0}, {10, 3}, {7, 11}}, {kConic, kOn, kConic}, {2}},
        {"negative halves round towards zero", {{-1, -3}, {-10, 3}, {-8, -12}}, {kConic, kOn, kConic}, {2}},
        {"one conic point alone", {{5, 5}}, {kConic}, {0}},
        {"one point on the curve", {{5, 5}}, {kOn}, {0}},
        {"conic points in a row",
         {{0, 0}, {10, 1}, {21, 9}, {3, 30}, {0, 20}},
         {kOn, kConic, kConic, kConic, kOn},
         {4}},
        {"closed by a conic", {{0, 0}, {10, 0}, {10, 10}}, {kOn, kOn, kConic}, {2}},
        {"closed by a cubic", {{0, 0}, {10, 0}, {10, 10}}, {kOn, kCubic, kCubic}, {2}},
        {"cubic to a point", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {kOn, kCubic, kCubic, kOn}, {3}},
        {"two contours",
         {{0, 0}, {9, 0}, {9, 9}, {20, 20}, {30, 20}, {30, 30}},
         {kOn, kOn, kConic, kConic, kOn, kOn},
         {2, 5}},
        {"starts on a cubic point",
         {{0, 0}, {10, 0}, {10, 10}},
         {kCubic, kCubic, kOn},
         {2},
         OutlineRefusal::contourStartsOnCubic},
        {"one cubic point",
         {{0, 0}, {10, 0}, {10, 10}},
         {kOn, kCubic, kOn},
         {2},
         OutlineRefusal::cubicControlNotPaired},
        {"cubic point at the end",
         {{0, 0}, {10, 0}, {10, 10}},
         {kOn, kOn, kCubic},
         {2},
         OutlineRefusal::cubicControlNotPaired},
        {"conic then cubic",
         {{0, 0}, {10, 0}, {10, 10}, {0, 10}},
         {kOn, kConic, kCubic, kCubic},
         {3},
         OutlineRefusal::cubicAfterConic},
        {"flags beside the tag", {{0, 0}, {10, 0}, {10, 10}}, {kOn | 0x20, kConic | 0x08, kOn | 0x10}, {2}},
        {"error after a good contour",
         {{0, 0}, {9, 0}, {9, 9}, {20, 20}, {30, 20}},
         {kOn, kOn, kOn, kCubic, kOn},
         {2, 4},
         OutlineRefusal::contourStartsOnCubic},
    };
    for (Shape& shape : shapes) {
        const FT_Outline outline = shape.Outline();
        OutlineRefusal refusal;
        // Rows with a refusal must match as well: both logs then hold the same segments followed
        // by "error". This line also sets refusal, so it has to come before the next check.
        EXPECT_EQ(WalkLog(outline, &refusal), FreeTypeLog(outline)) << shape.what;
        EXPECT_EQ(refusal, shape.refusal) << shape.what;
    }
}

// Contour ends no loader gives: refused without reading outside the points.
TEST(OutlineWalk, ContourEndsOutsideThePointsAreRefused)
{
    // A negative end is past every point where FreeType made the ends unsigned (2.13.3).
    constexpr OutlineRefusal negative =
        std::is_signed<End>::value ? OutlineRefusal::contourEndBeforeStart : OutlineRefusal::contourEndOutsidePoints;
    // FreeType is not asked here; the expected reason stands in each row. Two points allow ends 0
    // and 1, so an end of 2 is the first one outside. With ends {1, 0} the second contour would
    // start at point 2 and end at 0.
    Shape shapes[] = {
        {"end past the points", {{0, 0}, {10, 0}}, {kOn, kOn}, {2}, OutlineRefusal::contourEndOutsidePoints},
        {"end before the start",
         {{0, 0}, {10, 0}, {10, 10}},
         {kOn, kOn, kOn},
         {1, 0},
         OutlineRefusal::contourEndBeforeStart},
        {"negative end", {{0, 0}}, {kOn}, {static_cast<End>(-1)}, negative},
        {"contours and no points", {}, {}, {0}, OutlineRefusal::contourEndOutsidePoints},
    };
    for (Shape& shape : shapes) {
        const FT_Outline outline = shape.Outline();
        OutlineRefusal refusal;
        const std::string log = WalkLog(outline, &refusal);
        // Takes the last line only, so segments logged before the refusal do not matter. In an
        // empty log rfind gives npos, and adding 1 wraps it to 0, so the check fails cleanly
        // instead of throwing.
        EXPECT_EQ(log.substr(log.rfind('\n') + 1), "error") << shape.what;
        EXPECT_EQ(refusal, shape.refusal) << shape.what;
    }
}
