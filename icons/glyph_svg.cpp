// An icon as an inline SVG element made from its glyph outline in the library's font file.
//
// FreeType lays the glyph out as a single centred line of text would sit in a 1000 x 1000
// box at em size S; the outline is walked once, quadratic segments become cubic ones, and
// every point is rounded to an integer with y growing downwards.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include "core/quarnel_extension.h"
#include "core/text_helpers.h"
#include "icons/face_cache.h"
#include "icons/icon_font_discovery.h"
#include "icons/icon_tables.h"
#include "icons/map_code.h"
#include "platform/file_search.h"
#include "platform/text.h"

namespace {

constexpr double kLayoutBox = 1000.0;

// Point types of the outline, as the path writer reads them.
enum : std::uint8_t { kStart = 0, kLine = 1, kBezier = 3, kCloseFlag = 0x80, kMarkerBits = 0x30 };

struct OutlinePoint {
    int x;
    int y;
    std::uint8_t type;
};

// Coordinates of a real glyph stay far below this; a broken font or a hostile icon size is
// held to it, so that no later step overflows an int.
constexpr double kCoordinateLimit = 1e8;

int RoundToInt(double v)
{
    if (!(v > -kCoordinateLimit)) // NaN too
        v = -kCoordinateLimit;
    if (v > kCoordinateLimit)
        v = kCoordinateLimit;
    // floor(v + 0.5) without a library call: truncation, one down for a negative fraction.
    const double t = v + 0.5;
    const int truncated = static_cast<int>(t);
    return truncated - (t < static_cast<double>(truncated) ? 1 : 0);
}

// Collects the outline while FreeType walks it. Coordinates arrive in font units.
struct OutlineBuilder {
    double scale = 1;
    double originX = 0;
    double baseline = 0;
    double curX = 0; // the current point in layout coordinates, unrounded
    double curY = 0;
    std::size_t figureStart = 0;
    bool inFigure = false;
    std::vector<OutlinePoint> points;

    void Map(const FT_Vector* v, double& x, double& y) const
    {
        x = originX + static_cast<double>(v->x) * scale;
        y = baseline - static_cast<double>(v->y) * scale;
    }

    void Add(double x, double y, std::uint8_t type) { points.push_back({RoundToInt(x), RoundToInt(y), type}); }

    // A figure is closed by a flag on its last point; a final straight line back to the
    // start point is implied by that flag and left out.
    void CloseFigure()
    {
        if (!inFigure)
            return;
        inFigure = false;
        const std::size_t count = points.size() - figureStart;
        if (count > 2 && points.back().type == kLine && points.back().x == points[figureStart].x &&
            points.back().y == points[figureStart].y)
            points.pop_back();
        if (points.size() - figureStart > 1)
            points.back().type |= kCloseFlag;
    }

    static OutlineBuilder& Self(void* user) { return *static_cast<OutlineBuilder*>(user); }

    static int MoveTo(const FT_Vector* to, void* user)
    {
        OutlineBuilder& b = Self(user);
        b.CloseFigure();
        b.Map(to, b.curX, b.curY);
        b.figureStart = b.points.size();
        b.inFigure = true;
        b.Add(b.curX, b.curY, kStart);
        return 0;
    }

    static int LineTo(const FT_Vector* to, void* user)
    {
        OutlineBuilder& b = Self(user);
        b.Map(to, b.curX, b.curY);
        b.Add(b.curX, b.curY, kLine);
        return 0;
    }

    static int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user)
    {
        OutlineBuilder& b = Self(user);
        double cx, cy, x, y;
        b.Map(control, cx, cy);
        b.Map(to, x, y);
        // The cubic with the same curve: control points two thirds of the way to the
        // quadratic control point.
        b.Add(b.curX + 2.0 / 3.0 * (cx - b.curX), b.curY + 2.0 / 3.0 * (cy - b.curY), kBezier);
        b.Add(x + 2.0 / 3.0 * (cx - x), y + 2.0 / 3.0 * (cy - y), kBezier);
        b.Add(x, y, kBezier);
        b.curX = x;
        b.curY = y;
        return 0;
    }

    static int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user)
    {
        OutlineBuilder& b = Self(user);
        double x1, y1, x2, y2;
        b.Map(c1, x1, y1);
        b.Map(c2, x2, y2);
        b.Map(to, b.curX, b.curY);
        b.Add(x1, y1, kBezier);
        b.Add(x2, y2, kBezier);
        b.Add(b.curX, b.curY, kBezier);
        return 0;
    }
};

// The glyph of a character as the text engine finds it. A font with no Unicode character map
// but a symbol one is read through that, and there a character below U+0100 stands for the
// same code in U+F000 to U+F0FF, where symbol fonts keep their glyphs.
FT_UInt GlyphIndex(FT_Face face, char32_t character)
{
    if (!face->charmap)
        FT_Select_Charmap(face, FT_ENCODING_MS_SYMBOL);
    FT_UInt index = FT_Get_Char_Index(face, character);
    if (index == 0 && character < 0x100 && face->charmap && face->charmap->encoding == FT_ENCODING_MS_SYMBOL)
        index = FT_Get_Char_Index(face, 0xF000u + character);
    return index;
}

// The glyph laid out at em size emSize, centred in the layout box, with its top-left corner
// moved to the origin. Empty when the font or the glyph cannot be loaded.
std::vector<OutlinePoint> RawOutline(const QnString& fontPath, char32_t character, int emSize)
{
    std::vector<OutlinePoint> points;
    icons::WithFontFace(fontPath, [&](FT_Face face) {
        if (FT_IS_SCALABLE(face) && face->units_per_EM > 0 &&
            FT_Load_Glyph(face, GlyphIndex(face, character),
                          FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0 &&
            face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
            OutlineBuilder b;
            // A quadratic segment becomes three points, so no glyph needs more.
            b.points.reserve(3 * static_cast<std::size_t>(face->glyph->outline.n_points) + 1);
            b.scale = static_cast<double>(emSize) / face->units_per_EM;
            const double advance = static_cast<double>(face->glyph->metrics.horiAdvance) * b.scale;
            const double lineHeight = static_cast<double>(face->ascender - face->descender) * b.scale;
            b.originX = (kLayoutBox - advance) / 2;
            b.baseline = (kLayoutBox - lineHeight) / 2 + static_cast<double>(face->ascender) * b.scale;
            FT_Outline_Funcs funcs{};
            funcs.move_to = &OutlineBuilder::MoveTo;
            funcs.line_to = &OutlineBuilder::LineTo;
            funcs.conic_to = &OutlineBuilder::ConicTo;
            funcs.cubic_to = &OutlineBuilder::CubicTo;
            if (FT_Outline_Decompose(&face->glyph->outline, &funcs, &b) == 0) {
                b.CloseFigure();
                points = std::move(b.points);
            }
        }
    });

    int minX = 1000, minY = 1000;
    for (const OutlinePoint& p : points) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
    }
    for (OutlinePoint& p : points) {
        p.x -= minX;
        p.y -= minY;
    }
    return points;
}

// A glyph narrower than the box is centred in it, in both directions.
void CentreInBox(std::vector<OutlinePoint>& points, int box)
{
    int minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
    for (const OutlinePoint& p : points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const int w = maxX - minX;
    const int h = maxY - minY;
    if (w >= box)
        return;
    const float dx = static_cast<float>(box - w) / 2.0f;
    const float dy = static_cast<float>(box - h) / 2.0f;
    for (OutlinePoint& p : points) {
        p.x = static_cast<int>(std::floor(static_cast<float>(p.x) + dx + 0.5f));
        p.y = static_cast<int>(std::floor(static_cast<float>(p.y) + dy + 0.5f));
    }
}

// Writes the path text into room reserved for it: the text is ASCII, and no point takes more
// than kMaxPointText units with the command and separators before it.
struct PathWriter {
    static constexpr std::size_t kMaxPointText = 32;

    char16_t* p;

    void Put(char16_t c) { *p++ = c; }
    void Put(const char16_t* text)
    {
        while (*text)
            *p++ = *text++;
    }
    // As "%d" writes it.
    void Int(int v)
    {
        unsigned u = v < 0 ? 0u - static_cast<unsigned>(v) : static_cast<unsigned>(v);
        if (v < 0)
            *p++ = u'-';
        // Two digits at a time, from the last one back to where the number begins.
        static constexpr char kPairs[] =
            "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
            "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
            "8081828384858687888990919293949596979899";
        int length = 1;
        for (unsigned rest = u; rest >= 10; rest /= 10)
            ++length;
        char16_t* const end = p + length;
        char16_t* q = end;
        while (u >= 100) {
            const unsigned pair = 2 * (u % 100);
            u /= 100;
            *--q = static_cast<char16_t>(kPairs[pair + 1]);
            *--q = static_cast<char16_t>(kPairs[pair]);
        }
        if (u >= 10) {
            *--q = static_cast<char16_t>(kPairs[2 * u + 1]);
            *--q = static_cast<char16_t>(kPairs[2 * u]);
        } else {
            *--q = static_cast<char16_t>(u'0' + u);
        }
        p = end;
    }
    // "x y"
    void Point(const OutlinePoint& point)
    {
        Int(point.x);
        Put(u' ');
        Int(point.y);
    }
};

// Appends the path data of the points to d.
void AppendPathData(std::u16string& d, const std::vector<OutlinePoint>& points)
{
    // Room left unfilled: clearing it would cost more than writing the path.
    const std::unique_ptr<char16_t[]> room(new char16_t[PathWriter::kMaxPointText * points.size() + 1]);
    PathWriter w{room.get()};
    bool figureOpen = false;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i > 0)
            w.Put(u' ');
        switch (points[i].type & ~kMarkerBits) {
        case kStart:
            if (figureOpen)
                w.Put(u"Z ");
            w.Put(u'M');
            w.Point(points[i]);
            figureOpen = true;
            break;
        case kLine:
            w.Put(u'L');
            w.Point(points[i]);
            break;
        case kLine | kCloseFlag:
            w.Put(u'L');
            w.Point(points[i]);
            w.Put(u"Z ");
            figureOpen = false;
            break;
        case kBezier:
        case kBezier | kCloseFlag:
            if (i + 2 >= points.size())
                break;
            w.Put(u'C');
            w.Point(points[i]);
            w.Put(u", ");
            w.Point(points[i + 1]);
            w.Put(u", ");
            w.Point(points[i + 2]);
            i += 2;
            break;
        default:
            break;
        }
    }
    d.append(room.get(), static_cast<std::size_t>(w.p - room.get()));
}

} // namespace

QnString CQuarnelExtension::GetIconSVG(QnStringView icon, QnStringView className)
{
    // A hostile record may hold any size; the box saturates instead of overflowing.
    const int box =
        static_cast<int>(std::clamp<long long>(static_cast<long long>(itemIconSize) * 10, INT_MIN, INT_MAX));

    QnString character;
    QnString fontPath;
    if (IsFontAwesome(iconFontName)) {
        character = GetFontAwesomeGlyph(icon);
        fontPath = GetFontAwesomeFileName();
    } else {
        if (IsMaterialIcons(iconFontName)) {
            character = GetMaterialIconGlyph(icon);
        } else {
            const QnString mapKey = fontLibraryFolder + QnString(1, u'\0') + iconFontName;
            if (!inlineSvgMapHeld || mapKey != inlineSvgMapKey) {
                inlineSvgCodes.clear();
                QnStringArray map;
                GetIconFontMap(iconFontName, map);
                inlineSvgCodes.reserve(map.size());
                for (const QnString& entry : map) // the first entry of a name counts
                    inlineSvgCodes.emplace(ExtractField(entry, 0, u'|'), ExtractField(entry, 1, u'|'));
                inlineSvgMapKey = mapKey;
            }
            const auto found = inlineSvgCodes.find(QnString(icon));
            character = found == inlineSvgCodes.end() ? QnString(1, char16_t(0xF100)) : MapCodeGlyph(found->second);
        }
        fontPath = GetIconFontFileName(iconFontName);
    }

    // A font exists only at a positive em size: a size of 0 (as a breakpoint entry that is not a
    // number loads) or below gives no outline, not a collapsed or mirrored one.
    std::vector<OutlinePoint> points;
    if (!character.empty() && box > 0) {
        points = RawOutline(fontPath, GlyphCodePoint(character), box);
        if (!points.empty())
            CentreInBox(points, box);
    }

    // Written in one string, the path data straight into its place.
    const QnString size = FormatInt(box);
    QnString svg;
    svg.reserve(200 + className.size() + 12 * points.size());
    svg += u"<svg class=\"";
    svg += className;
    svg += u"\" viewBox=\"0 0 ";
    svg += size;
    svg += u' ';
    svg += size;
    svg += u"\" version=\"1.1\" xmlns=\"http://www.w3.org/2000/svg\">\r\n"
           u"   <g transform=\"scale(1)\">\r\n"
           u"   <path d=\"";
    AppendPathData(svg, points);
    svg += u"\"/>\r\n"
           u"   </g>\r\n"
           u"</svg>\r\n";
    return svg;
}
