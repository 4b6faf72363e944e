// qnhost font add, list and remove as a user runs them, and what the module makes of a library
// they add: the preview draws its glyphs and inline SVG outlines them.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "tests/host/qnhost_run.h"
#include "tests/host/test_hostile_support.h"

namespace {

// Runs qnhost as a child process and judges it by its exit code, its output and the files it
// leaves. The tests share a fixture that gives each one a temporary folder and a font library path
// inside it. The drawing tests first add a real font, then save a project whose record IconProject
// builds byte by byte, run preview or output on it, and check pixels or SVG paths, the latter
// against FreeType's own reading of the installed TTF. The last test passes its own environment
// instead, because it is about which library is used when no option names one.
const QString kFonts = QStringLiteral(VELQUOR_ASSET_DIR "/icon-fonts/");
const QString kFixtures = QStringLiteral(VELQUOR_FIXTURES "/fonts/");
// Built from kFonts, so it has to stay below it: objects at namespace scope in one file are
// initialised in the order they are defined.
const QString kMdiFont = kFonts + "mdi/fonts/materialdesignicons-webfont.woff2";
const QString kMdiCss = kFonts + "mdi/css/materialdesignicons.css";
// The packaged font library of the build tree's qnhost.
const QString kPackaged = QStringLiteral(VELQUOR_BINARY_DIR "/share/velquor/font-library");

// Hidden names are listed too, so a working folder left behind by a run shows up in the
// comparisons. The list is sorted by name, and expected lists must be written in that order. A
// folder that does not exist gives an empty list, so an isEmpty check holds whether the library
// was never made or was made and left empty.
QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// A project whose one object shows the given icons of a font-library font: a white icon on a
// dark grey button.
QByteArray IconProject(const std::u16string& library, const std::u16string& buttonIcon,
                       const std::vector<std::u16string>& icons, bool inlineSvg = false)
{
    std::vector<std::uint8_t> b;
    CArchive ar(b);
    // The version and the object's id, four bytes each, so the item count starts at byte 8. The
    // record has no field names: a value added, dropped or given another width shifts everything
    // after it.
    ar << std::int32_t{100} << std::int32_t{1};
    ar.WriteCount(static_cast<std::uint32_t>(icons.size()));
    for (const std::u16string& icon : icons) {
        // An item is five strings with the icon name fourth, then two colours, then the count of
        // its children.
        for (const std::u16string& s :
             {std::u16string(u"Item"), std::u16string(), std::u16string(), icon, std::u16string()})
            ar.WriteString(s);
        ar << std::uint32_t{0xFF000000} << std::uint32_t{0xFF000000};
        // No children. A count above zero would make the reader take the bytes that follow as
        // nested items.
        ar.WriteCount(0);
    }
    ar.WriteString(buttonIcon);
    // item icon, hover, backgrounds, borders; border width, icon size, wheel, reserved,
    // duration, easing, reserved, button icon size, border width; the button's six colours.
    for (std::uint32_t v : {0xFFFFFFu, 0u, 0x424242u, 0xA9A9A9u, 0x424242u, 0xA9A9A9u})
        ar << v;
    for (std::int32_t v : {0, 24, 356, 1, 500, 3, 1, 32, 2})
        ar << v;
    for (std::uint32_t v : {0xFFFFFFu, 0x424242u, 0x424242u, 0xFFFFFFu, 0x424242u, 0x424242u})
        ar << v;
    ar << std::int32_t{0};
    ar.WriteString(u"999");
    // One breakpoint entry, key then value. The value repeats the sizes given above: item icon 24,
    // wheel 356, button icon 32.
    ar.WriteCount(1);
    ar.WriteString(u"-1");
    ar.WriteString(u"24|356|32");
    ar.WriteString(library);
    ar << std::int32_t{inlineSvg ? 1 : 0};
    // This QByteArray constructor copies the bytes, so the vector may go when the function
    // returns.
    return hostile::Project(QByteArray(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size())));
}

// GoogleTest makes a new fixture object for each test, so no library carries over from one to the
// next. The library folder itself is not made here; the first successful add has to create it.
class FontCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        library = dir.filePath("library");
    }

    // Runs a font subcommand against the test's own library. The list is taken by value, so the
    // caller's copy keeps its original words for failure messages. The option goes last even when
    // the arguments are wrong on purpose: {"add"} runs as "font add --font-library <library>".
    QnhostRun Font(QStringList args)
    {
        args.prepend(QStringLiteral("font"));
        args << QStringLiteral("--font-library") << library;
        return Qnhost(args);
    }

    // Material Design Icons from its WOFF2 and stylesheet, as the manual shows it.
    void AddMdi()
    {
        const QnhostRun r = Font({"add", kMdiFont, "--css", kMdiCss});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    }

    // The path is the same on each call, so a second project in one test overwrites the first.
    QString WriteProject(const QByteArray& json)
    {
        const QString path = dir.filePath("site.qnp");
        hostile::WriteAll(path, json);
        return path;
    }

    QTemporaryDir dir;
    QString library;
};

// The pixels of the colour inside the image's circle.
int Count(const QImage& image, QRgb colour)
{
    // Visits every pixel of the image it is given; callers narrow the area by passing a copy of
    // part of it. The match is exact, alpha included, so the blended pixels along a glyph's edge
    // do not count as white.
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) == colour;
    return n;
}

} // namespace

TEST_F(FontCommands, AddListRemove)
{
    QnhostRun r = Font({"add", kMdiFont, "--css", kMdiCss});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QString folder = library + "/Material Design Icons";
    // The folder is escaped because a path can hold characters that mean something in a pattern.
    // The rule's line number in the stylesheet is left open, while the counts and the code point
    // are fixed.
    const QRegularExpression summary(
        QStringLiteral("^%1: 7447 icons from the stylesheet \\(class prefix \"mdi-\"\\)\n"
                       "left out 1 rule:\n  line \\d+: \"blank\": the font has no glyph for U\\+F68C\n$")
            .arg(QRegularExpression::escape(folder)));
    EXPECT_TRUE(summary.match(r.out).hasMatch()) << r.out.toStdString();
    // The WOFF2 went in, but a TTF is what the library holds, with the icon names in a JSON file
    // of the same base name.
    EXPECT_EQ(Entries(folder), (QStringList{"materialdesignicons-webfont.json", "materialdesignicons-webfont.ttf"}));

    r = Font({"add", kFonts + "bootstrap-icons/fonts/bootstrap-icons.woff2", "--map",
              kFonts + "bootstrap-icons/bootstrap-icons.json", "--name=Bootstrap Icons"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Compared whole, so a "left out" section after the count would fail here.
    EXPECT_EQ(r.out.toStdString(), (library + "/Bootstrap Icons: 2078 icons from the JSON map\n").toStdString());

    // A second add of the same name is refused until --force; the folder stays as it was.
    r = Font({"add", kFixtures + "three-icons.ttf", "--name", "Bootstrap Icons"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err.toStdString(),
              ("qnhost: " + library + "/Bootstrap Icons: already exists; give --force to replace it\n").toStdString());
    r = Font({"add", kFixtures + "three-icons.ttf", "--name", "Bootstrap Icons", "--force"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("3 icons from the font's glyph names")) << r.out.toStdString();

    r = Font({"list"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The user's libraries come first, then the packaged ones, each group by name. The first
    // column is the folder's name and the third the font's own family, which is why the replaced
    // "Bootstrap Icons" shows 3 icons and the family remixicon.
    EXPECT_EQ(r.out.toStdString(), ("LIBRARY                ICONS     FAMILY                 SOURCE\n"
                                    "Bootstrap Icons        3         remixicon              user\n"
                                    "Material Design Icons  7447      Material Design Icons  user\n"
                                    "Glyphicons Halflings   built-in  GLYPHICONS Halflings   packaged\n"
                                    "Material Icons         built-in  Material Icons         packaged\n"
                                    "\nuser:     " +
                                    library + "\npackaged: " + kPackaged + "\n")
                                       .toStdString());

    r = Font({"remove", "Bootstrap Icons"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.toStdString(), ("removed " + library + "/Bootstrap Icons\n").toStdString());
    EXPECT_EQ(Entries(library), QStringList{"Material Design Icons"});
    r = Font({"remove", "Bootstrap Icons"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.endsWith("Bootstrap Icons: no such library\n")) << r.err.toStdString();

    // Usage errors give the command's usage and exit 2.
    for (const QStringList& args :
         {QStringList{"add"}, QStringList{"add", kMdiFont, "--css", kMdiCss, "--map", "x.json"},
          QStringList{"add", kMdiFont, "--colour", "red"}, QStringList{"remove"}}) {
        // In turn: no font file, two sources of names at once, an unknown option, and no library
        // to remove.
        r = Font(args);
        EXPECT_EQ(r.exitCode, 2) << args.join(' ').toStdString() << ": " << r.err.toStdString();
    }
    EXPECT_EQ(Entries(library), QStringList{"Material Design Icons"});
}

TEST_F(FontCommands, TheSummaryNamesTwentyRulesAndCountsTheRest)
{
    QByteArray css = ".x-home::before { content: \"\\ee26\" }\n";
    for (int i = 0; i < 22; ++i)
        css += QByteArray(".x-a") + QByteArray::number(i) + "::before { content: \"ab\" }\n";
    const QString path = dir.filePath("icons.css");
    hostile::WriteAll(path, css);
    const QnhostRun r = Font({"add", kFixtures + "three-icons.ttf", "--css", path, "--name", "Three"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    QString expected = library + "/Three: 1 icon from the stylesheet (class prefix \"x-\")\nleft out 22 rules:\n";
    for (int i = 0; i < 20; ++i)
        expected += QStringLiteral("  line %1: .x-a%2::before: content is not one character\n").arg(i + 2).arg(i);
    expected += "  and 2 more\n";
    EXPECT_EQ(r.out.toStdString(), expected.toStdString());
}

TEST_F(FontCommands, HostileInputIsOneLineAndLeavesNothing)
{
    const QString big = dir.filePath("big.css");
    hostile::WriteAll(big, ".mdi-home::before { content: \"\\F02DC\"; }\n");
    // Grows the file to 50 MB, past the 16 MB limit. It still begins with a well-formed rule, so
    // the size is what has to be refused.
    ASSERT_TRUE(QFile::resize(big, 50 << 20));
    struct Case {
        QStringList args;
        QString error;
    };
    const Case cases[] = {
        {{"add", kMdiFont, "--css", big}, big + ": a stylesheet larger than 16 MB; no icon font's comes near it"},
        {{"add", kFixtures + "truncated.woff2"},
         kFixtures + "truncated.woff2: not a valid WOFF2 file (damaged or truncated)"},
        {{"add", kFixtures + "no-glyph-names.ttf"},
         kFixtures +
             "no-glyph-names.ttf: the font has no glyph names; give its stylesheet (--css) or a JSON of names (--map)"},
        {{"add", kFixtures + "three-icons.ttf", "--name", "../escape"},
         "\"../escape\" cannot name a library folder: not one plain folder name"},
    };
    for (const Case& c : cases) {
        QStringList args = QStringList{"font"} + c.args + QStringList{"--font-library", library};
        // Run through the hostile helper rather than Font, because its outcome also carries the
        // child's peak memory.
        const hostile::Outcome r = hostile::Qnhost(args, dir.path());
        EXPECT_TRUE(r.FailedCleanly()) << r.Describe();
        // Comparing all of the error output also proves that it is a single line.
        EXPECT_EQ(r.err.toStdString(), ("qnhost: " + c.error + "\n").toStdString());
        EXPECT_LE(r.maxResidentMb, hostile::kMaxResidentMb) << r.Describe();
        EXPECT_TRUE(Entries(library).isEmpty()) << Entries(library).join(", ").toStdString();
    }
}

TEST_F(FontCommands, PreviewDrawsAGlyphBeyondTheBasicPlane)
{
    AddMdi();
    const QString png = dir.filePath("button.png");
    // "home" is U+F02DC, "account" U+F0004: different glyphs, both in white inside the button.
    QImage drawn[2];
    const std::u16string icons[] = {u"home", u"account"};
    for (int k = 0; k < 2; ++k) {
        // The item list is the same in both rounds, so a difference between the two pictures can
        // come only from the button's icon.
        const QString project = WriteProject(IconProject(u"Material Design Icons", icons[k], {u"home"}));
        const QnhostRun r =
            Qnhost({"preview", project, "--out", png, "--width", "60", "--height", "60", "--font-library", library});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        drawn[k] = QImage(png).convertToFormat(QImage::Format_ARGB32);
        // An image that failed to load is null and has size 0 by 0, so this stops the test before
        // its pixels are used.
        ASSERT_EQ(drawn[k].size(), QSize(60, 60));
        // The icon's white lies within the button's inner square, away from its grey edge.
        const QImage inner = drawn[k].copy(10, 10, 40, 40);
        EXPECT_GT(Count(inner, qRgb(255, 255, 255)), 100) << k;
        EXPECT_EQ(Count(drawn[k], qRgb(255, 255, 255)), Count(inner, qRgb(255, 255, 255))) << k;
    }
    EXPECT_NE(drawn[0], drawn[1]);
}

TEST_F(FontCommands, InlineSvgIsTheOutlineOfTheWholeCodePoint)
{
    AddMdi();
    const QString project = WriteProject(IconProject(u"Material Design Icons", u"home", {u"home", u"account"}, true));
    const QnhostRun r = Qnhost({"output", project, "--what", "html", "--font-library", library});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    QStringList paths;
    // The leading space keeps the pattern from matching the end of another attribute, such as
    // id="...".
    const QRegularExpression d(QStringLiteral(" d=\"([^\"]*)\""));
    for (auto it = d.globalMatch(r.out); it.hasNext();)
        paths << it.next().captured(1);
    ASSERT_EQ(paths.size(), 3); // two items and the button

    FT_Library ft;
    FT_Face face;
    ASSERT_EQ(FT_Init_FreeType(&ft), 0);
    const QByteArray ttf = (library + "/Material Design Icons/materialdesignicons-webfont.ttf").toUtf8();
    ASSERT_EQ(FT_New_Face(ft, ttf.constData(), 0, &face), 0);
    // In the order of the paths: the items home and account, then the button's home. All lie above
    // U+FFFF; cut to 16 bits, 0xF02DC would become 0x02DC, another character.
    const char32_t codes[] = {0xF02DC, 0xF0004, 0xF02DC};
    for (int k = 0; k < 3; ++k) {
        // Without scaling, the outline and metrics come in font units, and no size has to be set
        // on the face first.
        ASSERT_EQ(FT_Load_Char(face, codes[k], FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING), 0);
        ASSERT_FALSE(paths[k].isEmpty()) << k;
        // Each contour opens with one absolute move, so the M commands count the contours.
        EXPECT_EQ(paths[k].count('M'), face->glyph->outline.n_contours) << k;
        // Its extent is the glyph's at em size 240.
        double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
        // Matches do not overlap: "10 20 30 40" gives the points (10, 20) and (30, 40). This needs
        // whole-number coordinates parted by one space.
        const QRegularExpression pair(QStringLiteral("(-?\\d+) (-?\\d+)"));
        for (auto it = pair.globalMatch(paths[k]); it.hasNext();) {
            const auto m = it.next();
            minX = std::min(minX, m.captured(1).toDouble());
            maxX = std::max(maxX, m.captured(1).toDouble());
            minY = std::min(minY, m.captured(2).toDouble());
            maxY = std::max(maxY, m.captured(2).toDouble());
        }
        // Turns font units into path units: with an em of 1000, a width of 500 becomes 120. Only
        // width and height are compared, so where the path is placed and which way its y axis runs
        // do not matter.
        const double scale = 240.0 / face->units_per_EM;
        EXPECT_NEAR(maxX - minX, face->glyph->metrics.width * scale, 1.5) << k;
        EXPECT_NEAR(maxY - minY, face->glyph->metrics.height * scale, 1.5) << k;
    }
    EXPECT_EQ(paths[0], paths[2]);
    EXPECT_NE(paths[0], paths[1]);
    // The face goes first, since FT_Done_FreeType also destroys the faces the library still owns.
    FT_Done_Face(face);
    FT_Done_FreeType(ft);
}

// The user's library (here under XDG_DATA_HOME, as by default) beside the packaged one: both
// are seen by every command, yours first, and only yours is changed.
TEST_F(FontCommands, TheUsersLibraryStandsBesideThePackagedOne)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_DATA_HOME", dir.filePath("data"));
    env.insert("XDG_RUNTIME_DIR", dir.filePath("runtime"));
    // A value set in the shell that runs the tests would otherwise take the place of the default
    // folder under test.
    env.remove("QNHOST_FONT_LIBRARY");
    ASSERT_TRUE(QDir().mkpath(dir.filePath("runtime")));
    const QString mine = dir.filePath("data/velquor/font-library");
    const QStringList packagedBefore = Entries(kPackaged);

    QnhostRun r = Qnhost({"font", "add", kMdiFont, "--css", kMdiCss}, env);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith(mine + "/Material Design Icons: 7447 icons")) << r.out.toStdString();

    // A menu in a packaged font and one in the user's, published side by side with no option.
    const QString project = WriteProject(IconProject(u"Material Design Icons", u"home", {u"home"}));
    QProcess exporter;
    exporter.start(QStringLiteral(QNHOST_PATH), {"export", project});
    ASSERT_TRUE(exporter.waitForFinished(60000));
    // The exported menu serves as a template: with only its font name changed, it is imported as a
    // second object, so one project uses a font from each library.
    QJsonObject menu = QJsonDocument::fromJson(exporter.readAllStandardOutput()).object();
    menu["iconFontName"] = "Material Icons";
    const QString json = dir.filePath("material.json");
    hostile::WriteAll(json, QJsonDocument(menu).toJson());
    ASSERT_EQ(Qnhost({"import", project, json, "--create", "Material", "-q"}, env).exitCode, 0);
    r = Qnhost({"publish", project, "--out", dir.filePath("site")}, env);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.err.toStdString(), "");
    EXPECT_TRUE(QFileInfo(dir.filePath("site/materialdesignicons-webfont.woff2")).isFile());
    EXPECT_TRUE(QFileInfo(dir.filePath("site/MaterialIcons-Regular.woff2")).isFile());
    const QByteArray css = hostile::ReadAll(dir.filePath("site/index.html")); // its stylesheet in it
    EXPECT_TRUE(css.contains("font-family: \"Material Design Icons\"")) << css.left(400).toStdString();
    EXPECT_TRUE(css.contains("font-family: \"Material Icons\"")) << css.left(400).toStdString();
    // The run's folder of links is gone with it.
    EXPECT_TRUE(Entries(dir.filePath("runtime")).isEmpty())
        << Entries(dir.filePath("runtime")).join(", ").toStdString();

    // font list says where each comes from; a library of the user's hides a packaged namesake.
    ASSERT_TRUE(QDir().mkpath(mine + "/Material Icons"));
    // The namesake holds a different font, so the FAMILY column shows which of the two folders a
    // row was read from.
    hostile::WriteAll(mine + "/Material Icons/icons.ttf",
                      hostile::ReadAll(kPackaged + "/Glyphicons Halflings/glyphicons-halflings-regular.ttf"));
    r = Qnhost({"font", "list"}, env);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.toStdString(),
              ("LIBRARY                ICONS     FAMILY                 SOURCE\n"
               "Material Design Icons  7447      Material Design Icons  user\n"
               "Material Icons         built-in  GLYPHICONS Halflings   user\n"
               "Glyphicons Halflings   built-in  GLYPHICONS Halflings   packaged\n"
               "Material Icons         built-in  Material Icons         packaged, hidden by yours\n"
               "\nuser:     " +
               mine + "\npackaged: " + kPackaged + "\n")
                  .toStdString());
    r = Qnhost({"font", "list", "--json"}, env);
    const QJsonArray libraries = QJsonDocument::fromJson(r.out.toUtf8()).object()["libraries"].toArray();
    // Checked before indexing. Entry 3 is the last row of the table above, the packaged library
    // that is hidden.
    ASSERT_EQ(libraries.size(), 4) << r.out.toStdString();
    EXPECT_EQ(libraries[3]["source"].toString(), "packaged");
    EXPECT_TRUE(libraries[3]["hidden"].toBool());
    EXPECT_EQ(libraries[3]["folder"].toString(), kPackaged + "/Material Icons");
    // With the namesake still there, the first removal below would find a library of the user's to
    // delete instead of reaching the packaged one.
    ASSERT_TRUE(QDir(mine + "/Material Icons").removeRecursively());

    // The packaged library is never changed: removing from it is refused with the reason, and
    // so is any change through --font-library naming it.
    struct Refusal {
        QStringList args;
        QString error;
    };
    // Each text is matched as the start of the message, so it may stop early. The last case names
    // the packaged folder with a trailing slash, and the message must still give it without one.
    const Refusal refusals[] = {
        {{"font", "remove", "Material Icons"},
         kPackaged +
             "/Material Icons: is a packaged library, which comes with qnhost and is not removed; your font "
             "library (" +
             mine + ") has no library of that name"},
        {{"font", "remove", "Glyphicons Halflings", "--font-library", kPackaged},
         "font remove: " + kPackaged + " is the packaged font library, which comes with qnhost and is not changed"},
        {{"font", "add", kFixtures + "three-icons.ttf", "--name", "Three", "--font-library", kPackaged + "/"},
         "font add: " + kPackaged + " is the packaged font library"},
    };
    for (const Refusal& c : refusals) {
        r = Qnhost(c.args, env);
        EXPECT_EQ(r.exitCode, 1) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.startsWith("qnhost: " + c.error)) << r.err.toStdString();
    }
    EXPECT_EQ(Entries(kPackaged), packagedBefore);
    EXPECT_TRUE(QFileInfo(kPackaged + "/Material Icons/MaterialIcons-Regular.ttf").isFile());

    // QNHOST_FONT_LIBRARY names the user's library in place of the default; --font-library
    // wins over both.
    env.insert("QNHOST_FONT_LIBRARY", library);
    r = Qnhost({"font", "add", kFixtures + "three-icons.ttf", "--name", "Three"}, env);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(Entries(library), QStringList{"Three"});
    // The library named by the variable holds only "Three", so this fails although the default
    // folder still has the font. The next run reaches that folder through the option while the
    // variable stays set.
    r = Qnhost({"font", "remove", "Material Design Icons"}, env);
    EXPECT_EQ(r.exitCode, 1);
    r = Qnhost({"font", "remove", "Material Design Icons", "--font-library", mine}, env);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.toStdString(), ("removed " + mine + "/Material Design Icons\n").toStdString());
}
