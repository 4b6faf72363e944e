// qnhost check: the contrast arithmetic, each finding on a page that is otherwise clean, and the
// command on real projects (lines, exit code, JSON).
#include <gtest/gtest.h>

#include "host/publish/site_check.h"
#include "tests/host/qnhost_run.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <functional>

namespace {

// Tests a page check at three depths: the colour arithmetic alone, findings on pages built in
// memory, and the qnhost command run on a project in a temporary directory. The in-memory tests
// start from menus that give no findings and spoil one thing at a time, so whatever is reported
// comes from that change. Findings are flattened to short strings or read back from JSON and
// compared as whole lists, which makes an extra, lost or reordered finding fail too. The command
// test is one sequence: each import or edit changes the project that the next check reads.
void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // A failed ASSERT returns from this helper only, so the calling test is marked failed but runs
    // on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file is flushed and closed when f goes out of scope, so the bytes are on disk before a
    // later qnhost run reads them.
    f.write(bytes);
}

// A menu that meets every check: dark icons on the default wheel, names, real links, its own
// label, a wheel that fits.
CheckObject CleanObject(const QString& name)
{
    CheckObject o;
    o.name = name;
    // Derived from the name, so that two clean menus with different names do not share a label.
    o.label = name + " links";
    // The wheel below, blended over a white page, is #A0A0A0: black on it has about 8:1 and
    // #202020 about 6:1, both well over the 3:1 limit.
    o.items = {{"Email", "mailto:me@example.com", 0x000000, 0x000000}, {"Home", "./index.html", 0x000000, 0x202020}};
    o.wheel = 0x424242;
    o.wheelOpacity = 0.5;
    // #424242 has about 10:1 against white, which covers both the button on the page and its white
    // icon on the fill.
    o.button = o.buttonHover = o.buttonFill = o.buttonHoverFill = 0x424242;
    o.buttonIcon = o.buttonIconHover = 0xFFFFFF;
    o.wheelAtNarrowest = 300;
    return o;
}

// Gives each finding as "kind object item". Items count from 1; a 0 marks a finding about the menu
// as a whole.
QStringList Found(const CheckPage& page)
{
    QStringList out;
    // Stands in for the file system: only /docs/there.pdf exists, so the link cases depend on no
    // real file.
    for (const Finding& f : CheckSite(page, [](const QString& path) { return path == "/docs/there.pdf"; }))
        out << QStringLiteral("%1 %2 %3").arg(FindingKindName(f.kind), f.object).arg(f.item);
    return out;
}

} // namespace

TEST(SiteCheck, ContrastAndBlendingAsABrowserDrawsThem)
{
    // The default wheel: #424242 at half opacity over white, with white icons.
    EXPECT_EQ(Blend(0x424242, 0.5, 0xFFFFFF), 0xA0A0A0u);
    // The half blend above is 160.5 per channel and is expected as 160, hence A0. Its relative
    // luminance is about 0.352, and 1.05 / 0.402 gives 2.61.
    EXPECT_NEAR(ContrastRatio(0xFFFFFF, 0xA0A0A0), 2.61, 0.005);
    EXPECT_NEAR(ContrastRatio(0x000000, 0xFFFFFF), 21.0, 1e-9);
    EXPECT_DOUBLE_EQ(ContrastRatio(0x336699, 0x336699), 1.0);
    // The order of the two colours must not matter, as callers may pass the lighter one first or
    // second.
    EXPECT_DOUBLE_EQ(ContrastRatio(0x112233, 0xDDEEFF), ContrastRatio(0xDDEEFF, 0x112233));
    // The ends of the opacity range must give one of the two colours exactly, with no rounding
    // error.
    EXPECT_EQ(Blend(0x123456, 1.0, 0xFFFFFF), 0x123456u);
    EXPECT_EQ(Blend(0x123456, 0.0, 0xABCDEF), 0xABCDEFu);
    // #949494 is the lightest grey with 3:1 on white.
    EXPECT_GE(ContrastRatio(0x949494, 0xFFFFFF), 3.0);
    // One step lighter gives about 2.996:1, against 3.03:1 for #949494, so the pair pins the limit
    // from both sides.
    EXPECT_LT(ContrastRatio(0x959595, 0xFFFFFF), 3.0);
}

TEST(SiteCheck, EachFindingOnAnOtherwiseCleanPage)
{
    struct Case {
        const char* what;
        std::function<void(CheckPage&)> change;
        QStringList found;
    } cases[] = {
        {"a clean page", [](CheckPage&) {}, {}},
        {"white icons on the default wheel",
         [](CheckPage& p) { p.objects[0].items[1].icon = 0xFFFFFF; },
         {"icon-contrast A 2"}},
        {"a pale icon under the pointer only",
         [](CheckPage& p) { p.objects[1].items[0].iconHover = 0xB0B0B0; },
         {"icon-contrast B 1"}},
        {"an opaque light wheel",
         [](CheckPage& p) {
             // At opacity 1 the page does not show through, so #CCCCCC is judged on #EEEEEE
             // itself, about 1.4:1. Icon and hover colour both fail, yet the item is reported
             // once.
             p.objects[0].wheel = 0xEEEEEE;
             p.objects[0].wheelOpacity = 1;
             p.objects[0].items[0].icon = p.objects[0].items[0].iconHover = 0xCCCCCC;
         },
         {"icon-contrast A 1"}},
        {"a pale button without a border on the page",
         [](CheckPage& p) { p.objects[0].button = p.objects[0].buttonFill = 0xE0E0E0; },
         // the fill against the page, and the white icon against the fill
         {"button-contrast A 0", "button-contrast A 0"}},
        {"a pale button under the pointer",
         [](CheckPage& p) { p.objects[1].buttonHover = 0xF0F0F0; },
         {"button-contrast B 0"}},
        {"a dark page under a dark button",
         [](CheckPage& p) {
             // #424242 on #303030 is too close for both buttons. The wheels darken with the page
             // to about #393939, where black icons would fail as well, so the icons are made white
             // to leave only the button findings.
             p.background = 0x303030;
             for (CheckObject& o : p.objects)
                 for (CheckItem& i : o.items)
                     i.icon = i.iconHover = 0xFFFFFF;
         },
         {"button-contrast A 0", "button-contrast B 0"}},
        {"an item without a name, or only spaces",
         [](CheckPage& p) {
             p.objects[0].items[0].text.clear();
             // A name of nothing but spaces counts as no name.
             p.objects[1].items[1].text = "  ";
         },
         {"unnamed-item A 1", "unnamed-item B 2"}},
        {"two menus with the same label",
         [](CheckPage& p) { p.objects[1].label = p.objects[0].label; },
         {"duplicate-label B 0"}},
        {"empty and script links, any case",
         [](CheckPage& p) {
             // A link of only spaces counts as empty, like a missing one.
             p.objects[0].items[0].url = " ";
             p.objects[0].items[1].url = "JavaScript:alert(1)";
         },
         {"empty-link A 1", "script-link A 2"}},
        {"a file link to a file that is there and one to a file that is not, Windows style",
         [](CheckPage& p) {
             // The path handed to the existence test must be /docs/there.pdf, with its leading
             // slash kept, or this link would be reported too.
             p.objects[0].items[0].url = "file:///docs/there.pdf";
             p.objects[0].items[1].url = "file://C:\\docs\\gone.pdf";
         },
         {"missing-file A 2"}},
        {"a wheel wider than the narrowest breakpoint, one that just fits",
         [](CheckPage& p) {
             // The limit is inclusive: 356 is over 320 and is reported, while a wheel of exactly
             // 320 still fits.
             p.narrowest = 320;
             p.objects[0].wheelAtNarrowest = 356;
             p.objects[1].wheelAtNarrowest = 320;
         },
         {"wheel-too-wide A 0"}},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh page, so no change carries over into the next one.
        CheckPage page;
        page.objects = {CleanObject("A"), CleanObject("B")};
        c.change(page);
        EXPECT_EQ(Found(page).join(", ").toStdString(), c.found.join(", ").toStdString()) << c.what;
    }
}

TEST(SiteCheck, LinesNameTheObjectAndItem)
{
    CheckPage page;
    page.objects = {CleanObject("A"), CleanObject("B")};
    page.objects[0].items[0].icon = 0xFFFFFF;
    page.objects[1].label = page.objects[0].label;
    // Neither menu has a file link, so the answer given here about files has no effect on the
    // findings.
    const std::vector<Finding> found = CheckSite(page, [](const QString&) { return true; });
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(FindingLine(found[0]).toStdString(),
              "A item 1 \"Email\": icon #FFFFFF on the wheel #A0A0A0: contrast 2.61:1, below 3:1 [icon-contrast]");
    EXPECT_EQ(FindingLine(found[1]).toStdString(),
              "B: toggle label \"A links\" is also that of A: screen-reader users cannot tell the menus apart "
              "[duplicate-label]");
}

TEST(SiteCheck, TheCommandOnProjects)
{
    QTemporaryDir dir;
    const QString project = dir.filePath("p.qnp");
    ASSERT_EQ(Qnhost({"new", project}).exitCode, 0);

    // The defaults as designed: white icons on the half-transparent wheel, links still empty.
    QnhostRun r = Qnhost({"check", project});
    EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    // Sixteen lines are two for each of eight default items: a pale icon and an empty link.
    ASSERT_EQ(lines.size(), 16) << r.out.toStdString();
    EXPECT_EQ(lines[0].toStdString(),
              "Velquor1 item 1 \"Email\": icon #FFFFFF on the wheel #A0A0A0: contrast 2.61:1, below 3:1 "
              "[icon-contrast]");
    EXPECT_EQ(lines[15].toStdString(), "Velquor1 item 8 \"Whatsapp\": empty link: it reloads the page [empty-link]");

    // Mended: dark icons and links everywhere; then nothing is found.
    const QString there = dir.filePath("there.pdf");
    // The file has to exist before the check, since the mended menu links to it.
    WriteAll(there, "pdf");
    const QString fixed = dir.filePath("fixed.json");
    WriteAll(fixed, QString(R"({"itemIconColor": "#000000", "menuItems": [
        {"text": "Email", "url": "mailto:me@example.com"}, {"text": "Report", "url": "file://%1"}]})")
                        .arg(there)
                        .toUtf8());
    ASSERT_EQ(Qnhost({"import", project, fixed}).exitCode, 0);
    r = Qnhost({"check", project});
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_EQ(r.out, QString());

    // A second menu with the same (default) label, broken links, and a narrow breakpoint where
    // its own sizes keep the wheel at 356 px while the first menu's default 356 px wheel is made
    // 300 px there.
    const QString second = dir.filePath("second.json");
    // The raw string needs its own delimiter: go()" holds the )" that would end a plain one.
    WriteAll(second, QString(R"json({"itemIconColor": "#000000", "menuItems": [
        {"text": "", "url": "https://example.com/"}, {"text": "Run", "url": "javascript:go()"},
        {"text": "Gone", "url": "file://%1"}], "breakpointData": {"-1": "24|356|32", "7": "24|356|32"}})json")
                         .arg(dir.filePath("gone.pdf"))
                         .toUtf8());
    ASSERT_EQ(Qnhost({"import", project, second, "--create", "Second"}).exitCode, 0);
    const QString narrow = dir.filePath("narrow.json");
    WriteAll(narrow, R"({"breakpointData": {"-1": "24|356|32", "7": "24|300|32"}})");
    // Only the breakpoint sizes are given. The menu must keep its mended icons and links, as the
    // check below expects no finding for it.
    ASSERT_EQ(Qnhost({"import", project, narrow, "--object", "Velquor1"}).exitCode, 0);
    QFile file(project);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    file.close();
    QJsonArray breakpoints = root["breakpoints"].toArray();
    // The id 7 ties this breakpoint to the "7" entries imported above. At 320 px the second menu's
    // 356 px wheel is too wide and the first menu's 300 px one fits.
    breakpoints.append(QJsonObject{{"id", 7}, {"maxWidth", 320}, {"buttonSize", 40}});
    root["breakpoints"] = breakpoints;
    WriteAll(project, QJsonDocument(root).toJson());

    r = Qnhost({"check", project, "--json"});
    EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
    const QJsonObject doc = QJsonDocument::fromJson(r.out.toUtf8()).object();
    EXPECT_EQ(doc["qnhostCheck"].toInt(), 1);
    EXPECT_EQ(doc["project"].toString(), QFileInfo(project).absoluteFilePath());
    QStringList found;
    // Every key is there, in its order, null where it does not apply.
    EXPECT_TRUE(
        r.out.contains("    {\n      \"object\": \"Second\",\n      \"item\": null,\n      \"itemText\": null,\n"
                       "      \"kind\": \"duplicate-label\",\n"))
        << r.out.toStdString();
    for (const QJsonValue& v : doc["findings"].toArray()) {
        const QJsonObject f = v.toObject();
        // QJsonObject sorts its keys, so only their number is checked here; their order is checked
        // on the raw text above.
        EXPECT_EQ(f.keys().size(), 6);
        // None of the findings left is about contrast, so none has a ratio.
        EXPECT_TRUE(f["ratio"].isNull());
        // A null item reads as 0 and a null text as "", which is why some expected strings below
        // end in a space.
        found << QStringLiteral("%1 %2 %3 %4")
                     .arg(f["kind"].toString(), f["object"].toString())
                     .arg(f["item"].toInt())
                     .arg(f["itemText"].toString());
    }
    EXPECT_EQ(found.join(", ").toStdString(),
              (QStringList{"unnamed-item Second 1 ", "script-link Second 2 Run", "missing-file Second 3 Gone",
                           "duplicate-label Second 0 ", "wheel-too-wide Second 0 "})
                  .join(", ")
                  .toStdString())
        << r.out.toStdString();

    // A project that cannot be read is a failure of the command, not a finding.
    r = Qnhost({"check", dir.filePath("none.qnp")});
    // Findings give exit code 1 as well; the empty output and the message on the error stream tell
    // a failure apart.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, QString());
    EXPECT_TRUE(r.err.contains("none.qnp")) << r.err.toStdString();
}
