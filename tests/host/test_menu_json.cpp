// qnhost export and import: the round trip on random objects, the schema, and bad files.
#include <gtest/gtest.h>

#include "core/quarnel_extension.h"
#include "core/setting_limits.h"
#include "host/project/project.h"
#include "tests/host/qnhost_run.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <random>

namespace {

// A file that does not open reads as empty bytes.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Returns void because ASSERT_TRUE needs it; a failure there leaves this function only, not the
// test that called it. The file is closed on return, so a qnhost started afterwards sees all of
// the bytes.
void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The bytes that the extension itself serializes, which is the form a project stores for an
// object. The tests compare these, so a setting that is lost or changed on the way shows up
// whatever its name is.
QByteArray Record(CQuarnelExtension& ext)
{
    std::vector<std::uint8_t> bytes;
    CArchive ar(bytes);
    ext.Serialize(ar);
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

// Objects with every setting drawn at random: integers over their whole range, colours that
// are colours, "none" or any other stored value, texts with quotes, controls, non-BMP
// characters and lone surrogates, item trees and breakpoint maps.
class RandomObjects {
public:
    // A fixed seed repeats the same objects on every run with the same standard library; the
    // distributions may draw differently in another one.
    explicit RandomObjects(unsigned seed) : m_random(seed) {}

    // Every draw advances the one generator, so adding or moving a draw changes the rest of this
    // object and all objects after it.
    QByteArray Next()
    {
        CQuarnelExtension ext;
        ext.id = Int();
        ext.menuItems = Items(0);
        ext.buttonIcon = Text();
        for (COLORREF* c : {&ext.itemIconColor, &ext.itemIconHoverColor, &ext.itemBackgroundColor,
                            &ext.itemBackgroundColor2, &ext.itemBorderColor, &ext.itemBorderColor2,
                            &ext.buttonIconColor, &ext.buttonBorderColor, &ext.buttonBackgroundColor,
                            &ext.buttonIconHoverColor, &ext.buttonBorderHoverColor, &ext.buttonBackgroundHoverColor})
            *c = Colour();
        // Import takes any 32-bit integer for settings without a range, so these may get the
        // extreme values that Int hands out.
        for (int* v : {&ext.reservedSetting1, &ext.reservedSetting2, &ext.reservedSetting3, &ext.inlineSvgIcons})
            *v = Int();
        // The settings a designer types stay within what import takes.
        const std::pair<int*, const char*> ranged[] = {
            {&ext.itemBorderWidth, "itemBorderWidth"},
            {&ext.itemIconSize, "itemIconSize"},
            {&ext.wheelSize, "wheelSize"},
            {&ext.animationDuration, "animationDuration"},
            {&ext.easingIndex, "easingIndex"},
            {&ext.buttonIconSize, "buttonIconSize"},
            {&ext.buttonBorderWidth, "buttonBorderWidth"},
        };
        // The ranges come from the same names that import reports, so a changed limit is followed
        // here without an edit. About a third of the draws are put on an end of the range:
        // easingIndex, with -1..14, then gets -1 or 14.
        for (const auto& [v, name] : ranged) {
            const SettingRange& range = SettingRangeOf(name);
            *v = Below(3) == 0 ? (Below(2) ? range.low : range.high)
                               : std::uniform_int_distribution<int>(range.low, range.high)(m_random);
        }
        // Only forms that import accepts, or the round trip would stop at an error. "AUTO" and
        // "+12" must come back spelled as they are, not as "auto" and "12".
        const char16_t* zIndexes[] = {u"", u"auto", u"AUTO", u"999", u"-3", u"+12", u"2147483647"};
        // The 7 is the length of the list above and has to grow with it.
        ext.zIndex = zIndexes[Below(7)];
        ext.iconFontName = Text();
        const char16_t* keys[] = {u"-1", u"0", u"2", u"10", u"01", u"x"};
        // Sizes in their ranges, some left out (the module keeps the size loaded before).
        auto sizes = [this] {
            std::u16string value;
            // The position in the value decides which size a number is, so this order is part of
            // the format: "24|356|32" is an icon size of 24, a wheel of 356 and a button icon of
            // 32.
            const char* names[] = {"itemIconSize", "wheelSize", "buttonIconSize"};
            for (int i = 0; i < 3; ++i) {
                const SettingRange& range = SettingRangeOf(names[i]);
                // The bar is written even where a number is left out, since the later sizes would
                // otherwise move up. Without the wheel size the value is "24||32", and without any
                // size "||".
                if (i > 0)
                    value += u"|";
                // Below(4) is 0 in one draw of four, and the size is then missing.
                if (Below(4))
                    value += QString::number(std::uniform_int_distribution<int>(range.low, range.high)(m_random))
                                 .toStdU16String();
            }
            return value;
        };
        // Up to four entries, none at all in one object of five. A key drawn twice overwrites its
        // first value, so the map may end up smaller than the number of rounds. One key in three
        // is free text instead of a listed key.
        for (int n = Below(5); n > 0; --n)
            ext.breakpointData[Below(3) ? std::u16string(keys[Below(6)]) : Text()] = sizes();
        return Record(ext);
    }

private:
    // Gives 0 to n - 1. n must be at least 1, because the distribution has no valid range below
    // that.
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }
    int Int()
    {
        // Half of the draws come from this list, as a plain 32-bit draw would hardly ever hit 0 or
        // the two ends of the range.
        const int small[] = {0, 1, -1, 24, 356, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
        return Below(2) ? small[Below(7)] : static_cast<int>(m_random());
    }
    // A stored colour may be any 32-bit value, not just "none" or a 24-bit colour. The last branch
    // draws such values, which the file has to carry unchanged too.
    COLORREF Colour()
    {
        switch (Below(3)) {
        case 0:
            return kNoColor;
        case 1:
            return m_random() & 0xFFFFFF;
        default:
            return static_cast<COLORREF>(m_random());
        }
    }
    std::u16string Text()
    {
        // Two lone surrogates may land side by side: 0xD800 followed by 0xDFFF is the valid pair
        // for U+103FF. The text then holds a real character where the pieces had none, and both
        // readings must survive the trip.
        static const std::u16string pieces[] = {u"a",      u"Menu",   u" ",    u"\"",     u"\\",        u"\n",
                                                u"\t",     u"\x01",   u"\x7f", u"\u00e9", u"\u4e2d",    u"\U0001F600",
                                                u"\xd800", u"\xdfff", u"|",    u"/",      u"</script>", u"\u2028"};
        std::u16string s;
        // One text in eight has 300 pieces, so at least 300 code units; the others have 0 to 11
        // pieces, which includes the empty text.
        const int n = Below(8) == 0 ? 300 : Below(12);
        for (int i = 0; i < n; ++i)
            s += pieces[Below(static_cast<int>(std::size(pieces)))];
        return s;
    }
    std::vector<CMenuItem> Items(int depth)
    {
        // The depth ends the recursion: up to five items at the top, up to two under each item
        // below that, and none from depth 4 on. A tree has at most four levels and 5 + 10 + 20 +
        // 40 = 75 items.
        std::vector<CMenuItem> items(static_cast<std::size_t>(depth > 3 ? 0 : Below(depth == 0 ? 6 : 3)));
        for (CMenuItem& item : items) {
            for (std::u16string* s : {&item.text, &item.url, &item.target, &item.icon, &item.extraText})
                *s = Text();
            item.itemColor = Colour();
            item.itemHoverColor = Colour();
            item.children = Items(depth + 1);
        }
        return items;
    }

    std::mt19937 m_random;
};

// Validates each file against docs/menu.schema.json; returns the problems found.
QString SchemaProblems(const QStringList& files)
{
    // Prints one line for each violation and nothing for a valid file. A schema that is itself
    // malformed raises in check_schema, which shows up through stderr and the exit code.
    static const char* script = R"(
import json, sys, jsonschema
schema = json.load(open(sys.argv[1], encoding="utf-8"))
jsonschema.Draft202012Validator.check_schema(schema)
validator = jsonschema.Draft202012Validator(schema)
for name in sys.argv[2:]:
    for e in validator.iter_errors(json.load(open(name, encoding="utf-8"))):
        print(name, list(e.absolute_path), e.message)
)";
    QProcess python;
    // With -c, Python puts "-c" into sys.argv[0], so the schema is argv[1] and the files to check
    // start at argv[2].
    python.start(QStringLiteral("python3"),
                 QStringList{QStringLiteral("-c"), QString::fromLatin1(script),
                             QStringLiteral(VELQUOR_FIXTURES "/../../docs/menu.schema.json")} +
                     files);
    // False as well when python3 could not be started, so a machine without it fails the test
    // instead of passing it.
    if (!python.waitForFinished(60000))
        return QStringLiteral("python3 did not finish");
    // Empty only if the script printed nothing on either stream and exited with 0. A Python
    // without the jsonschema module therefore counts as a problem, not as a valid file.
    return QString::fromUtf8(python.readAllStandardOutput() + python.readAllStandardError()) +
           (python.exitCode() ? QStringLiteral("exit code %1").arg(python.exitCode()) : QString());
}

// A project holding the records as objects Menu0, Menu1, ...
void WriteProject(const QString& path, const QList<QByteArray>& records)
{
    Project project;
    for (int i = 0; i < records.size(); ++i) {
        ProjectObject o;
        o.name = QStringLiteral("Menu%1").arg(i);
        // Ids start at 1, so Menu0 has id 1.
        o.id = i + 1;
        o.rect = {0, 0, 60, 60};
        o.record = records[i];
        project.objects.append(o);
    }
    ASSERT_TRUE(project.save(path)) << project.error().toStdString();
}

// Loads the project afresh each time, so it sees what qnhost has written. The load is checked with
// EXPECT because ASSERT cannot be used in a function that returns a value. An object that is not
// there gives empty bytes.
QByteArray RecordIn(const QString& projectPath, const QString& name)
{
    Project project;
    EXPECT_TRUE(project.load(projectPath)) << project.error().toStdString();
    const ProjectObject* o = project.findObject(name);
    return o ? o->record : QByteArray();
}

} // namespace

TEST(QnhostMenuJson, ExportThenImportGivesBackTheRecordOfRandomObjects)
{
    QTemporaryDir dir;
    const QString project = dir.filePath("p.qnp");
    RandomObjects random(20261222);
    QList<QByteArray> records;
    for (int i = 0; i < 24; ++i)
        records << random.Next();
    WriteProject(project, records);

    QStringList exported;
    // All exports are made before the first import, so the files hold the original objects even
    // after the loop below has changed the project.
    for (int i = 0; i < records.size(); ++i) {
        const QString name = QStringLiteral("Menu%1").arg(i);
        const QString json = dir.filePath(name + ".json");
        QnhostRun r = Qnhost({"export", project, "--object", name, "--out", json});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        exported << json;
    }
    // Each object is first given every other setting of the next object (its breakpoint map
    // kept, whose order a file does not hold), then its own file gives back its record.
    for (int i = 0; i < records.size(); ++i) {
        const QString name = QStringLiteral("Menu%1").arg(i);
        // Matches the member at the two-space indent of the top level, either as {} or up to the
        // first closing brace at that indent. A text cannot end the match early, since JSON
        // escapes the line breaks inside strings. The comma is required because other keys follow
        // the map.
        static const QRegularExpression map(QStringLiteral("\n  \"breakpointData\": (\\{\\}|\\{\n.*?\n  \\}),"),
                                            QRegularExpression::DotMatchesEverythingOption);
        // The index wraps round, so Menu23 is given the settings of Menu0.
        QString other = QString::fromUtf8(ReadAll(exported[(i + 1) % records.size()]));
        // If the layout of the export changed, the pattern would find nothing and the neighbour's
        // map would be imported along with the rest. This stops the test before that happens.
        ASSERT_EQ(other.count(map), 1);
        const QString scramble = dir.filePath(name + "-other.json");
        WriteAll(scramble, other.remove(map).toUtf8());
        QnhostRun r = Qnhost({"import", project, scramble, "--object", name});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        // Proves that the first import changed the object. Otherwise an import that does nothing
        // would pass the comparison below.
        ASSERT_NE(RecordIn(project, name), records[i]);
        r = Qnhost({"import", project, exported[i], "--object", name});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        // Hex makes a difference in the binary record readable in the failure message.
        EXPECT_EQ(RecordIn(project, name).toHex().toStdString(), records[i].toHex().toStdString())
            << name.toStdString();
    }
    // Standard output carries the same file as --out.
    const QnhostRun r = Qnhost({"export", project, "--object", "Menu3"});
    EXPECT_EQ(r.out.toUtf8(), ReadAll(exported[3]));

    CQuarnelExtension defaults;
    const QString defaultJson = dir.filePath("default.json");
    // Replaces the 24 objects by a single one, so the export below can do without --object.
    WriteProject(project, {Record(defaults)});
    ASSERT_EQ(Qnhost({"export", project, "--out", defaultJson}).exitCode, 0);
    // The schema has to accept the 24 random files as well as the defaults, which ties
    // docs/menu.schema.json to what export really writes.
    EXPECT_EQ(SchemaProblems(exported << defaultJson).toStdString(), "");
}

TEST(QnhostMenuJson, ReadableFormOfTheDefaults)
{
    QTemporaryDir dir;
    const QString project = dir.filePath("p.qnp");
    ASSERT_EQ(Qnhost({"new", project}).exitCode, 0);
    const QnhostRun r = Qnhost({"export", project});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Fixes the order of the keys and the indentation from the first byte on.
    EXPECT_TRUE(r.out.startsWith("{\n  \"qnhostMenu\": 1,\n  \"id\": 1,\n  \"menuItems\": [\n    {\n      \"text\": "
                                 "\"Email\",\n      \"url\": \"\",\n"))
        << r.out.toStdString();
    // The line breaks at both ends are part of the texts, so a whole line with its exact indent
    // has to match and not just a piece of one.
    for (const char* line :
         {"\n      \"itemColor\": null,\n", "\n      \"children\": []\n", "\n  \"itemIconColor\": \"#FFFFFF\",\n",
          "\n  \"buttonBorderColor\": \"#424242\",\n", "\n  \"breakpointData\": {\n    \"-1\": \"24|356|32\"\n  },\n",
          "\n  \"inlineSvgIcons\": 0\n}\n"})
        EXPECT_TRUE(r.out.contains(QLatin1String(line))) << line;
}

TEST(QnhostMenuJson, APartialFileChangesOnlyItsKeysAndCreateAddsAnObject)
{
    QTemporaryDir dir;
    const QString project = dir.filePath("p.qnp");
    ASSERT_EQ(Qnhost({"new", project}).exitCode, 0);
    const QString before = Qnhost({"export", project}).out;
    const QString change = dir.filePath("change.json");
    // The colour is given in lower case on purpose: export writes it as "#FF8000". The "-1" entry
    // repeats the value already stored, so "0" is the only new one.
    WriteAll(change, R"({"buttonBorderColor": "#ff8000", "breakpointData": {"-1": "24|356|32", "0": "18|300|28"}})");
    QnhostRun r = Qnhost({"import", project, change});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QString after = Qnhost({"export", project}).out;
    QString expected = before;
    // The expected file is the earlier export with two edits in its text. Comparing the whole of
    // it shows that no other key has changed.
    expected.replace("\"buttonBorderColor\": \"#424242\"", "\"buttonBorderColor\": \"#FF8000\"");
    expected.replace("\"-1\": \"24|356|32\"\n", "\"-1\": \"24|356|32\",\n    \"0\": \"18|300|28\"\n");
    EXPECT_EQ(after.toStdString(), expected.toStdString());
    // 18 is the first of the three sizes just stored for breakpoint 0, the item icon size, so the
    // imported value has reached the stylesheet.
    r = Qnhost({"output", project, "--what", "breakpoint-css", "--breakpoint", "0", "--height", "40"});
    EXPECT_TRUE(r.out.contains("18px")) << r.out.toStdString();

    // The same file again changes nothing and leaves the file as it was.
    const QByteArray saved = ReadAll(project);
    r = Qnhost({"import", project, change});
    EXPECT_TRUE(r.out.contains("unchanged")) << r.out.toStdString();
    EXPECT_EQ(ReadAll(project), saved);

    const QString items = dir.filePath("items.json");
    // The id 77 is not taken over: the new object gets id 2, as info and export show below.
    WriteAll(items,
             R"({"id": 77, "menuItems": [{"text": "Home", "children": [{"text": "Team", "url": "./team.html"}]}]})");
    r = Qnhost({"import", project, items, "--create", "Second"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    r = Qnhost({"info", project});
    EXPECT_TRUE(r.out.contains("Second: id 2, rect 548 170 608 230, 2 links")) << r.out.toStdString();
    r = Qnhost({"links", project, "--object", "Second"});
    // Links are numbered from 0 with a parent before its children. Home has no url, so its line
    // ends after the number.
    EXPECT_EQ(r.out.toStdString(), "Second 0\nSecond 1 ./team.html\n");
    r = Qnhost({"links", project}); // without --object, every object's links
    EXPECT_TRUE(r.out.endsWith("Velquor1 7\nSecond 0\nSecond 1 ./team.html\n")) << r.out.toStdString();
    EXPECT_TRUE(Qnhost({"export", project, "--object", "Second"}).out.contains("\n  \"id\": 2,\n"));

    // Taken after both imports, as the state that the refused commands below must leave byte for
    // byte.
    const QByteArray two = ReadAll(project);
    struct Case {
        QStringList args;
        int exitCode;
        const char* expect;
    };
    // Exit code 2 is for a command line that is wrong in itself, such as a name that no object may
    // have; 1 is for one that fails on the project or the files it names. The items file is a good
    // one, so it cannot be the cause.
    const Case refused[] = {
        {{"import", project, items, "--create", "Second"}, 1, "an object named Second exists already"},
        {{"import", project, items, "--create", "9lives"}, 2, "cannot be an object name"},
        {{"import", project, items, "--create", "Third", "--object", "Second"}, 2, "not both"},
        {{"import", project, items, "--object", "Nope"}, 1, "no object named Nope"},
        {{"import", project, dir.filePath("missing.json")}, 1, "missing.json: cannot read the file"},
        {{"import", project, dir.path()}, 1, "cannot read the file"},
        {{"export", project, "--out", project}, 1, "is the project itself"},
    };
    for (const Case& c : refused) {
        r = Qnhost(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(QLatin1String(c.expect))) << r.err.toStdString();
        EXPECT_EQ(ReadAll(project), two);
    }
}

// A created object's opened wheel lies inside the page and clear of the other objects' wheels,
// whatever size each wheel has.
TEST(QnhostMenuJson, CreatedObjectsOpenInsideThePageAndApart)
{
    QTemporaryDir dir;
    const QString project = dir.filePath("p.qnp");
    ASSERT_EQ(Qnhost({"new", project}).exitCode, 0);
    // The first entry belongs to the object that new puts into the project; the loop starts at 1
    // and creates W1 to W4 with the others.
    const int wheels[] = {356, 200, 500, 356, 40};
    for (int i = 1; i < 5; ++i) {
        const QString file = dir.filePath(QStringLiteral("w%1.json").arg(i));
        WriteAll(file, QStringLiteral(R"({"wheelSize": %1})").arg(wheels[i]).toUtf8());
        const QnhostRun r = Qnhost({"import", project, file, "--create", QStringLiteral("W%1").arg(i)});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    }
    const QString info = Qnhost({"info", project}).out;
    // Accepts negative numbers, so that an object placed off the page is still found and then
    // fails the check of its edges.
    const QRegularExpression line(QStringLiteral(R"(: id \d+, rect (-?\d+) (-?\d+) (-?\d+) (-?\d+),)"));
    std::vector<QRectF> boxes;
    for (auto m = line.globalMatch(info); m.hasNext();) {
        const auto match = m.next();
        const QRectF button(QPointF(match.captured(1).toDouble(), match.captured(2).toDouble()),
                            QPointF(match.captured(3).toDouble(), match.captured(4).toDouble()));
        // The number of boxes so far is the index of the object, since info lists the objects in
        // the order of their creation. A button wider than its wheel counts instead: a wheel of 40
        // around a button of 60 takes 60.
        const double wheel = std::max(double(wheels[boxes.size()]), button.width());
        // The wheel opens around the centre of the button. For a button at 548 170 608 230 the
        // centre is 578, 200, and a wheel of 356 covers 400 to 756 across and 22 to 378 down.
        boxes.push_back(QRectF(0, 0, wheel, wheel).translated(button.center() - QPointF(wheel / 2, wheel / 2)));
    }
    // A smaller number would mean that the pattern no longer fits the output of info, and the
    // checks below would pass on nothing.
    ASSERT_EQ(boxes.size(), 5u) << info.toStdString();
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_GE(boxes[i].left(), 0) << i;
        EXPECT_GE(boxes[i].top(), 0) << i;
        // Compares each pair once. Boxes that merely touch at an edge do not intersect for QRectF,
        // so wheels may lie directly side by side.
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_FALSE(boxes[i].intersects(boxes[j])) << i << " and " << j << "\n" << info.toStdString();
    }
}

TEST(QnhostMenuJson, BadFilesNameThePlaceAndTheProblemAndLeaveTheProject)
{
    QTemporaryDir dir;
    const QString project = dir.filePath("p.qnp");
    ASSERT_EQ(Qnhost({"new", project}).exitCode, 0);
    const QByteArray before = ReadAll(project);

    struct Case {
        const char* json;
        const char* expect;
    };
    // Each text is a whole file, and the second string has to occur in the error. Places count
    // from 0, so the fourth item is menuItems[3], and numbers are quoted as the file writes them,
    // 1e12 for instance. A size inside a breakpoint entry has the same range as the setting of
    // that name.
    const Case cases[] = {
        {R"({"menuItems": [{}, {}, {}, {"icon": 3}]})", "menuItems[3].icon: expected a string"},
        {R"({"wheelSize": 1e12})", "wheelSize: 1e12 is outside 0..9999"},
        // Every number the Style page edits has its range; the others any 32-bit integer.
        {R"({"wheelSize": -50})", "wheelSize: -50 is outside 0..9999"},
        {R"({"animationDuration": 99999})", "animationDuration: 99999 is outside 0..9999"},
        {R"({"buttonBorderWidth": 100})", "buttonBorderWidth: 100 is outside 0..99"},
        {R"({"buttonIconSize": 1000})", "buttonIconSize: 1000 is outside 0..999"},
        {R"({"itemIconSize": -1})", "itemIconSize: -1 is outside 0..9999"},
        {R"({"itemBorderWidth": -2})", "itemBorderWidth: -2 is outside 0..99"},
        {R"({"easingIndex": 15})", "easingIndex: 15 is outside -1..14"},
        {R"({"reservedSetting1": 2147483648})", "reservedSetting1: 2147483648 is outside -2147483648..2147483647"},
        // Only an empty z-index, auto or a whole number reaches the stylesheet.
        {R"({"zIndex": "1} body{display:none} #x{"})", "zIndex: \"1} body{display:none} #x{\" is not a z-index"},
        {R"({"zIndex": "10 !important"})", "zIndex: \"10 !important\" is not a z-index"},
        {R"({"zIndex": "1.5"})", "zIndex: \"1.5\" is not a z-index"},
        {R"({"wheelSize": 12.5})", "wheelSize: 12.5 is not an integer"},
        {R"({"wheelSize": "356"})", "wheelSize: expected an integer"},
        {R"({"buttonBorderColor": "#12345"})", "buttonBorderColor: \"#12345\" is not a colour"},
        {R"({"buttonBorderColor": "red"})", "buttonBorderColor: \"red\" is not a colour"},
        {R"({"buttonBorderColor": -1})", "buttonBorderColor: -1 is outside 0..4294967295"},
        {R"({"buttonBorderColor": true})", "buttonBorderColor: expected a colour"},
        {R"({"menuItems": [{"children": [{"colour": "#000000"}]}]})", "menuItems[0].children[0].colour: unknown key"},
        {R"({"wheelsize": 300})", "wheelsize: unknown key (did you mean wheelSize?)"},
        {R"({"itemBackgroundAlpha": 200})", "itemBackgroundAlpha: unknown key"},
        {R"({"menuItems": {"text": "a"}})", "menuItems: expected an array"},
        {R"({"menuItems": ["Home"]})", "menuItems[0]: expected an item"},
        {R"({"breakpointData": {"0": 18}})", "breakpointData[\"0\"]: expected a string"},
        {R"({"breakpointData": {"0": "24|-50|32"}})", "breakpointData[\"0\"]: wheelSize -50 is outside 0..9999"},
        {R"({"breakpointData": {"0": "24px||32"}})", "breakpointData[\"0\"]: itemIconSize \"24px\" is not an integer"},
        {R"({"qnhostMenu": 2})", "qnhostMenu: this qnhost reads format 1 only"},
        // A bad key after good ones: nothing of the file is stored.
        {R"({"animationDuration": 100, "buttonIcon": "home", "zIndex": null})", "zIndex: expected a string"},
        {"[1, 2]", "expected an object of settings"},
        {"{\n  \"wheelSize\": 300,\n  \"x\" 1\n}", "line 3, column 8: missing name separator"},
        {"\n", "the file is empty"},
    };
    const QString file = dir.filePath("menu.json");
    for (const Case& c : cases) {
        WriteAll(file, c.json);
        const QnhostRun r = Qnhost({"import", project, file});
        EXPECT_EQ(r.exitCode, 1) << c.json;
        // The message begins with the file, so a script that imports several files can tell which
        // one was refused.
        EXPECT_TRUE(r.err.startsWith("qnhost: " + file + ": ")) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QLatin1String(c.expect))) << c.json << "\n" << r.err.toStdString();
        // Checked after every case, so each one starts from the same project and none can hide
        // behind the change of an earlier one.
        EXPECT_EQ(ReadAll(project), before) << c.json;
    }
}

TEST(QnhostMenuJson, AStoredZIndexOfAnotherFormIsNeitherPublishedNorImported)
{
    // A project received from elsewhere, made before the z-index was checked.
    QTemporaryDir dir;
    const QString project = dir.filePath("p.qnp");
    CQuarnelExtension received;
    // This text would close its own CSS rule and begin others if it were written into the
    // stylesheet as it stands.
    received.zIndex = u"1} body{display:none} #x{";
    CQuarnelExtension valid;
    // The counterpart: a negative whole number is valid, so its rule has to appear. Without it, a
    // stylesheet that dropped every z-index would pass.
    valid.zIndex = u"-12";
    WriteProject(project, {Record(received), Record(valid)});

    QnhostRun r = Qnhost({"output", project, "--object", "Menu0", "--what", "css"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The whole declaration is left out, not just the part after the number, while the rest of the
    // stylesheet is still written with exit code 0.
    EXPECT_FALSE(r.out.contains(QLatin1String("z-index"))) << "no rule for it";
    EXPECT_FALSE(r.out.contains(QLatin1String("display:none")));
    r = Qnhost({"output", project, "--object", "Menu1", "--what", "css"});
    EXPECT_TRUE(r.out.contains(QLatin1String("z-index: -12 !important;")));

    // Exported as it is stored, so nothing is lost; import wants it put right.
    const QString json = dir.filePath("menu.json");
    r = Qnhost({"export", project, "--object", "Menu0", "--out", json});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Import refuses the very file that export has just written. The round trip therefore holds
    // only for a valid z-index, which is why the random objects draw theirs from a fixed list.
    r = Qnhost({"import", project, json, "--object", "Menu0"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QLatin1String("zIndex: \"1} body{display:none} #x{\" is not a z-index")))
        << r.err.toStdString();
}
