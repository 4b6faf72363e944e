// The preview drawn through the QPainter device context, checked pixel by pixel.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>

#include "host/edit/edit_window.h"
#include "host/edit/font_registration.h"
#include "host/edit/qpainter_device_context.h"
#include "host/session/host_session.h"
#include "host/session/module_loader.h"

namespace {

const QRgb kTransparent = qRgba(0, 0, 0, 0);

RECT Rect(int l, int t, int r, int b)
{
    RECT x;
    x.left = l;
    x.top = t;
    x.right = r;
    x.bottom = b;
    return x;
}

QImage Canvas(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QRgb Opaque(COLORREF c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }

// The bounding box of the pixels of one exact colour; empty when there are none.
QRect InkBox(const QImage& image, QRgb color, const QRect& within)
{
    QRect box;
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            if (image.pixel(x, y) == color)
                box |= QRect(x, y, 1, 1);
    return box;
}

void RegisterAssetFonts()
{
    RegisterIconFonts(QStringLiteral(VELQUOR_ASSET_DIR "/fontawesome"),
                      QStringLiteral(VELQUOR_ASSET_DIR "/font-library"));
}

const COLORREF kBorder = RGB(220, 20, 20);
const COLORREF kBackground = RGB(20, 20, 220);
const COLORREF kIcon = RGB(255, 255, 255);

} // namespace

TEST(QPainterDeviceContext, InsideFramePenAndExclusiveRightAndBottomEdges)
{
    struct Case {
        int penWidth;
        int band; // rows of pen colour at the top of the circle
    };
    const Case cases[] = {{0, 1}, {1, 1}, {4, 4}, {10, 10}};
    for (const Case& c : cases) {
        QImage image = Canvas(60, 60);
        {
            QPainter painter(&image);
            QPainterDeviceContext dc(painter);
            QnPen pen;
            pen.width = c.penWidth;
            pen.color = kBorder;
            dc.Ellipse(Rect(10, 10, 50, 50), pen, kBackground); // a 40-pixel square
        }
        SCOPED_TRACE(c.penWidth);
        // Top: the band starts on the square's first row and is as thick as the pen.
        EXPECT_EQ(image.pixel(30, 9), kTransparent);
        EXPECT_EQ(image.pixel(30, 10), Opaque(kBorder));
        EXPECT_EQ(image.pixel(30, 10 + c.band - 1), Opaque(kBorder));
        EXPECT_EQ(image.pixel(30, 10 + c.band), Opaque(kBackground));
        // Right and bottom: the last pixel inside is 49; 50 is outside.
        EXPECT_EQ(image.pixel(49, 30), Opaque(kBorder));
        EXPECT_EQ(image.pixel(50, 30), kTransparent);
        EXPECT_EQ(image.pixel(30, 49), Opaque(kBorder));
        EXPECT_EQ(image.pixel(30, 50), kTransparent);
        EXPECT_EQ(image.pixel(50 - c.band - 1, 30), Opaque(kBackground));
        // The left column mirrors the right one: the circle is symmetric in its square.
        EXPECT_EQ(image.pixel(10, 30), Opaque(kBorder));
        EXPECT_EQ(image.pixel(9, 30), kTransparent);
        // The square's corners lie outside the circle.
        for (const QPoint p : {QPoint(10, 10), QPoint(49, 10), QPoint(10, 49), QPoint(49, 49)})
            EXPECT_EQ(image.pixel(p), kTransparent) << p.x() << "," << p.y();
        EXPECT_EQ(InkBox(image, Opaque(kBorder), image.rect()), QRect(10, 10, 40, 40));
    }
}

TEST(QPainterDeviceContext, PenWiderThanTheRadiusFillsTheCircleWithThePen)
{
    QImage image = Canvas(20, 20);
    {
        QPainter painter(&image);
        QPainterDeviceContext dc(painter);
        QnPen pen;
        pen.width = 12;
        pen.color = kBorder;
        dc.Ellipse(Rect(0, 0, 20, 20), pen, kBackground);
    }
    EXPECT_EQ(image.pixel(10, 10), Opaque(kBorder));
    EXPECT_TRUE(InkBox(image, Opaque(kBackground), image.rect()).isEmpty());
}

TEST(QPainterDeviceContext, TextIsCentredInItsBoxAndClippedToIt)
{
    RegisterAssetFonts();
    QnFont font;
    font.faceName = u"FontAwesome";
    font.height = 32;
    const RECT box = Rect(20, 10, 80, 70);

    QImage image = Canvas(100, 80);
    {
        QPainter painter(&image);
        QPainterDeviceContext dc(painter);
        dc.DrawCenteredText(u"\uF00A", box, font, kIcon); // "th", a square grid of squares
    }
    const QRect ink = InkBox(image, Opaque(kIcon), image.rect());
    ASSERT_FALSE(ink.isEmpty());
    // Where DrawText puts it: the advance centred across the box, the 32-pixel cell (ascent
    // 1536 and descent 256 of 1792 units, so the em is 32 too) centred down it, and the glyph
    // in its cell as the icon font's outline places it.
    const QRawFont raw(QStringLiteral(VELQUOR_ASSET_DIR "/fontawesome/fontawesome-webfont.ttf"), 32);
    ASSERT_TRUE(raw.isValid());
    const QList<quint32> glyphs = raw.glyphIndexesForString(QStringLiteral("\uF00A"));
    ASSERT_EQ(glyphs.size(), 1);
    const QRectF outline = raw.pathForGlyph(glyphs[0]).boundingRect();
    const int advance = qRound(raw.advancesForGlyphIndexes(glyphs).value(0).x());
    const int penX = 20 + (60 - advance) / 2;
    const int baseline = 10 + (60 - 32) / 2 + 27;
    EXPECT_NEAR(ink.left(), penX + outline.left(), 1.5);
    EXPECT_NEAR(ink.right() + 1, penX + outline.right(), 1.5);
    EXPECT_NEAR(ink.top(), baseline + outline.top(), 1.5);
    EXPECT_NEAR(ink.bottom() + 1, baseline + outline.bottom(), 1.5);

    // A glyph larger than its box is cut at the box's edges.
    font.height = 200;
    QImage clipped = Canvas(100, 80);
    {
        QPainter painter(&clipped);
        QPainterDeviceContext dc(painter);
        dc.DrawCenteredText(u"\uF00A", box, font, kIcon);
    }
    QRect cut;
    for (int y = 0; y < clipped.height(); ++y)
        for (int x = 0; x < clipped.width(); ++x)
            if (clipped.pixel(x, y) != kTransparent)
                cut |= QRect(x, y, 1, 1);
    ASSERT_FALSE(cut.isEmpty());
    EXPECT_TRUE(QRect(20, 10, 60, 60).contains(cut)) << cut.x() << "," << cut.y() << " " << cut.width();
}

TEST(QPainterDeviceContext, PositiveHeightIsTheCellNotTheEm)
{
    // A text font whose cell (ascent plus descent) is larger than its em.
    if (!QFontDatabase::families().contains(QStringLiteral("DejaVu Sans")))
        GTEST_SKIP() << "DejaVu Sans is not installed";
    auto inkHeight = [](int height) {
        QnFont font;
        font.faceName = u"DejaVu Sans";
        font.height = height;
        QImage image = Canvas(120, 120);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::TextAntialiasing, false);
            QPainterDeviceContext dc(painter);
            dc.DrawCenteredText(u"H", Rect(0, 0, 120, 120), font, RGB(0, 0, 0));
        }
        QRect box;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 120; ++x)
                if (qAlpha(image.pixel(x, y)) > 128)
                    box |= QRect(x, y, 1, 1);
        return box.height();
    };
    // The capital's height is 0.73 em: about 29 pixels at an em of 40 and about 25 in a
    // 40-pixel cell (em 40 x 2048 / 2384).
    const int inCell = inkHeight(40), inEm = inkHeight(-40);
    EXPECT_NEAR(inEm, 29, 2);
    EXPECT_NEAR(inCell, 25, 2);
}

// --- the module's Draw through the QPainter context ------------------------------------------

namespace {

QByteArray Encoded(const QString& text)
{
    std::vector<std::uint8_t> bytes;
    CArchive ar(bytes);
    ar.WriteString(text.toStdU16String());
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

QByteArray Int32(std::uint32_t v)
{
    std::vector<std::uint8_t> bytes;
    CArchive ar(bytes);
    ar.WriteDWord(v);
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), 4);
}

// The button's settings in an object record. The record keeps them in a fixed order just
// before the z-index text ("999"): icon, six item colours, seven numbers, the icon size, the
// border width, the icon, border and background colours, three hover colours and a number.
// The icon font's name and one number end the record.
struct ButtonLook {
    QString icon = QStringLiteral("th");
    int iconSize = 32;
    int borderWidth = 4;
    COLORREF iconColor = kIcon;
    COLORREF borderColor = kBorder;
    COLORREF backgroundColor = kBackground;
    QString fontName = QStringLiteral("Font Awesome");
};

class PreviewObject : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_module.load(QStringLiteral(VELQUOR_MODULE_PATH))) << m_module.error().toStdString();
        RegisterAssetFonts();
    }

    ExtensionPtr Object(const ButtonLook& look)
    {
        ExtensionPtr ext(m_module.create(), ExtensionDeleter{m_module.destroy});
        std::vector<std::uint8_t> stored;
        CArchive out(stored);
        ext->Serialize(out);
        const QByteArray record(reinterpret_cast<const char*>(stored.data()), static_cast<qsizetype>(stored.size()));

        const QByteArray tail = Encoded(QStringLiteral("Font Awesome")) + Int32(0);
        const qsizetype z = record.lastIndexOf(Encoded(QStringLiteral("999")));
        const QByteArray th = Encoded(QStringLiteral("th"));
        EXPECT_TRUE(record.endsWith(tail) && z > 96 && record.mid(z - 96, th.size()) == th)
            << "the default record no longer has the layout this fixture edits";
        const QByteArray patched =
            record.left(z - 96) + Encoded(look.icon) + record.mid(z - 88, 52) + Int32(look.iconSize) +
            Int32(look.borderWidth) + Int32(look.iconColor) + Int32(look.borderColor) + Int32(look.backgroundColor) +
            record.mid(z - 16, record.size() - tail.size() - (z - 16)) + Encoded(look.fontName) + Int32(0);
        CArchive in(reinterpret_cast<const std::uint8_t*>(patched.constData()),
                    static_cast<std::size_t>(patched.size()));
        ext->Serialize(in);
        ext->SetFontLibraryFolder(QStringLiteral(VELQUOR_ASSET_DIR "/font-library/").toStdU16String(),
                                  QStringLiteral(VELQUOR_ASSET_DIR "/fontawesome/").toStdU16String());
        return ext;
    }

    static QImage Render(IQuarnelExtension& ext, int w, int h, int dpi = 96)
    {
        QImage image = Canvas(w, h);
        QPainter painter(&image);
        QPainterDeviceContext dc(painter, dpi);
        const RECT r = Rect(0, 0, w, h);
        ext.Draw(&dc, &r);
        return image;
    }

    ModuleLoader m_module;
};

} // namespace

TEST_F(PreviewObject, FontAwesomeButtonHasBorderBackgroundAndGlyph)
{
    ExtensionPtr ext = Object(ButtonLook());
    const QImage image = Render(*ext, 60, 60);

    // Outside the circle: transparent.
    for (const QPoint p : {QPoint(0, 0), QPoint(59, 0), QPoint(0, 59), QPoint(59, 59), QPoint(5, 5)})
        EXPECT_EQ(image.pixel(p), kTransparent) << p.x() << "," << p.y();
    // The 4-pixel border lies inside the 60-pixel square, the background within it.
    EXPECT_EQ(image.pixel(30, 0), Opaque(kBorder));
    EXPECT_EQ(image.pixel(30, 3), Opaque(kBorder));
    EXPECT_EQ(image.pixel(30, 4), Opaque(kBackground));
    EXPECT_EQ(image.pixel(59, 30), Opaque(kBorder));
    EXPECT_EQ(image.pixel(5, 30), Opaque(kBackground));
    // The glyph: "th" is about 30 pixels square at a 32-pixel cell, in the middle.
    const QRect ink = InkBox(image, Opaque(kIcon), image.rect());
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GT(ink.width(), 20);
    EXPECT_GT(ink.height(), 20);
    EXPECT_LE(std::abs(ink.center().x() - 30), 2);
    EXPECT_LE(std::abs(ink.center().y() - 30), 2);
    EXPECT_TRUE(QRect(4, 4, 52, 52).contains(ink));
}

TEST_F(PreviewObject, WideRectCentresTheButtonAndEmptyIconDrawsOnlyTheCircle)
{
    ButtonLook look;
    look.icon.clear();
    look.borderWidth = 0;
    ExtensionPtr ext = Object(look);
    const QImage image = Render(*ext, 100, 60);
    // The square runs from 20 to 80; with border width 0 the edge takes the background colour.
    EXPECT_EQ(image.pixel(19, 30), kTransparent);
    EXPECT_EQ(image.pixel(20, 30), Opaque(kBackground));
    EXPECT_EQ(image.pixel(79, 30), Opaque(kBackground));
    EXPECT_EQ(image.pixel(80, 30), kTransparent);
    EXPECT_TRUE(InkBox(image, Opaque(kBorder), image.rect()).isEmpty());
    EXPECT_TRUE(InkBox(image, Opaque(kIcon), image.rect()).isEmpty());
}

TEST_F(PreviewObject, MaterialIconsButtonDrawsItsGlyph)
{
    struct Case {
        const char* icon;
        char16_t code;
    };
    // A known name, and one the table lacks (its fallback, the house).
    const Case cases[] = {{"search", 0xE8B6}, {"no-such-icon", 0xE88A}};
    for (const Case& c : cases) {
        ButtonLook look;
        look.fontName = QStringLiteral("Material Icons");
        look.icon = QString::fromLatin1(c.icon);
        ExtensionPtr ext = Object(look);
        const QImage image = Render(*ext, 60, 60, 120);
        const QRect ink = InkBox(image, Opaque(kIcon), image.rect());
        ASSERT_FALSE(ink.isEmpty()) << c.icon;
        EXPECT_LE(std::abs(ink.center().x() - 30), 2) << c.icon;
        EXPECT_LE(std::abs(ink.center().y() - 30), 2) << c.icon;
        // The same glyph from the font file at the same em size: the drawing used the icon font.
        const QRawFont raw(QStringLiteral(VELQUOR_ASSET_DIR "/font-library/Material Icons/MaterialIcons-Regular.ttf"),
                           32);
        ASSERT_TRUE(raw.isValid());
        const QRectF outline =
            raw.pathForGlyph(raw.glyphIndexesForString(QString(QChar(c.code))).value(0)).boundingRect();
        EXPECT_NEAR(ink.width(), outline.width(), 3.0) << c.icon;
        EXPECT_NEAR(ink.height(), outline.height(), 3.0) << c.icon;
    }
}

// A project may place an object anywhere an int reaches: the edit window and the preview's
// button square are computed without overflow there, and the window keeps a size a screen
// can show.
TEST_F(PreviewObject, ObjectsAtTheIntegerLimitsDrawInTheEditWindow)
{
    ExtensionPtr ext = Object(ButtonLook());
    const RECT rects[] = {Rect(INT32_MAX - 10, INT32_MAX - 10, INT32_MAX, INT32_MAX),
                          Rect(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX),
                          Rect(INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN), Rect(INT32_MIN, 0, INT32_MIN + 60, 60),
                          Rect(100, 100, 160, 160)};
    for (const RECT& r : rects) {
        EditWindow window(*ext, r, QStringLiteral("limits"));
        EXPECT_GE(window.width(), 640);
        EXPECT_LE(window.width(), 16384);
        EXPECT_LE(window.height(), 16384);
        const QImage shot = window.grab().toImage();
        EXPECT_FALSE(shot.isNull());
    }
}
