// qnhost given damaged and hostile projects, records, font libraries and site structures:
// every command answers with one clear error line and a non-zero exit, or works with the
// module's fallback; it never crashes, never takes more than a few hundred MB and never
// changes a project it could not read.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <random>

#include "test_hostile_support.h"

namespace {

using hostile::Qnhost;
using hostile::ReadAll;
using hostile::Record;
using hostile::Outcome;
using hostile::WriteAll;

// Commands by what they exercise; each run costs a process start, so a case runs the ones
// that reach what it damages.
enum Command : unsigned {
    info = 1, links = 2, css = 4, html = 8, breakpointCss = 16, publish = 32, preview = 64, setLink = 128,
    everyCommand = 255,
    // The property sheet waits for its user once a project loads, so edit runs only where
    // the project must be refused.
    edit = 256,
    // reading (console and GUI) and writing back
    readAndWrite = info | publish | setLink,
    refusedProject = readAndWrite | edit,
    // everything that asks the icon library
    iconCommands = css | html | publish | preview,
};

QList<QStringList> Commands(const QString& project, const QTemporaryDir& dir, unsigned which)
{
    const QList<QPair<unsigned, QStringList>> all{
        {info, {"info", project}},
        {links, {"links", project}},
        {css, {"output", project, "--what", "css"}},
        {html, {"output", project, "--what", "html"}},
        {breakpointCss, {"output", project, "--what", "breakpoint-css", "--breakpoint", "0", "--height", "40"}},
        {publish, {"publish", project, "--out", dir.filePath("site")}},
        {preview, {"preview", project, "--out", dir.filePath("preview.png")}},
        {setLink, {"set-link", project, "0", "https://example.test/"}},
        {edit, {"edit", project}}};
    QList<QStringList> chosen;
    for (const auto& [bit, args] : all)
        if (which & bit)
            chosen << args;
    return chosen;
}

enum class Expect { fails, works, either };

// Runs every command on the project and checks the answer; extra options go to each run.
void CheckCommands(unsigned which, const QString& project, const QTemporaryDir& dir, Expect expect, const char* what,
                   const QStringList& extra = {})
{
    // Only a digest of a large project stays here: what this process holds, its child
    // starts with, and the child's peak memory is what the test measures.
    const QByteArray digest = hostile::Digest(project);
    const QByteArray before = QFileInfo(project).size() <= 32 * 1024 * 1024 ? ReadAll(project) : QByteArray();
    for (QStringList args : Commands(project, dir, which)) {
        args += extra;
        SCOPED_TRACE(what + (": " + args.join(' ').toStdString()));
        const Outcome r = Qnhost(args, dir.path());
        ASSERT_EQ(r.signal, 0) << r.Describe();
        EXPECT_LE(r.maxResidentMb, hostile::kMaxResidentMb) << r.Describe();
        if (expect == Expect::fails || (expect == Expect::either && r.exitCode != 0)) {
            EXPECT_TRUE(r.FailedCleanly()) << r.Describe();
        }
        if (expect == Expect::works) {
            EXPECT_EQ(r.exitCode, 0) << r.Describe();
        }
        if (hostile::Digest(project) == digest)
            continue;
        EXPECT_TRUE(r.exitCode == 0 && args.front() == "set-link") << "the project file changed";
        ASSERT_FALSE(before.isEmpty());
        WriteAll(project, before);  // set-link changed it, as it should
    }
}

QByteArray DefaultProject(const QTemporaryDir& dir)
{
    const QString path = dir.filePath("default.qnp");
    const Outcome r = Qnhost({"new", path}, dir.path());
    EXPECT_EQ(r.exitCode, 0) << r.Describe();
    return ReadAll(path);
}

// A sparse file of the given size: large on the disk's books, cheap to make.
void MakeSparse(const QString& path, qint64 size)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_TRUE(f.resize(size));
}

}  // namespace

TEST(HostileProject, DamagedProjectFilesFailWithOneLine)
{
    QTemporaryDir dir;
    const QByteArray valid = DefaultProject(dir);
    ASSERT_FALSE(valid.isEmpty());
    const QString project = dir.filePath("damaged.qnp");

    WriteAll(project, QByteArray());
    CheckCommands(everyCommand | edit, project, dir, Expect::fails, "empty");

    for (qsizetype cut : {qsizetype(1), qsizetype(40), valid.size() / 3, valid.size() / 2, valid.size() - 2}) {
        WriteAll(project, valid.left(cut));
        CheckCommands(refusedProject, project, dir, Expect::fails, ("truncated at " + std::to_string(cut)).c_str());
    }

    // Larger than any project: refused before it is read.
    MakeSparse(project, 300LL * 1024 * 1024);
    CheckCommands(everyCommand | edit, project, dir, Expect::fails, "300 MB");
    WriteAll(project, hostile::Project(QByteArray(75 * 1024 * 1024, '\x7f')));
    CheckCommands(refusedProject, project, dir, Expect::fails, "a record of 75 MB");
    // Large but within the size a project may have: read, and refused as no JSON.
    MakeSparse(project, 15LL * 1024 * 1024);
    CheckCommands(readAndWrite, project, dir, Expect::fails, "15 MB of zeros");
}

TEST(HostileProject, BitFlippedProjectsFailCleanlyOrLoad)
{
    QTemporaryDir dir;
    const QByteArray valid = DefaultProject(dir);
    ASSERT_FALSE(valid.isEmpty());
    const QString project = dir.filePath("flipped.qnp");
    const int recordAt = valid.indexOf("\"record\": \"") + 11;
    const QByteArray record = QByteArray::fromBase64(valid.mid(recordAt, valid.indexOf('"', recordAt) - recordAt));
    ASSERT_GT(record.size(), 600);

    std::mt19937 random(8);
    for (int i = 0; i < 12; ++i) {
        // A flip anywhere in the file text...
        QByteArray text = valid;
        const int at = static_cast<int>(random() % static_cast<unsigned>(text.size()));
        text[at] = static_cast<char>(text[at] ^ (1 << (random() % 8)));
        WriteAll(project, text);
        CheckCommands(readAndWrite, project, dir, Expect::either, ("text flip at " + std::to_string(at)).c_str());

        // ...and one in the record's bytes, which the JSON layer cannot notice.
        QByteArray bytes = record;
        const int byte = static_cast<int>(random() % static_cast<unsigned>(bytes.size()));
        bytes[byte] = static_cast<char>(bytes[byte] ^ (1 << (random() % 8)));
        WriteAll(project, hostile::Project(bytes));
        CheckCommands(everyCommand, project, dir, Expect::either, ("record flip at " + std::to_string(byte)).c_str());
    }
}

TEST(HostileProject, RecordsWithImpossibleCountsAndNestingAreRejected)
{
    QTemporaryDir dir;
    const QString project = dir.filePath("record.qnp");
    const QByteArray good = Record().Bytes();
    const int itemsAt = 8;                       // after the version and the id
    const int mapAt = good.indexOf(QByteArray("\x01\x00\xff\xfe\xff\x02-\x00" "1\x00", 10));
    ASSERT_GT(mapAt, 0);

    auto replaced = [&](int at, int length, const QByteArray& with) {
        QByteArray b = good;
        b.replace(at, length, with);
        return b;
    };
    // Items nested 100 000 deep, each the only child of the one before.
    QByteArray deepBytes;
    {
        std::vector<std::uint8_t> b;
        CArchive ar(b);
        ar << std::int32_t{100} << std::int32_t{1};
        for (int i = 0; i < 100000; ++i) {
            ar.WriteCount(1);
            for (int s = 0; s < 5; ++s)
                ar.WriteString(u"");
            ar << std::uint32_t{0xFF000000} << std::uint32_t{0xFF000000};
        }
        ar.WriteCount(0);
        deepBytes = QByteArray(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size()));
        deepBytes += good.mid(good.indexOf(QByteArray("\xff\xfe\xff\x02t\x00h\x00", 8)));  // buttonIcon on
    }

    const struct {
        const char* name;
        QByteArray record;
    } cases[] = {
        {"4 billion items", replaced(itemsAt, 2, QByteArray("\xff\xff\xfe\xff\xff\xff", 6))},
        {"4 billion items, count FFFFFFFF", replaced(itemsAt, 2, QByteArray("\xff\xff\xff\xff\xff\xff", 6))},
        {"4 billion children", replaced(good.indexOf(QByteArray("\x00\x00\x00\xff\x00\x00\x00\xff", 8)) + 8, 2,
                                        QByteArray("\xff\xff\x00\x00\x00\xf0", 6))},
        {"4 billion breakpoints", replaced(mapAt, 2, QByteArray("\xff\xff\xfe\xff\xff\xff", 6))},
        {"a string of 4 billion characters", replaced(itemsAt + 2, 4, QByteArray("\xff\xfe\xff\xff\xff\xff\xfe\xff\xff\xff", 10))},
        {"items nested 100 000 deep", deepBytes},
        {"no bytes", QByteArray()},
        {"only the version", good.left(4)},
        {"cut in the last field", good.left(good.size() - 1)},
    };
    for (const auto& c : cases) {
        WriteAll(project, hostile::Project(c.record));
        CheckCommands(refusedProject, project, dir, Expect::fails, c.name);
    }

    // Every other cut of a real record is refused too.
    for (int cut = 3; cut < good.size(); cut += 37) {
        WriteAll(project, hostile::Project(good.left(cut)));
        const Outcome r = Qnhost({"info", project}, dir.path());
        EXPECT_TRUE(r.FailedCleanly()) << "cut at " << cut << ": " << r.Describe();
        EXPECT_TRUE(r.err.contains("record was rejected")) << r.Describe();
    }
}

TEST(HostileProject, LargeButValidRecordsStayWithinMemory)
{
    QTemporaryDir dir;
    const QString project = dir.filePath("large.qnp");

    // 20 000 items of one level. (Listing links asks for each by its number, and each
    // answer walks the menu, so "links" is quadratic and left out at this size.)
    Record many;
    many.items.assign(20000, Record::Item{});
    WriteAll(project, hostile::Project(many.Bytes()));
    CheckCommands(everyCommand & ~links, project, dir, Expect::works, "20 000 items");

    // One caption of 4 million characters.
    Record longText;
    longText.items[0].text.assign(4 * 1024 * 1024, u'x');
    WriteAll(project, hostile::Project(longText.Bytes()));
    CheckCommands(everyCommand, project, dir, Expect::works, "a caption of 4 M characters");

    // Close to a project's largest size: a chain of 1 000 nested lists, each claiming as many
    // items as the bytes that follow could hold, then 600 000 of the smallest items. Only
    // the items that really load may take memory.
    {
        std::vector<std::uint8_t> b;
        CArchive ar(b);
        ar << std::int32_t{100} << std::int32_t{1};
        const std::uint32_t filler = 600000;
        for (int level = 0; level < 1000; ++level) {
            ar.WriteCount(filler - 1);
            for (int s = 0; s < 5; ++s)
                ar.WriteByte(0);  // an empty string without the marker
            ar << std::uint32_t{0xFF000000} << std::uint32_t{0xFF000000};
        }
        for (std::uint32_t i = 0; i < filler; ++i) {
            for (int s = 0; s < 5; ++s)
                ar.WriteByte(0);
            ar << std::uint32_t{0xFF000000} << std::uint32_t{0xFF000000};
            ar.WriteCount(0);
        }
        WriteAll(project, hostile::Project(QByteArray(reinterpret_cast<const char*>(b.data()),
                                                      static_cast<qsizetype>(b.size()))));
        CheckCommands(info | setLink, project, dir, Expect::fails, "1 000 nested lists claiming 600 000 items each");
    }
}

TEST(HostileProject, HugeAndDeepIconMapsFallBack)
{
    QTemporaryDir dir;
    const QString library = dir.filePath("library");
    const QByteArray font = ReadAll(VELQUOR_ASSET_DIR "/font-library/Glyphicons Halflings/glyphicons-halflings-regular.ttf");
    ASSERT_FALSE(font.isEmpty());

    // 50 MB of well-formed entries.
    QByteArray huge = "{\"icons\": {";
    for (int i = 0; huge.size() < 50 * 1024 * 1024; ++i)
        huge += "\"" + QByteArray::number(0xE000 + (i & 0xFFF), 16) + "\": {\"name\": \"icon " + QByteArray::number(i) + "\"}, ";
    huge += "\"e000\": {\"name\": \"last\"}}}";
    WriteAll(library + "/Huge/map.json", huge);
    WriteAll(library + "/Huge/font.ttf", font);
    huge.clear();

    // A million nested objects and arrays.
    const int depth = 1000000;
    QByteArray deep = "{\"icons\": ";
    deep += QByteArray(depth, '[') + QByteArray(depth, ']') + ", \"x\": " + QByteArray(depth / 2, '{');
    WriteAll(library + "/Deep/map.json", deep);
    WriteAll(library + "/Deep/font.ttf", font);
    deep = "{\"icons\": {\"e001\": " + QByteArray(depth, '[') + QByteArray(depth, ']') + "}}";
    WriteAll(library + "/Deeper/map.json", deep);
    WriteAll(library + "/Deeper/font.ttf", font);

    const QString project = dir.filePath("maps.qnp");
    for (const char16_t* name : {u"Huge", u"Deep", u"Deeper"}) {
        Record r;
        r.iconFontName = name;
        r.items[0].icon = u"e001";
        for (int svg : {0, 1}) {
            r.inlineSvgIcons = svg;
            WriteAll(project, hostile::Project(r.Bytes()));
            CheckCommands(iconCommands, project, dir, Expect::works, QString::fromStdU16String(name).toUtf8().constData(),
                              {"--font-library", library});
        }
    }
}

TEST(HostileProject, SiteStructureOfAMillionNestedElements)
{
    QTemporaryDir dir;
    const QString project = dir.filePath("site.qnp");
    const int depth = 1000000;
    QString site = "<site>";
    site.reserve(depth * 14);
    for (int i = 0; i < depth; ++i)
        site += "<page>";
    for (int i = 0; i < depth; ++i)
        site += "</page>";
    site += "</site>";
    WriteAll(project, hostile::Project(Record().Bytes(), {"pdf|files"}, site));
    CheckCommands(readAndWrite, project, dir, Expect::works, "a million nested pages");

    // The same depth without any closing tag.
    site.truncate(site.indexOf("</page>"));
    WriteAll(project, hostile::Project(Record().Bytes(), {"pdf|files"}, site));
    CheckCommands(readAndWrite, project, dir, Expect::works, "a million unclosed pages");
}

TEST(HostileProject, PublishFolderThatCannotBeWritten)
{
    QTemporaryDir dir;
    const QString project = dir.filePath("p.qnp");
    WriteAll(project, hostile::Project(Record().Bytes()));
    const QByteArray before = ReadAll(project);
    const QString file = dir.filePath("a-file");
    WriteAll(file, "not a folder");

    QStringList outs{file, file + "/site", "/proc/version/site"};
    const QString readOnly = dir.filePath("read-only");
    QDir().mkpath(readOnly);
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    if (geteuid() != 0)  // permissions do not hold for root
        outs << readOnly << readOnly + "/site";
    for (const QString& out : outs) {
        const Outcome r = Qnhost({"publish", project, "--out", out}, dir.path());
        EXPECT_TRUE(r.FailedCleanly()) << out.toStdString() << ": " << r.Describe();
        EXPECT_TRUE(r.err.contains(out.left(out.lastIndexOf('/')))) << r.Describe();
        EXPECT_EQ(ReadAll(project), before);
    }
    EXPECT_EQ(ReadAll(file), QByteArray("not a folder"));
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST(HostileProject, RectanglesOfAnyFourIntegers)
{
    QTemporaryDir dir;
    const QString project = dir.filePath("rect.qnp");
    const QByteArray valid = hostile::Project(Record().Bytes());
    for (const QJsonArray& rect : {QJsonArray{-2147483647 - 1, 0, 2147483647, 10}, QJsonArray{2147483647, 2147483647, -2147483647 - 1, -2147483647 - 1},
                                   QJsonArray{0, 0, -50, -50}, QJsonArray{0, 0, 100000, 100000}}) {
        QJsonObject top = QJsonDocument::fromJson(valid).object();
        QJsonArray objects = top.value("objects").toArray();
        QJsonObject o = objects[0].toObject();
        o.insert("rect", rect);
        objects[0] = o;
        top.insert("objects", objects);
        WriteAll(project, QJsonDocument(top).toJson());
        const std::string what = QJsonDocument(rect).toJson(QJsonDocument::Compact).toStdString();
        CheckCommands(info | html | css | publish | setLink, project, dir, Expect::works, what.c_str());
        // A preview at the object's own size is drawn or refused; with a size given it is drawn.
        CheckCommands(preview, project, dir, Expect::either, what.c_str());
        CheckCommands(preview, project, dir, Expect::works, what.c_str(), {"--width", "64", "--height", "64"});
    }
}

TEST(HostileProject, SettingsAtTheEndsOfTheirRange)
{
    QTemporaryDir dir;
    const QString project = dir.filePath("settings.qnp");
    for (std::int32_t v : {std::int32_t(2147483647), std::int32_t(-2147483647 - 1), std::int32_t(-1)}) {
        for (int svg : {0, 1}) {
            Record r;
            r.itemBorderWidth = r.itemIconSize = r.wheelSize = r.animationDuration = r.easingIndex = r.buttonIconSize =
                r.buttonBorderWidth = v;
            r.inlineSvgIcons = svg;
            r.breakpoints = {{u"-1", u"2147483647|-2147483648|99999999999"}, {u"0", u"-1|-1|-1"}};
            WriteAll(project, hostile::Project(r.Bytes()));
            const std::string what = std::to_string(v) + (svg ? " with inline SVG" : "");
            CheckCommands(everyCommand, project, dir, Expect::works, what.c_str());
            CheckCommands(css | html, project, dir, Expect::works, what.c_str(), {"--load-breakpoint", "0"});
        }
    }
}
