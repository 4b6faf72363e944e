// Draw, seen through a device context that records what it is asked to draw.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/quarnel_extension.h"
#include "platform/text.h"

namespace {

struct EllipseCall {
    RECT rect;
    QnPen pen;
    COLORREF brush;
};

struct TextCall {
    std::u16string text;
    RECT rect;
    QnFont font;
    COLORREF color;
};

// Stands in for a real device and keeps a copy of every argument. The two kinds of call go to
// separate vectors, so order also adds one letter per call to keep their sequence: "ET" means the
// circle was drawn first and the glyph on top of it.
class RecordingDC : public IDeviceContext {
public:
    explicit RecordingDC(int dpi = 96) : m_dpi(dpi) {}
    int GetLogPixelsY() const override { return m_dpi; }
    void Ellipse(const RECT& rect, const QnPen& pen, COLORREF brush) override
    {
        ellipses.push_back({rect, pen, brush});
        order += 'E';
    }
    void DrawCenteredText(std::u16string_view text, const RECT& rect, const QnFont& font, COLORREF color) override
    {
        // The view is copied into a string because the text it points to may not outlive the call,
        // while the tests read it after Draw has returned.
        texts.push_back({std::u16string(text), rect, font, color});
        order += 'T';
    }

    std::vector<EllipseCall> ellipses;
    std::vector<TextCall> texts;
    std::string order;

private:
    int m_dpi;
};

RECT Rect(int l, int t, int r, int b)
{
    RECT x;
    x.left = l;
    x.top = t;
    x.right = r;
    x.bottom = b;
    return x;
}

// Comparing rectangles as text makes a failed check print all four edges.
std::string Show(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

} // namespace

TEST(Draw, ButtonSquareIsAsHighAsTheRectAndCentredOnlyWhenWider)
{
    // The side of the square is the height of the given rectangle, and it moves right by half the
    // spare width. For 50 by 80 the spare width is negative, (50 - 80) / 2 = -15, and the left
    // edge must stay at 0 instead of moving to -15.
    struct Case {
        RECT given;
        RECT square;
    };
    const Case cases[] = {
        {Rect(0, 0, 100, 60), Rect(20, 0, 80, 60)},  // moved right by (100 - 60) / 2
        {Rect(10, 5, 110, 65), Rect(30, 5, 90, 65)}, // in the designer's coordinates
        {Rect(0, 0, 61, 60), Rect(0, 0, 60, 60)},    // 1 / 2 rounds down
        {Rect(0, 0, 50, 80), Rect(0, 0, 80, 80)},    // higher than wide: reaches past the right edge
        {Rect(100, 100, 160, 160), Rect(100, 100, 160, 160)},
    };
    for (const Case& c : cases) {
        CQuarnelExtension ext;
        RecordingDC dc;
        ext.Draw(&dc, &c.given);
        // This has to hold before the first ellipse and text are read below.
        ASSERT_EQ(dc.order, "ET") << Show(c.given);
        EXPECT_EQ(Show(dc.ellipses[0].rect), Show(c.square)) << Show(c.given);
        // The glyph is centred in the same square, after the move.
        EXPECT_EQ(Show(dc.texts[0].rect), Show(c.square)) << Show(c.given);
    }
}

TEST(Draw, PenTakesTheBackgroundColourWhenTheBorderWidthIsZero)
{
    struct Case {
        int width;
        COLORREF penColor;
    };
    // The two colours differ, so a pen that takes the wrong one is noticed.
    const COLORREF border = RGB(200, 0, 0), background = RGB(0, 0, 200);
    const Case cases[] = {{0, background}, {1, border}, {10, border}};
    for (const Case& c : cases) {
        CQuarnelExtension ext;
        ext.buttonBorderWidth = c.width;
        ext.buttonBorderColor = border;
        ext.buttonBackgroundColor = background;
        RecordingDC dc;
        const RECT r = Rect(0, 0, 40, 40);
        ext.Draw(&dc, &r);
        ASSERT_EQ(dc.ellipses.size(), 1u);
        // The width is passed on unchanged, even as 0. Just the colour switches, so whatever line
        // the device draws for such a pen blends in with the fill.
        EXPECT_EQ(dc.ellipses[0].pen.width, c.width);
        EXPECT_EQ(dc.ellipses[0].pen.color, c.penColor) << c.width;
        EXPECT_EQ(dc.ellipses[0].brush, background);
    }
}

TEST(Draw, EmptyIconDrawsOnlyTheCircle)
{
    CQuarnelExtension ext;
    // An empty name skips the text call altogether. A name that the font doesn't know is
    // different: in the glyph test below it still reaches the device, in some fonts with empty
    // text.
    ext.buttonIcon.clear();
    RecordingDC dc;
    const RECT r = Rect(0, 0, 60, 60);
    ext.Draw(&dc, &r);
    EXPECT_EQ(dc.order, "E");
}

TEST(Draw, FontHeightGoesThroughWholePointsAndRoundsToNearest)
{
    // The size in pixels becomes whole points, cut toward zero, and then pixels again, rounded to
    // nearest. At 120 dpi a size of 14 gives 14 * 72 / 120 = 8.4, cut to 8 points, and 8 * 120 /
    // 72 = 13.33, so the height is 13.
    struct Case {
        int dpi;
        int size;
        int height;
    };
    const Case cases[] = {
        {96, 32, 32},                               // points -24
        {120, 32, 32},                              // points -19, -31.67 rounds to -32
        {144, 32, 32}, {72, 20, 20}, {120, 12, 12}, // -11.67 rounds up, not down
        {120, 14, 13},                              // points -8.4 truncate to -8, so a pixel is lost
        {96, 13, 12},                               // points -9.75 truncate to -9
        {0, 32, 32},                                // a device without a resolution counts as 96 dpi
    };
    for (const Case& c : cases) {
        CQuarnelExtension ext;
        ext.buttonIconSize = c.size;
        // The resolution is fixed when the recorder is built, so each case needs a new one.
        RecordingDC dc(c.dpi);
        const RECT r = Rect(0, 0, 60, 60);
        ext.Draw(&dc, &r);
        ASSERT_EQ(dc.texts.size(), 1u);
        EXPECT_EQ(dc.texts[0].font.height, c.height) << c.dpi << " dpi, size " << c.size;
    }
}

TEST(Draw, GlyphAndFaceNameByFontKind)
{
    // The face is the family name given to the device, which can differ from the configured font
    // name. The text is the single character for the icon, or empty if there is none.
    struct Case {
        const char16_t* font;
        const char16_t* icon;
        std::u16string face;
        std::u16string text;
    };
    // The kinds of font treat an unknown name differently. Font Awesome and Glyphicons give empty
    // text, while Material Icons falls back to U+E88A. For Glyphicons the name "e001" stands for
    // the character U+E001 itself.
    const Case cases[] = {
        {u"Font Awesome", u"th", u"FontAwesome", u"\uF00A"},
        {u"FontAwesome", u"search", u"FontAwesome", u"\uF002"},
        {u"Font Awesome", u"TH", u"FontAwesome", u""}, // exact match only
        {u"Font Awesome", u"no-such-icon", u"FontAwesome", u""},
        {u"Material Icons", u"search", u"Material Icons", u"\uE8B6"},
        {u"Material Icons", u"no-such-icon", u"Material Icons", u"\uE88A"},
        {u"Glyphicons Halflings", u"e001", u"GLYPHICONS Halflings", u"\uE001"},
        {u"Glyphicons Halflings", u"zzzz", u"GLYPHICONS Halflings", u""},
    };
    for (const Case& c : cases) {
        CQuarnelExtension ext;
        // The faces and glyphs expected above depend on these folders, so they are set before
        // Draw.
        ext.SetFontLibraryFolder(platform::U16(VELQUOR_ASSET_DIR "/font-library/"),
                                 platform::U16(VELQUOR_ASSET_DIR "/fontawesome/"));
        ext.iconFontName = c.font;
        ext.buttonIcon = c.icon;
        ext.buttonIconColor = RGB(1, 2, 3);
        RecordingDC dc;
        const RECT r = Rect(0, 0, 60, 60);
        ext.Draw(&dc, &r);
        ASSERT_EQ(dc.texts.size(), 1u);
        const TextCall& t = dc.texts[0];
        EXPECT_EQ(t.font.faceName, c.face);
        // The failure message narrows the icon name one character at a time, which works because
        // the names in the table are plain ASCII.
        EXPECT_EQ(t.text, c.text) << std::string(c.icon, c.icon + std::char_traits<char16_t>::length(c.icon));
        // 400 is the normal weight; the font must be upright and plain whatever its kind.
        EXPECT_EQ(t.font.weight, 400);
        EXPECT_FALSE(t.font.italic);
        EXPECT_FALSE(t.font.underline);
        EXPECT_EQ(t.color, RGB(1, 2, 3));
    }
}

TEST(Draw, LongFamilyNameIsCutTo31Characters)
{
    // A library font without a file keeps its own name as the family.
    const std::u16string name = u"An Icon Font With A Very Long Family Name";
    // A shorter name would pass without being cut, so the test first makes sure that the limit is
    // exceeded.
    ASSERT_GT(name.size(), 31u);
    CQuarnelExtension ext;
    ext.iconFontName = name;
    RecordingDC dc;
    const RECT r = Rect(0, 0, 60, 60);
    ext.Draw(&dc, &r);
    ASSERT_EQ(dc.texts.size(), 1u);
    // A Windows font structure has room for 32 characters including the closing zero, which leaves
    // 31. The name here ends after "Long F".
    EXPECT_EQ(dc.texts[0].font.faceName, name.substr(0, 31));
}

TEST(Draw, NullArgumentsDrawNothing)
{
    CQuarnelExtension ext;
    RecordingDC dc;
    const RECT r = Rect(0, 0, 60, 60);
    // With no device there is nothing to record, so this call only has to return. The next one
    // must also leave the recorder untouched, which shows that the rectangle is checked before the
    // first drawing call.
    ext.Draw(nullptr, &r);
    ext.Draw(&dc, nullptr);
    EXPECT_EQ(dc.order, "");
}
