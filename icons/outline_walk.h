// The segments of a FreeType outline, in the order and with the points FT_Outline_Decompose
// reports them (no shift, no delta), given to an object whose calls the compiler can inline
// instead of to a function pointer per segment.
#pragma once

#include <ft2build.h>
#include FT_IMAGE_H

namespace icons {

// What WalkOutline made of an outline: walked whole, or why it stopped (where FreeType's
// walk fails with FT_Err_Invalid_Outline, or would read past the points).
enum class OutlineRefusal : unsigned char {
    none,                    // every contour walked
    contourEndBeforeStart,   // an empty contour: its end lies before its first point
    contourEndOutsidePoints, // its end lies at or past the number of points
    contourStartsOnCubic,    // its first point is a cubic control point
    cubicAfterConic,         // a cubic control point follows a conic one
    cubicControlNotPaired,   // a cubic control point without a second one after it
};

// Calls sink.MoveTo(to), sink.LineTo(to), sink.ConicTo(control, to) and
// sink.CubicTo(control1, control2, to), each with const FT_Vector& arguments, for every
// contour of outline. A contour that starts on a conic control point starts at the last point
// when that one is on the curve, else halfway between the two; two conic control points in a
// row have an on-curve point halfway between them (in integers, rounded towards zero); a
// contour not closed by a curve is closed by a line back to its start. A contour it refuses
// (see OutlineRefusal) ends the walk, the contours before it reported. FreeType's loaders
// give no contour end outside the points; FreeType's walk would read past them there.
template <class Sink> [[gnu::always_inline]] inline OutlineRefusal WalkOutline(const FT_Outline& outline, Sink& sink)
{
    const FT_Vector* const points = outline.points;
    // FreeType 2.13.3 made the tags unsigned char, earlier releases char; the walk reads
    // them as bytes either way.
    const auto* const tags = reinterpret_cast<const unsigned char*>(outline.tags);
    const int pointCount = outline.n_points;
    int first = 0;
    for (int n = 0; n < outline.n_contours; ++n) {
        const int last = outline.contours[n];
        if (last < first)
            return OutlineRefusal::contourEndBeforeStart;
        if (last >= pointCount)
            return OutlineRefusal::contourEndOutsidePoints;
        int limit = last;
        int at = first;
        FT_Vector start = points[first];
        const FT_Vector& end = points[last];
        const int firstTag = FT_CURVE_TAG(tags[first]);
        if (firstTag == FT_CURVE_TAG_CUBIC)
            return OutlineRefusal::contourStartsOnCubic;
        if (firstTag == FT_CURVE_TAG_CONIC) {
            if (FT_CURVE_TAG(tags[last]) == FT_CURVE_TAG_ON) {
                start = end;
                --limit;
            } else {
                start.x = (start.x + end.x) / 2;
                start.y = (start.y + end.y) / 2;
            }
            --at; // the first point is read as the contour's first segment
        }
        sink.MoveTo(start);

        bool closed = false; // by a curve ending at the start point
        while (at < limit && !closed) {
            ++at;
            const int tag = FT_CURVE_TAG(tags[at]);
            if (tag == FT_CURVE_TAG_ON) {
                sink.LineTo(points[at]);
            } else if (tag == FT_CURVE_TAG_CONIC) {
                FT_Vector control = points[at];
                for (;;) {
                    if (at >= limit) {
                        sink.ConicTo(control, start);
                        closed = true;
                        break;
                    }
                    ++at;
                    const int next = FT_CURVE_TAG(tags[at]);
                    if (next == FT_CURVE_TAG_ON) {
                        sink.ConicTo(control, points[at]);
                        break;
                    }
                    if (next != FT_CURVE_TAG_CONIC)
                        return OutlineRefusal::cubicAfterConic;
                    const FT_Vector middle{(control.x + points[at].x) / 2, (control.y + points[at].y) / 2};
                    sink.ConicTo(control, middle);
                    control = points[at];
                }
            } else {
                if (at + 1 > limit || FT_CURVE_TAG(tags[at + 1]) != FT_CURVE_TAG_CUBIC)
                    return OutlineRefusal::cubicControlNotPaired;
                at += 2;
                if (at <= limit) {
                    sink.CubicTo(points[at - 2], points[at - 1], points[at]);
                } else {
                    sink.CubicTo(points[at - 2], points[at - 1], start);
                    closed = true;
                }
            }
        }
        if (!closed)
            sink.LineTo(start);
        first = last + 1;
    }
    return OutlineRefusal::none;
}

} // namespace icons
