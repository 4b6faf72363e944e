/*
 * Drives CIconComboBox from the outside and checks its scaling, its painting and its search by
 * typing. The painting tests render one entry into a white image and look for dark pixels in
 * ranges of columns, so they prove where the glyph and the text lie, not which shape is drawn. The
 * helpers work in a chain: RegisterFonts makes the fonts known to Qt, Fill sets the library and
 * the entries, DrawItem paints one entry and HasInk judges the result. The typing test instead
 * needs a shown, active window with focus, because it sends real key events.
 */
#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QListView>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "controls/icon_combo_box.h"
#include "core/quarnel_extension.h"
#include "icons/icon_tables.h"
#include "tests/active_window.h"

namespace {

const QnString kLibraryFolder = QString::fromUtf8(VELQUOR_ASSET_DIR "/font-library/").toStdU16String();

// The host registers the icon fonts; so do the tests, once.
void RegisterFonts()
{
    // The initialiser of a function-local static runs on the first call only, so each test may
    // call this without registering the fonts again.
    static const bool done = [] {
        for (const char* file :
             {"/fontawesome/fontawesome-webfont.ttf", "/font-library/Material Icons/MaterialIcons-Regular.ttf",
              "/font-library/Glyphicons Halflings/glyphicons-halflings-regular.ttf"})
            QFontDatabase::addApplicationFont(QString::fromUtf8(VELQUOR_ASSET_DIR) + QString::fromUtf8(file));
        return true;
    }();
    (void)done;
}

// Row 0 becomes "(none)", so the first of the given names is at index 1.
void Fill(CIconComboBox& box, const QnString& library, const QStringList& names)
{
    box.fontName = library;
    box.fontFolder = kLibraryFolder;
    box.addItem(QStringLiteral("(none)"));
    box.addItems(names);
}

// Columns [from, to) of one drawn item that hold any ink.
bool HasInk(const QImage& image, int from, int to)
{
    // The bound on the image width lets callers pass a range that reaches past the edge. A pixel
    // counts only when its grey value is under 160, so faint antialiased edges on the white ground
    // are not taken for ink.
    for (int x = from; x < to && x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (qGray(image.pixel(x, y)) < 160)
                return true;
    return false;
}

QImage DrawItem(const CIconComboBox& box, int index)
{
    QImage image(240, box.ItemHeight(), QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels; without the fill HasInk could report ink that
    // nobody drew.
    image.fill(Qt::white);
    QPainter painter(&image);
    box.DrawItem(painter, image.rect(), index, false);
    return image;
}

} // namespace

TEST(IconComboBox, ScaleForDpiKeepsSmallStepsUnscaled)
{
    // Scaling starts between 105 and 106 dpi: 24 * 105 / 96 is 26.25, yet 24 is expected. From
    // there the value is scaled and rounded, as in 18 * 144 / 96 = 27. Below 96 dpi nothing
    // shrinks, so 72 dpi still gives 24.
    const struct {
        int dpi, value, expected;
    } cases[] = {
        {96, 24, 24},  {100, 24, 24}, {105, 24, 24}, {106, 24, 26}, {120, 24, 30}, // 106: 26.4999 + 0.5
        {144, 24, 36}, {144, 18, 27}, {144, 2, 3},   {192, 24, 48}, {72, 24, 24},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CIconComboBox(nullptr, c.dpi).ScaleForDpi(c.value), c.expected) << c.dpi;
}

TEST(IconComboBox, ItemHeightsAt96And144Dpi)
{
    for (auto [dpi, height] : {std::pair{96, 24}, std::pair{144, 36}}) {
        CIconComboBox box(nullptr, dpi);
        Fill(box, u"Font Awesome", {QStringLiteral("home")});
        QStyleOptionViewItem option;
        // The height is asked of the view's delegate, which sizes the rows of the open list, for
        // the named entry in row 1.
        const QSize hint = box.view()->itemDelegate()->sizeHint(option, box.model()->index(1, 0));
        EXPECT_EQ(hint.height(), height) << dpi;
    }
}

TEST(IconComboBox, GlyphColumnThenNameAndTextOnlyFirstItem)
{
    RegisterFonts();
    // A font-library font: its names come from its map, its glyphs through an extension object.
    CQuarnelExtension extension;
    extension.fontLibraryFolder = kLibraryFolder;
    QnStringArray map;
    extension.GetIconFontMap(u"Glyphicons Halflings", map);
    ASSERT_GT(map.size(), 10u);
    // A map entry holds fields parted by '|', and the name is the first of them. The size
    // assertion above is what makes index 10 valid.
    const QString glyphiconName = QString::fromStdU16String(map[10]).section(QLatin1Char('|'), 0, 0);
    const struct {
        QnString library;
        QString known;
    } libraries[] = {{u"Font Awesome", QStringLiteral("home")},
                     {u"Material Icons", QStringLiteral("home")},
                     {u"Glyphicons Halflings", glyphiconName}};
    for (const auto& lib : libraries) {
        // Column limits in pixels. At 96 dpi the glyph lies in columns 2 to 19 and the text starts
        // at 24; at 144 dpi each limit is 1.5 times as large: 3, 30 and 36.
        for (auto [dpi, glyphLeft, glyphRight, textLeft] : {std::tuple{96, 2, 20, 24}, std::tuple{144, 3, 30, 36}}) {
            CIconComboBox box(nullptr, dpi);
            Fill(box, lib.library, {lib.known});
            const std::string where = QString::fromStdU16String(lib.library).toStdString() + " " + std::to_string(dpi);

            const QImage first = DrawItem(box, 0);
            EXPECT_FALSE(HasInk(first, 0, textLeft)) << where << ": the first item has no glyph";
            EXPECT_TRUE(HasInk(first, textLeft, first.width())) << where;

            const QImage item = DrawItem(box, 1);
            EXPECT_FALSE(HasInk(item, 0, glyphLeft)) << where;
            EXPECT_TRUE(HasInk(item, glyphLeft, glyphRight)) << where << ": the glyph is drawn";
            // The gap between glyph and text must stay empty, which catches a glyph drawn too wide
            // or a text that starts too early.
            EXPECT_FALSE(HasInk(item, glyphRight, textLeft)) << where;
            EXPECT_TRUE(HasInk(item, textLeft, item.width())) << where;
        }
    }
}

// An unknown name still gives a drawable entry, but the outcome depends on the library, so the
// same name is tried in two of them.
TEST(IconComboBox, UnknownNamesDrawTheLibrarysFallback)
{
    RegisterFonts();
    CIconComboBox awesome(nullptr, 96);
    Fill(awesome, u"Font Awesome", {QStringLiteral("no-such-icon")});
    EXPECT_FALSE(HasInk(DrawItem(awesome, 1), 0, 24)) << "no glyph, an empty column";
    CIconComboBox material(nullptr, 96);
    Fill(material, u"Material Icons", {QStringLiteral("no-such-icon")});
    EXPECT_TRUE(HasInk(DrawItem(material, 1), 2, 20)) << "Material Icons falls back to U+E88A";
}

TEST(IconComboBox, IconsBeyondTheBasicPlaneDrawTheirOwnGlyphs)
{
    // Material Design Icons keeps its icons above U+FFFF; taken modulo 65536 they would all
    // land on characters the font lacks and look alike.
    QTemporaryDir library;
    ASSERT_TRUE(library.isValid());
    ASSERT_TRUE(QDir(library.path()).mkdir(QStringLiteral("MDI")));
    const QString font = QStringLiteral(VELQUOR_ASSET_DIR "/icon-fonts/mdi/fonts/materialdesignicons-webfont.ttf");
    ASSERT_TRUE(QFile::copy(font, library.filePath(QStringLiteral("MDI/mdi.ttf"))));
    QFile map(library.filePath(QStringLiteral("MDI/map.json")));
    ASSERT_TRUE(map.open(QIODevice::WriteOnly));
    // The keys are hexadecimal code points. Cut to 16 bits, f02dc would become 02dc and f0004
    // would become 0004.
    map.write(R"({"icons": {"f02dc": {"name": "home"}, "f0004": {"name": "account"}}})");
    // Closing flushes the buffered text, so the map is complete on disk before the box needs it.
    map.close();
    // addApplicationFont returns -1 when it fails; a font that did not load would make the
    // comparison below meaningless.
    ASSERT_GE(QFontDatabase::addApplicationFont(font), 0);

    CIconComboBox box(nullptr, 96);
    box.fontName = u"MDI";
    box.fontFolder = (library.path() + QLatin1Char('/')).toStdU16String();
    box.addItems({QStringLiteral("(none)"), QStringLiteral("home"), QStringLiteral("account")});
    // Only the 24 columns before the text are kept. The names "home" and "account" differ as text,
    // so whole images would differ even if both glyphs were the same.
    const QImage home = DrawItem(box, 1).copy(0, 0, 24, box.ItemHeight());
    const QImage account = DrawItem(box, 2).copy(0, 0, 24, box.ItemHeight());
    EXPECT_TRUE(HasInk(home, 2, 20));
    EXPECT_TRUE(HasInk(account, 2, 20));
    EXPECT_NE(home, account);
}

TEST(IconComboBox, EmptyListDrawsNoText)
{
    CIconComboBox box(nullptr, 96);
    box.resize(160, 26);
    box.show();
    const QImage image = box.grab().toImage();
    // Only the frame, arrow and (at most) a focus rectangle: the field's middle row stays clean.
    QImage field = image.copy(8, 6, 100, image.height() - 12);
    // The crop starts at column 8 and four more columns are skipped at each side, so columns 12 to
    // 103 of the box are searched.
    EXPECT_FALSE(HasInk(field, 4, field.width() - 4));
}

TEST(IconComboBox, TypingFindsAndFiltersNamesByAnyPart)
{
    RegisterFonts();
    QWidget window;
    // The window is the parent and deletes the box, so the test must not.
    auto* box = new CIconComboBox(&window);
    box->fontName = u"Font Awesome";
    box->addItem(QStringLiteral("(none)"));
    for (const IconTableRow* row = FontAwesomeIconTable; row != FontAwesomeIconTable + FontAwesomeIconTableSize; ++row)
        box->addItem(QString::fromUtf16(row->name));
    window.show();
    // Key handling depends on focus, and a widget has keyboard focus only while its window is
    // active.
    ASSERT_TRUE(MakeActive(&window));
    box->setFocus();
    QList<int> activated;
    QObject::connect(box, &QComboBox::activated, [&](int index) { activated << index; });

    // On the closed box: the first name that holds the text anywhere, not the first that
    // begins with its first letter.
    QTest::keyClicks(box, QStringLiteral("pdf"));
    // The letters arrive one at a time as p, d, f, and together they must find a name that starts
    // with another letter.
    EXPECT_EQ(box->currentText(), QStringLiteral("file-pdf-o"));
    ASSERT_FALSE(activated.isEmpty());
    // Only the last report is compared, as each key may move the selection and report it.
    EXPECT_EQ(activated.back(), box->currentIndex());

    // In the open list: only the names that hold the text are listed; Return takes the first.
    box->showPopup();
    auto* list = qobject_cast<QListView*>(box->view());
    ASSERT_NE(list, nullptr);
    // While the list is open the keys go to the view, not to the box.
    QTest::keyClicks(list, QStringLiteral("arrow-c"));
    EXPECT_EQ(box->Filter(), QStringLiteral("arrow-c"));
    QStringList listed;
    // Filtering hides rows and removes none, so count() still covers all entries and an index
    // means the same in the box and in the list.
    for (int i = 0; i < box->count(); ++i)
        if (!list->isRowHidden(i))
            listed << box->itemText(i);
    // This also guards the call of listed.front() further down.
    ASSERT_FALSE(listed.isEmpty());
    for (const QString& name : listed)
        EXPECT_TRUE(name.contains(QStringLiteral("arrow-c"))) << name.toStdString();
    EXPECT_TRUE(listed.contains(QStringLiteral("arrow-circle-down")));
    // Backspace takes a letter back, and the list grows again.
    QTest::keyClick(list, Qt::Key_Backspace);
    int widened = 0;
    for (int i = 0; i < box->count(); ++i)
        widened += list->isRowHidden(i) ? 0 : 1;
    // The filter is now "arrow-", which matches all the earlier names and others besides.
    EXPECT_GT(widened, listed.size());
    // Typing the letter again restores "arrow-c", so the first row shown is listed.front() once
    // more and Return must choose it.
    QTest::keyClick(list, Qt::Key_C);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(box->currentText(), listed.front());
    EXPECT_EQ(activated.back(), box->currentIndex());
    // Closed again, every name is listed next time.
    for (int i = 0; i < box->count(); ++i)
        EXPECT_FALSE(list->isRowHidden(i)) << i;
}
