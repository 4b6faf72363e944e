// An icon as an inline SVG element made from its glyph outline in the library's font file.
//
// FreeType lays the glyph out as a single centred line of text would sit in a 1000 x 1000
// box at em size S; the outline is walked once, quadratic segments become cubic ones, and
// every point is rounded to an integer with y growing downwards.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "core/text_helpers.h"
#include "icons/face_cache.h"
#include "icons/icon_font_discovery.h"
#include "icons/icon_library.h"
#include "icons/icon_tables.h"
#include "icons/map_code.h"
#include "icons/outline_walk.h"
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

// The points of an outline in room that is kept from one glyph to the next, written in place
// by the outline walk.
class PointList {
public:
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    std::size_t capacity() const { return m_capacity; }
    void clear() { m_size = 0; }
    const OutlinePoint* data() const { return m_data.get(); }
    // Room for n points from the first one on, for the caller to fill; the list is left empty.
    OutlinePoint* Room(std::size_t n)
    {
        m_size = 0;
        if (n > m_capacity) {
            m_data.reset(new OutlinePoint[n]);
            m_capacity = n;
        }
        return m_data.get();
    }
    // The first n points of the room are the list.
    void SetSize(std::size_t n) { m_size = n; }
    void Release()
    {
        m_data.reset();
        m_size = m_capacity = 0;
    }

private:
    std::unique_ptr<OutlinePoint[]> m_data;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};

// Coordinates of a real glyph stay far below this; a broken font or a hostile icon size is
// held to it, so that no later step overflows an int.
constexpr double kCoordinateLimit = 1e8;

[[gnu::always_inline]] inline int RoundToInt(double v)
{
    if (!(v > -kCoordinateLimit)) // NaN too
        v = -kCoordinateLimit;
    if (v > kCoordinateLimit)
        v = kCoordinateLimit;
    // floor(v + 0.5) without a library call: truncation, one down for a negative fraction.
    const double t = v + 0.5;
    const int truncated = static_cast<int>(t);
    if (t >= 0)
        return truncated;
    return truncated - (t < static_cast<double>(truncated) ? 1 : 0);
}

// A point in layout coordinates, x and y side by side, so that both are worked out by the
// same instructions. Each lane is computed exactly as the same double arithmetic on its own.
using Pair = double __attribute__((vector_size(16)));
using LongPair = long long __attribute__((vector_size(16)));

// Collects the outline as it is walked, into room for every point the walk can report (three
// per point of the outline and one more per contour). Coordinates arrive in font units; the
// bounds of the rounded points are kept as they are written.
struct OutlineBuilder {
    Pair origin{0, 0};              // where the glyph's origin lies: x, and the baseline
    Pair scale{1, -1};              // font units to layout units, y growing downwards
    Pair current{0, 0};             // the current point, unrounded
    OutlinePoint* out = nullptr;    // where the next point goes
    OutlinePoint* figure = nullptr; // the first point of the open figure; null when none is
    // Bounds of the points rounded in one step, as the values they were truncated from
    // (truncation of values of 1 or more keeps their order), starting beyond any of them...
    Pair low{2 * kCoordinateLimit, 2 * kCoordinateLimit};
    Pair high{-2 * kCoordinateLimit, -2 * kCoordinateLimit};
    // ... and of the points rounded step by step.
    int minX = INT_MAX;
    int maxX = INT_MIN;
    int minY = INT_MAX;
    int maxY = INT_MIN;

    [[gnu::always_inline]] Pair Map(const FT_Vector& v) const
    {
        const LongPair units{v.x, v.y};
        return origin + __builtin_convertvector(units, Pair) * scale;
    }

    // Written in its place, x and y together and then the type: a point put together first and
    // then copied is read back wider than it was written, which stalls the processor on every
    // point.
    [[gnu::always_inline]] void Add(Pair p, std::uint8_t type)
    {
        // Both halves up from at least 1 and below the limit (NaN is neither): the rounded
        // point is their truncation (what RoundToInt gives there, without its steps).
        const Pair half = p + 0.5;
        if (__builtin_expect(
                half[0] >= 1.0 && half[0] < kCoordinateLimit && half[1] >= 1.0 && half[1] < kCoordinateLimit, 1)) {
            out->x = static_cast<int>(half[0]);
            out->y = static_cast<int>(half[1]);
            low = half < low ? half : low;
            high = half > high ? half : high;
        } else {
            out->x = RoundToInt(p[0]);
            out->y = RoundToInt(p[1]);
            minX = std::min(minX, out->x);
            maxX = std::max(maxX, out->x);
            minY = std::min(minY, out->y);
            maxY = std::max(maxY, out->y);
        }
        out->type = type;
        ++out;
    }

    // The bounds of every point written.
    void Bounds(int& x0, int& x1, int& y0, int& y1) const
    {
        x0 = std::min(minX, static_cast<int>(low[0]));
        x1 = std::max(maxX, static_cast<int>(high[0]));
        y0 = std::min(minY, static_cast<int>(low[1]));
        y1 = std::max(maxY, static_cast<int>(high[1]));
    }

    // A figure is closed by a flag on its last point; a final straight line back to the
    // start point is implied by that flag and left out (it ends where the figure starts, so
    // the bounds stay as they are).
    [[gnu::always_inline]] void CloseFigure()
    {
        if (!figure)
            return;
        const OutlinePoint* const start = figure;
        figure = nullptr;
        if (out - start > 2 && out[-1].type == kLine && out[-1].x == start->x && out[-1].y == start->y)
            --out;
        if (out - start > 1)
            out[-1].type |= kCloseFlag;
    }

    [[gnu::always_inline]] void MoveTo(const FT_Vector& to)
    {
        CloseFigure();
        current = Map(to);
        figure = out;
        Add(current, kStart);
    }

    [[gnu::always_inline]] void LineTo(const FT_Vector& to)
    {
        current = Map(to);
        Add(current, kLine);
    }

    [[gnu::always_inline]] void ConicTo(const FT_Vector& control, const FT_Vector& to)
    {
        const Pair c = Map(control);
        const Pair end = Map(to);
        // The cubic with the same curve: control points two thirds of the way to the
        // quadratic control point.
        Add(current + 2.0 / 3.0 * (c - current), kBezier);
        Add(end + 2.0 / 3.0 * (c - end), kBezier);
        Add(end, kBezier);
        current = end;
    }

    [[gnu::always_inline]] void CubicTo(const FT_Vector& c1, const FT_Vector& c2, const FT_Vector& to)
    {
        const Pair p1 = Map(c1);
        const Pair p2 = Map(c2);
        current = Map(to);
        Add(p1, kBezier);
        Add(p2, kBezier);
        Add(current, kBezier);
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

// Where the points of a glyph end up: moved so that its top-left corner is at the origin (but
// by no more than the layout box), then, when it is narrower than the box of the icon, centred
// in that box in both directions. The same arithmetic as moving and centring the points in
// place, done as each point is written.
struct Placement {
    int shiftX = 0;
    int shiftY = 0;
    bool centre = false;
    float dx = 0;
    float dy = 0;
    // Whether the placement comes down to adding whole numbers: always when the glyph is not
    // centred, and when it is, as long as every single-precision sum below stays within 2^22,
    // where a float holds each half unit exactly. The centring distances are halves (an int
    // over two), so the rounded sum is the point plus the rounded distance.
    bool byOffsets = true;
    int offsetX = 0;
    int offsetY = 0;

    // floor(v + 0.5f) for the values a placed point takes (well inside the int range).
    static int FloorHalfUp(float v)
    {
        const float t = v + 0.5f;
        const int truncated = static_cast<int>(t);
        if (t >= 0)
            return truncated;
        return truncated - (t < static_cast<float>(truncated) ? 1 : 0);
    }
    template <bool ByOffsets> int X(int x) const
    {
        return ByOffsets ? x + offsetX : FloorHalfUp(static_cast<float>(x - shiftX) + dx);
    }
    template <bool ByOffsets> int Y(int y) const
    {
        return ByOffsets ? y + offsetY : FloorHalfUp(static_cast<float>(y - shiftY) + dy);
    }

    // For points from (minX, minY) to (maxX, maxY) in a box of that size.
    static Placement Of(int minX, int maxX, int minY, int maxY, int box)
    {
        Placement at;
        at.shiftX = std::min(1000, minX);
        at.shiftY = std::min(1000, minY);
        at.offsetX = -at.shiftX;
        at.offsetY = -at.shiftY;
        const int w = maxX - minX;
        const int h = maxY - minY;
        if (w >= box)
            return at;
        at.centre = true;
        at.dx = static_cast<float>(box - w) / 2.0f;
        at.dy = static_cast<float>(box - h) / 2.0f;
        // Points moved by the shift lie from low to high; then d is added and a half.
        const auto exact = [](int low, int high, float d) {
            const double reach = std::max(std::fabs(static_cast<double>(low)), std::fabs(static_cast<double>(high)));
            return reach + std::fabs(static_cast<double>(d)) + 1 < 4194304.0;
        };
        at.byOffsets =
            exact(minX - at.shiftX, maxX - at.shiftX, at.dx) && exact(minY - at.shiftY, maxY - at.shiftY, at.dy);
        if (at.byOffsets) {
            at.offsetX += static_cast<int>(std::floor(static_cast<double>(at.dx) + 0.5));
            at.offsetY += static_cast<int>(std::floor(static_cast<double>(at.dy) + 0.5));
        }
        return at;
    }
};

// The glyph laid out at em size box in points (in room of the caller's), centred in the
// layout box, with where its points go in the icon's box. No points when the font or the glyph
// cannot be loaded.
Placement RawOutline(const QnString& fontPath, char32_t character, int box, PointList& points)
{
    points.clear();
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
    icons::WithFontFace(fontPath, [&](FT_Face face) {
        // In font units, as drawn (the linear advances, which are not read, left unscaled).
        if (FT_IS_SCALABLE(face) && face->units_per_EM > 0 &&
            FT_Load_Glyph(face, GlyphIndex(face, character),
                          FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP | FT_LOAD_LINEAR_DESIGN) == 0 &&
            face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
            const FT_Outline& outline = face->glyph->outline;
            const auto count = [](long n) { return static_cast<std::size_t>(n > 0 ? n : 0); };
            OutlinePoint* const room = points.Room(3 * count(outline.n_points) + count(outline.n_contours) + 1);
            // A builder of its own, so that its fields can live in registers during the walk.
            OutlineBuilder b;
            b.out = room;
            const double scale = static_cast<double>(box) / face->units_per_EM;
            const double advance = static_cast<double>(face->glyph->metrics.horiAdvance) * scale;
            const double lineHeight = static_cast<double>(face->ascender - face->descender) * scale;
            b.scale = Pair{scale, -scale};
            b.origin = Pair{(kLayoutBox - advance) / 2,
                            (kLayoutBox - lineHeight) / 2 + static_cast<double>(face->ascender) * scale};
            // A refused outline draws nothing: a part of it would be a wrong icon.
            if (icons::WalkOutline(outline, b) == icons::OutlineRefusal::none) {
                b.CloseFigure();
                points.SetSize(static_cast<std::size_t>(b.out - room));
                b.Bounds(minX, maxX, minY, maxY);
            }
        }
    });

    if (points.empty())
        return Placement();
    return Placement::Of(minX, maxX, minY, maxY, box);
}

// The text of every number below 1000 in four units (its digits, a space, and nothing that
// counts after that) and the number of its digits.
struct SmallNumberTexts {
    char16_t text[1000][4];
    unsigned char digits[1000];
};

constexpr SmallNumberTexts MakeSmallNumberTexts()
{
    SmallNumberTexts t{};
    for (int v = 0; v < 1000; ++v) {
        int at = 0;
        if (v >= 100)
            t.text[v][at++] = static_cast<char16_t>(u'0' + v / 100);
        if (v >= 10)
            t.text[v][at++] = static_cast<char16_t>(u'0' + v / 10 % 10);
        t.text[v][at++] = static_cast<char16_t>(u'0' + v % 10);
        t.digits[v] = static_cast<unsigned char>(at);
        t.text[v][at] = u' ';
    }
    return t;
}

constexpr SmallNumberTexts kSmallNumberTexts = MakeSmallNumberTexts();

// Writes the path text into room reserved for it: the text is ASCII, and no point takes more
// than kMaxPointText units with the command and separators before it (a number below 1000 is
// written as four units, of which those past its digits and a space are written over or left
// past the end of the text).
struct PathWriter {
    static constexpr std::size_t kMaxPointText = 32;

    char16_t* p;

    void Put(char16_t c) { *p++ = c; }
    template <std::size_t N> void Put(const char16_t (&text)[N])
    {
        std::memcpy(p, text, (N - 1) * sizeof(char16_t));
        p += N - 1;
    }
    // As "%d" writes it, followed by a space when withSpace.
    template <bool withSpace> [[gnu::always_inline]] void Int(int v)
    {
        if (static_cast<unsigned>(v) < 1000) {
            std::memcpy(p, kSmallNumberTexts.text[v], sizeof kSmallNumberTexts.text[v]);
            p += kSmallNumberTexts.digits[v] + (withSpace ? 1 : 0);
            return;
        }
        LargeInt(v);
        if (withSpace)
            Put(u' ');
    }
    // Any other number, as "%d" writes it.
    [[gnu::noinline]] void LargeInt(int v)
    {
        unsigned u = v < 0 ? 0u - static_cast<unsigned>(v) : static_cast<unsigned>(v);
        if (v < 0)
            *p++ = u'-';
        int length = 1;
        for (unsigned rest = u; rest >= 10; rest /= 10)
            ++length;
        char16_t* const end = p + length;
        char16_t* q = end;
        do {
            *--q = static_cast<char16_t>(u'0' + u % 10);
            u /= 10;
        } while (u != 0);
        p = end;
    }
    // "x y", where the placement puts the point
    template <bool ByOffsets> [[gnu::always_inline]] void Point(const OutlinePoint& point, const Placement& at)
    {
        Int<true>(at.X<ByOffsets>(point.x));
        Int<false>(at.Y<ByOffsets>(point.y));
    }
};

// Room the path text of a glyph is written into, kept by each thread between icons (a large
// one is given back).
struct PathRoom {
    static constexpr std::size_t kKept = std::size_t{1} << 16;

    PointList points;
    std::unique_ptr<char16_t[]> text; // left unfilled: clearing it would cost more than writing
    std::size_t textSize = 0;

    char16_t* Text(std::size_t size)
    {
        if (size > textSize) {
            text.reset(new char16_t[size]);
            textSize = size;
        }
        return text.get();
    }
    void GiveBackLarge()
    {
        if (points.capacity() > kKept)
            points.Release();
        if (textSize > PathWriter::kMaxPointText * kKept) {
            text.reset();
            textSize = 0;
        }
    }
};

// Writes the path data of the points, placed, into room; returns its end.
template <bool ByOffsets> char16_t* WritePathData(char16_t* room, const PointList& list, const Placement& at)
{
    PathWriter w{room};
    bool figureOpen = false;
    // Held here: the text is written byte-wise, which the compiler must assume may change the list.
    const OutlinePoint* const points = list.data();
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0)
            w.Put(u' ');
        switch (points[i].type & ~kMarkerBits) {
        case kStart:
            if (figureOpen)
                w.Put(u"Z ");
            w.Put(u'M');
            w.Point<ByOffsets>(points[i], at);
            figureOpen = true;
            break;
        case kLine:
            w.Put(u'L');
            w.Point<ByOffsets>(points[i], at);
            break;
        case kLine | kCloseFlag:
            w.Put(u'L');
            w.Point<ByOffsets>(points[i], at);
            w.Put(u"Z ");
            figureOpen = false;
            break;
        case kBezier:
        case kBezier | kCloseFlag:
            if (i + 2 >= count)
                break;
            w.Put(u'C');
            w.Point<ByOffsets>(points[i], at);
            w.Put(u", ");
            w.Point<ByOffsets>(points[i + 1], at);
            w.Put(u", ");
            w.Point<ByOffsets>(points[i + 2], at);
            i += 2;
            break;
        default:
            break;
        }
    }
    return w.p;
}

} // namespace

QnString icons::IconLibrary::GetInlineSvg(QnStringView library, int iconSize, QnStringView icon, QnStringView className,
                                          IconMapRun* run) const
{
    // A hostile record may hold any size; the box saturates instead of overflowing.
    const int box = static_cast<int>(std::clamp<long long>(static_cast<long long>(iconSize) * 10, INT_MIN, INT_MAX));

    QnString character;
    // Kept by the thread, so that the name of Font Awesome's file is put together without
    // allocating for every icon.
    thread_local QnString fontAwesomePath;
    const QnString* fontPath = &fontAwesomePath;
    if (IsFontAwesome(library)) {
        character = GetFontAwesomeGlyph(icon);
        fontAwesomePath.assign(fontLibraryFolder2).append(kFontAwesomeFileName);
    } else {
        if (IsMaterialIcons(library)) {
            character = GetMaterialIconGlyph(icon);
        } else {
            std::shared_ptr<const IconMap> single;
            std::shared_ptr<const IconMap>& map = run ? run->map : single;
            if (!map)
                map = SharedIconFontMap(library);
            // The first entry of a name counts.
            const std::u16string_view* const code = map->FirstCode(icon);
            character = code ? MapCodeGlyph(*code) : QnString(1, char16_t(0xF100));
        }
        // Searched for in the library's folder once per check scope, as the face is checked.
        thread_local struct {
            std::uint64_t scope = 0;
            QnString folder;
            QnString name;
            QnString path;
        } found;
        const std::uint64_t scope = icons::CurrentFaceCheckScope();
        if (scope == 0 || found.scope != scope || found.folder != fontLibraryFolder || found.name != library) {
            found.path = GetIconFontFileName(library);
            found.scope = scope;
            found.folder = fontLibraryFolder;
            found.name = QnString(library);
        }
        fontPath = &found.path;
    }

    // A font exists only at a positive em size: a size of 0 (as a breakpoint entry that is not a
    // number loads) or below gives no outline, not a collapsed or mirrored one.
    thread_local PathRoom room;
    Placement placement;
    room.points.clear();
    if (!character.empty() && box > 0)
        placement = RawOutline(*fontPath, GlyphCodePoint(character), box, room.points);
    char16_t* const path = room.Text(PathWriter::kMaxPointText * room.points.size() + 1);
    char16_t* const pathEnd = placement.byOffsets ? WritePathData<true>(path, room.points, placement)
                                                  : WritePathData<false>(path, room.points, placement);
    const std::size_t pathLength = static_cast<std::size_t>(pathEnd - path);

    // Written in one string of the size it takes.
    static constexpr char16_t kOpen[] = u"<svg class=\"";
    static constexpr char16_t kViewBox[] = u"\" viewBox=\"0 0 ";
    static constexpr char16_t kHead[] = u"\" version=\"1.1\" xmlns=\"http://www.w3.org/2000/svg\">\r\n"
                                        u"   <g transform=\"scale(1)\">\r\n"
                                        u"   <path d=\"";
    static constexpr char16_t kTail[] = u"\"/>\r\n"
                                        u"   </g>\r\n"
                                        u"</svg>\r\n";
    const QnString size = FormatInt(box);
    QnString svg;
    svg.reserve(std::size(kOpen) + className.size() + std::size(kViewBox) + 2 * size.size() + 1 + std::size(kHead) +
                pathLength + std::size(kTail));
    svg.append(kOpen, std::size(kOpen) - 1);
    svg += className;
    svg.append(kViewBox, std::size(kViewBox) - 1);
    svg += size;
    svg += u' ';
    svg += size;
    svg.append(kHead, std::size(kHead) - 1);
    svg.append(path, pathLength);
    svg.append(kTail, std::size(kTail) - 1);
    room.GiveBackLarge();
    return svg;
}
