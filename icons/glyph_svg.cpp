// An icon as an inline SVG element made from its glyph outline in the library's font file.
//
// FreeType lays the glyph out as a single centred line of text would sit in a 1000 x 1000
// box at em size S; the outline is walked once, quadratic segments become cubic ones, and
// every point is rounded to an integer with y growing downwards.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include "icons/map_code.h"
#include "core/quarnel_extension.h"
#include "core/text_helpers.h"
#include "icons/icon_font_discovery.h"
#include "icons/icon_tables.h"
#include "icons/font_file.h"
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
    return static_cast<int>(std::floor(v + 0.5));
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
    if (fontPath.empty())
        return points;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return points;
    FT_Face face = nullptr;
    if (icons::NewFontFace(library, fontPath, &face) == 0) {
        if (FT_IS_SCALABLE(face) && face->units_per_EM > 0 &&
            FT_Load_Glyph(face, GlyphIndex(face, character),
                          FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0 &&
            face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
            OutlineBuilder b;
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
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);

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

void AppendPoint(std::string& out, const OutlinePoint& p)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d %d", p.x, p.y);
    out += buf;
}

std::string PathData(const std::vector<OutlinePoint>& points)
{
    std::string d;
    bool figureOpen = false;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i > 0)
            d += ' ';
        switch (points[i].type & ~kMarkerBits) {
        case kStart:
            if (figureOpen)
                d += "Z ";
            d += 'M';
            AppendPoint(d, points[i]);
            figureOpen = true;
            break;
        case kLine:
            d += 'L';
            AppendPoint(d, points[i]);
            break;
        case kLine | kCloseFlag:
            d += 'L';
            AppendPoint(d, points[i]);
            d += "Z ";
            figureOpen = false;
            break;
        case kBezier:
        case kBezier | kCloseFlag:
            if (i + 2 >= points.size())
                break;
            d += 'C';
            AppendPoint(d, points[i]);
            d += ", ";
            AppendPoint(d, points[i + 1]);
            d += ", ";
            AppendPoint(d, points[i + 2]);
            i += 2;
            break;
        default:
            break;
        }
    }
    return d;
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
            QnStringArray map;
            GetIconFontMap(iconFontName, map);
            character = QnString(1, char16_t(0xF100));
            for (const QnString& entry : map)
                if (ExtractField(entry, 0, u'|') == icon) {
                    character = MapCodeGlyph(ExtractField(entry, 1, u'|'));
                    break;
                }
        }
        fontPath = GetIconFontFileName(iconFontName);
    }

    // A font exists only at a positive em size: a size of 0 (as a breakpoint entry that is not a
    // number loads) or below gives no outline, not a collapsed or mirrored one.
    std::string d;
    if (!character.empty() && box > 0) {
        std::vector<OutlinePoint> points = RawOutline(fontPath, GlyphCodePoint(character), box);
        if (!points.empty()) {
            CentreInBox(points, box);
            d = PathData(points);
        }
    }

    const QnString size = FormatInt(box);
    return u"<svg class=\"" + QnString(className) + u"\" viewBox=\"0 0 " + size + u" " + size +
           u"\" version=\"1.1\" xmlns=\"http://www.w3.org/2000/svg\">\r\n"
           u"   <g transform=\"scale(1)\">\r\n"
           u"   <path d=\"" +
           platform::U16(d) +
           u"\"/>\r\n"
           u"   </g>\r\n"
           u"</svg>\r\n";
}
