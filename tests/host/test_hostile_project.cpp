// qnhost given damaged and hostile projects, records, font libraries and site structures:
// every command answers with one clear error line and a non-zero exit, or works with the
// module's fallback; it never crashes, never takes more than a few hundred MB and never
// changes a project it could not read.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLockFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>
#include <ctime>
#include <functional>
#include <random>
#include <sys/sysmacros.h>
#include <sys/time.h>

#include "host/session/made_lock_file.h"
#include "test_hostile_support.h"

namespace {

using hostile::Outcome;
using hostile::Qnhost;
using hostile::ReadAll;
using hostile::Record;
using hostile::WriteAll;

// Commands by what they exercise; each run costs a process start, so a case runs the ones
// that reach what it damages.
enum Command : unsigned {
    info = 1,
    links = 2,
    css = 4,
    html = 8,
    breakpointCss = 16,
    publish = 32,
    preview = 64,
    setLink = 128,
    exportJson = 512,
    everyCommand = 255 | exportJson,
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
        {exportJson, {"export", project, "--out", dir.filePath("menu.json")}},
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
        WriteAll(project, before); // set-link changed it, as it should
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

} // namespace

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
    const int itemsAt = 8; // after the version and the id
    const int mapAt = good.indexOf(QByteArray("\x01\x00\xff\xfe\xff\x02-\x00"
                                              "1\x00",
                                              10));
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
        deepBytes += good.mid(good.indexOf(QByteArray("\xff\xfe\xff\x02t\x00h\x00", 8))); // buttonIcon on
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
        {"a string of 4 billion characters",
         replaced(itemsAt + 2, 4, QByteArray("\xff\xfe\xff\xff\xff\xff\xfe\xff\xff\xff", 10))},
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

    // 10 000 items of one level.
    Record many;
    many.items.assign(10000, Record::Item{});
    WriteAll(project, hostile::Project(many.Bytes()));
    CheckCommands(everyCommand, project, dir, Expect::works, "10 000 items");

    // One caption that takes nearly all the room the records of a project have.
    Record longText;
    longText.items[0].text.assign(250 * 1024, u'x');
    WriteAll(project, hostile::Project(longText.Bytes()));
    CheckCommands(everyCommand, project, dir, Expect::works, "a caption of 250 k characters");
    // A caption beyond it is refused.
    longText.items[0].text.assign(hostile::kMaxRecordBytes, u'x');
    WriteAll(project, hostile::Project(longText.Bytes()));
    CheckCommands(refusedProject, project, dir, Expect::fails, "a caption of 512 k characters");

    // Close to a record's largest size: a chain of 1 000 nested lists, each claiming as many
    // items as the bytes that follow could hold, then 25 000 of the smallest items. Only
    // the items that really load may take memory.
    {
        std::vector<std::uint8_t> b;
        CArchive ar(b);
        ar << std::int32_t{100} << std::int32_t{1};
        const std::uint32_t filler = 25000;
        for (int level = 0; level < 1000; ++level) {
            ar.WriteCount(filler - 1);
            for (int s = 0; s < 5; ++s)
                ar.WriteByte(0); // an empty string without the marker
            ar << std::uint32_t{0xFF000000} << std::uint32_t{0xFF000000};
        }
        for (std::uint32_t i = 0; i < filler; ++i) {
            for (int s = 0; s < 5; ++s)
                ar.WriteByte(0);
            ar << std::uint32_t{0xFF000000} << std::uint32_t{0xFF000000};
            ar.WriteCount(0);
        }
        WriteAll(project, hostile::Project(
                              QByteArray(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size()))));
        CheckCommands(info | setLink, project, dir, Expect::fails, "1 000 nested lists claiming 25 000 items each");
    }
}

TEST(HostileProject, HugeAndDeepIconMapsFallBack)
{
    QTemporaryDir dir;
    const QString library = dir.filePath("library");
    const QByteArray font =
        ReadAll(VELQUOR_ASSET_DIR "/font-library/Glyphicons Halflings/glyphicons-halflings-regular.ttf");
    ASSERT_FALSE(font.isEmpty());

    // 50 MB of well-formed entries.
    QByteArray huge = "{\"icons\": {";
    for (int i = 0; huge.size() < 50 * 1024 * 1024; ++i)
        huge += "\"" + QByteArray::number(0xE000 + (i & 0xFFF), 16) + "\": {\"name\": \"icon " + QByteArray::number(i) +
                "\"}, ";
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
            CheckCommands(iconCommands, project, dir, Expect::works,
                          QString::fromStdU16String(name).toUtf8().constData(), {"--font-library", library});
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
    if (geteuid() != 0) // permissions do not hold for root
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
    for (const QJsonArray& rect : {QJsonArray{-2147483647 - 1, 0, 2147483647, 10},
                                   QJsonArray{2147483647, 2147483647, -2147483647 - 1, -2147483647 - 1},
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

// The largest project qnhost accepts, of the smallest items, with font icons and with inline
// SVG from a built-in and from a library font: every command stays within memory.
TEST(HostileProject, TheLargestProjectStaysWithinMemory)
{
    QTemporaryDir dir;
    const QString project = dir.filePath("largest.qnp");
    Record::Item smallest;
    smallest.text.clear();
    smallest.icon = u"at";
    Record r;
    r.items.assign(1, smallest);
    const qsizetype oneItem = r.Bytes().size();
    r.items.assign(2, smallest);
    const qsizetype itemBytes = r.Bytes().size() - oneItem;
    r.items.assign(static_cast<std::size_t>(1 + (hostile::kMaxRecordBytes - oneItem) / itemBytes), smallest);
    const struct {
        const char16_t* library;
        int svg;
    } cases[] = {{u"Font Awesome", 0}, {u"Font Awesome", 1}, {u"Glyphicons Halflings", 1}};
    for (const auto& c : cases) {
        r.iconFontName = c.library;
        r.inlineSvgIcons = c.svg;
        WriteAll(project, hostile::Project(r.Bytes()));

        const std::string what = std::to_string(r.items.size()) + " items, " +
                                 QString::fromStdU16String(c.library).toStdString() + (c.svg ? ", inline SVG" : "");
        // (Any change of a link takes the records beyond their bound.)
        CheckCommands(everyCommand & ~setLink, project, dir, Expect::works, what.c_str());
    }
}

namespace {

// A project with objects of the given names, each with the default record.
QByteArray ProjectOfObjects(const QStringList& names, const QJsonObject& extraTop = {},
                            const QJsonObject& extraObject = {})
{
    QJsonObject top = QJsonDocument::fromJson(hostile::Project(Record().Bytes())).object();
    const QJsonObject first = top.value("objects").toArray().at(0).toObject();
    QJsonArray objects;
    int id = 0;
    for (const QString& name : names) {
        QJsonObject o = first;
        for (auto it = extraObject.begin(); it != extraObject.end(); ++it)
            o.insert(it.key(), it.value());
        o.insert("name", name);
        o.insert("id", ++id);
        objects.append(o);
    }
    top.insert("objects", objects);
    for (auto it = extraTop.begin(); it != extraTop.end(); ++it)
        top.insert(it.key(), it.value());
    return QJsonDocument(top).toJson(QJsonDocument::Compact);
}

// The names of what a folder holds, hidden names included.
QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

} // namespace

// A save that cannot be written whole (a full disk, a file size limit) fails with the system's
// reason and leaves the old project exactly as it was, with no temporary file beside it.
TEST(HostileProject, FailedSavesLeaveTheProjectAsItWas)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("project");
    const QString project = folder + "/p.qnp";
    WriteAll(project, DefaultProject(dir));
    const QByteArray before = ReadAll(project);
    ASSERT_GT(before.size(), 1024);
    // The file each writes: the project itself, or a new file beside it that must not appear.
    const struct {
        QStringList args;
        QString written;
    } saves[] = {
        {{"new", project, "--force"}, project},
        {{"set-link", project, "0", "https://example.test/"}, project},
        {{"export", project, "--out", folder + "/menu.json"}, folder + "/menu.json"},
        {{"preview", project, "--out", folder + "/p.png", "--width", "400", "--height", "400"}, folder + "/p.png"},
    };
    for (const auto& save : saves) {
        const std::string what = save.args.join(' ').toStdString();
        const Outcome r = Qnhost(save.args, dir.path(), 1024);
        EXPECT_TRUE(r.FailedCleanly()) << what << ": " << r.Describe();
        EXPECT_TRUE(r.err.contains(save.written) && r.err.contains("File too large")) << what << ": " << r.Describe();
        EXPECT_EQ(ReadAll(project), before) << what;
        EXPECT_EQ(Entries(folder), QStringList{"p.qnp"}) << what;
    }
    // Publishing fails on the first file beyond the limit (jQuery) and leaves no part of it.
    const QString site = dir.filePath("site");
    const Outcome r = Qnhost({"publish", project, "--out", site}, dir.path(), 64 * 1024);
    EXPECT_TRUE(r.FailedCleanly()) << r.Describe();
    EXPECT_TRUE(r.err.contains("jquery-3.7.1.min.js") && r.err.contains("File too large")) << r.Describe();
    EXPECT_FALSE(Entries(site).contains("jquery-3.7.1.min.js"));
    for (const QString& name : Entries(site))
        EXPECT_FALSE(name.startsWith('.')) << "left behind: " << name.toStdString();
}

// What qnhost saves it opens again: a change that would take the project beyond what loading
// accepts is refused and the file kept.
TEST(HostileProject, ASaveBeyondWhatLoadsIsRefused)
{
    QTemporaryDir dir;
    const QString project = dir.filePath("full.qnp");
    // Records just within their bound, and a compact file just within its size, which grows
    // when it is saved indented.
    Record nearlyFull;
    nearlyFull.items[0].text.assign((hostile::kMaxRecordBytes - Record().Bytes().size()) / 2 - 8, u'x');
    QJsonObject top = QJsonDocument::fromJson(hostile::Project(Record().Bytes())).object();
    const qsizetype compact = QJsonDocument(top).toJson(QJsonDocument::Compact).size();
    top.insert("siteStructure", "<site>" + QString(hostile::kMaxProjectSize - compact - 64, 'x') + "</site>");
    const QByteArray cases[] = {hostile::Project(nearlyFull.Bytes()),
                                QJsonDocument(top).toJson(QJsonDocument::Compact)};
    for (const QByteArray& bytes : cases) {
        WriteAll(project, bytes);
        ASSERT_EQ(Qnhost({"info", project}, dir.path()).exitCode, 0);
        const Outcome r = Qnhost({"set-link", project, "0", "https://example.test/" + QString(64, 'a')}, dir.path());
        EXPECT_TRUE(r.FailedCleanly()) << r.Describe();
        EXPECT_TRUE(r.err.contains("not saved")) << r.Describe();
        EXPECT_EQ(ReadAll(project), bytes);
    }
}

// Files that are no regular file are never read: a FIFO or device as the project, and as the
// fonts and icon maps of the font library or the Font Awesome folder. Nothing waits, nothing
// reads without end; a huge sparse font is not read.
TEST(HostileProject, FifosDevicesAndHugeFilesAreNotRead)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath("fifo.qnp");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zeroLink = dir.filePath("zero.qnp");
    ASSERT_TRUE(QFile::link("/dev/zero", zeroLink));
    // (Not through CheckCommands, which reads the project itself.)
    for (const QString& project : {fifo, zeroLink, QStringLiteral("/dev/zero"), QStringLiteral("/dev/null")}) {
        for (const QStringList& args : Commands(project, dir, info | setLink | publish)) {
            const Outcome r = Qnhost(args, dir.path());
            EXPECT_TRUE(r.FailedCleanly()) << args.join(' ').toStdString() << ": " << r.Describe();
            EXPECT_TRUE(r.err.contains("not a regular file")) << r.Describe();
        }
    }

    const QString library = dir.filePath("library");
    const QString fontAwesome = dir.filePath("fa");
    const QByteArray map = ReadAll(VELQUOR_ASSET_DIR "/font-library/Material Icons/MaterialIcons-Regular.ijmap");
    QDir().mkpath(library + "/Fifo");
    ASSERT_EQ(mkfifo(QFile::encodeName(library + "/Fifo/a.ttf").constData(), 0600), 0);
    ASSERT_EQ(mkfifo(QFile::encodeName(library + "/Fifo/a.json").constData(), 0600), 0);
    QDir().mkpath(library + "/Zero");
    ASSERT_TRUE(QFile::link("/dev/zero", library + "/Zero/a.ttf"));
    ASSERT_TRUE(QFile::link("/dev/zero", library + "/Zero/a.json"));
    QDir().mkpath(library + "/Sparse");
    MakeSparse(library + "/Sparse/a.ttf", 2048LL * 1024 * 1024);
    QDir().mkpath(fontAwesome);
    ASSERT_EQ(mkfifo(QFile::encodeName(fontAwesome + "/fontawesome-webfont.ttf").constData(), 0600), 0);
    ASSERT_TRUE(QFile::link("/dev/zero", fontAwesome + "/fontawesome-webfont.svg"));
    ASSERT_TRUE(QFile::link("/dev/zero", fontAwesome + "/font-awesome.min.css"));

    // Linked files that are a FIFO, a device and a link to one are never read: each is a
    // warning, and the publish fails unless it is to go on without them.
    const QString project = dir.filePath("p.qnp");
    {
        Record links;
        links.items.clear();
        for (const QString& target : {fifo, QStringLiteral("/dev/zero"), zeroLink, dir.filePath("fa")}) {
            Record::Item item;
            item.url = ("file://" + target).toStdU16String();
            links.items.push_back(item);
        }
        WriteAll(project, hostile::Project(links.Bytes()));
        const QString site = dir.filePath("linked-site");
        const Outcome failed = Qnhost({"publish", project, "--out", site}, dir.path());
        EXPECT_EQ(failed.exitCode, 1) << failed.Describe();
        EXPECT_EQ(failed.err.count("not published"), 5) << failed.Describe();
        EXPECT_FALSE(QFileInfo::exists(site + "/index.html"));
        const Outcome r = Qnhost({"publish", project, "--out", site, "--keep-going"}, dir.path());
        EXPECT_EQ(r.exitCode, 0) << r.Describe();
        for (const char* name : {"fifo.qnp", "zero", "zero.qnp", "fa"})
            EXPECT_FALSE(QFileInfo::exists(site + "/" + name)) << name;
    }
    for (const char16_t* name : {u"Fifo", u"Zero", u"Sparse", u"Font Awesome"}) {
        for (int svg : {0, 1}) {
            Record r;
            r.iconFontName = name;
            r.inlineSvgIcons = svg;
            WriteAll(project, hostile::Project(r.Bytes()));
            // A publish that needs a file it cannot read fails with one line; the rest works.
            CheckCommands(iconCommands, project, dir, Expect::either,
                          (QString::fromStdU16String(name) + (svg ? " inline SVG" : "")).toUtf8().constData(),
                          {"--font-library", library, "--fontawesome", fontAwesome});
        }
    }
}

// Element ids are the object's name, name-menu, name-button and qn_name: no two objects may
// share one. Checked by one pass over the objects, however many there are.
TEST(HostileProject, ObjectsWhoseElementIdsCollideAreRefused)
{
    QTemporaryDir dir;
    const QString project = dir.filePath("ids.qnp");
    QStringList many;
    for (int i = 0; i < 2000; ++i)
        many << QString("Menu%1").arg(i);
    const struct {
        QStringList names;
        QString first, second; // the two objects the message names; empty when the project loads
    } cases[] = {
        {{"V", "V-menu"}, "V", "V-menu"},
        {{"V-button", "V"}, "V-button", "V"},
        {{"V", "qn_V"}, "V", "qn_V"},
        {{"qn_V", "x", "V"}, "qn_V", "V"},
        {{"V", "V"}, "V", "V"},
        {many + QStringList{"Menu7-menu"}, "Menu7", "Menu7-menu"},
        {{"V", "v", "V-men", "V-menus", "qnV", "W-menu"}, {}, {}},
        {many, {}, {}},
    };
    for (const auto& c : cases) {
        WriteAll(project, ProjectOfObjects(c.names));
        const std::string what = c.names.mid(0, 4).join(' ').toStdString();
        const Outcome r = Qnhost({"info", project}, dir.path());
        if (c.first.isEmpty()) {
            EXPECT_EQ(r.exitCode, 0) << what << ": " << r.Describe();
            continue;
        }
        EXPECT_TRUE(r.FailedCleanly()) << what << ": " << r.Describe();
        EXPECT_TRUE(r.err.contains(c.first) && r.err.contains(c.second)) << what << ": " << r.Describe();
    }
}

// Fields of the wrong type are errors naming the field, numbers beyond int are refused before
// any conversion, and keys of other tools are kept at both levels by a save.
TEST(HostileProject, FieldsOfTheWrongTypeAreRefusedAndUnknownKeysKept)
{
    QTemporaryDir dir;
    const QString project = dir.filePath("fields.qnp");
    const QByteArray valid = hostile::Project(Record().Bytes());
    auto edited = [&](const QString& key, const QJsonValue& value, bool inObject) {
        QJsonObject top = QJsonDocument::fromJson(valid).object();
        if (inObject) {
            QJsonArray objects = top.value("objects").toArray();
            QJsonObject o = objects[0].toObject();
            o.insert(key, value);
            objects[0] = o;
            top.insert("objects", objects);
        } else {
            top.insert(key, value);
        }
        return QJsonDocument(top).toJson();
    };
    const QJsonObject breakpoint{{"id", 0}, {"maxWidth", 768}, {"buttonSize", 40}};
    auto withBreakpoint = [&](const char* field, double v) {
        QJsonObject b = breakpoint;
        b.insert(field, v);
        return QJsonArray{b};
    };
    QJsonArray manyBreakpoints, manyFolders;
    for (int i = 0; i < 1001; ++i) {
        QJsonObject b = breakpoint;
        b.insert("id", i);
        manyBreakpoints.append(b);
        manyFolders.append(QString("x%1|files").arg(i));
    }
    const struct {
        const char* what;
        QByteArray bytes;
        const char* message;
    } cases[] = {
        {"breakpoints as an object", edited("breakpoints", breakpoint, false), "breakpoints: expected an array"},
        {"publishFolders as a string", edited("publishFolders", "pdf|files", false),
         "publishFolders: expected an array"},
        {"siteStructure as an object", edited("siteStructure", QJsonObject{{"site", 1}}, false),
         "siteStructure: expected a string"},
        {"siteStructure as a number", edited("siteStructure", 3, false), "siteStructure: expected a string"},
        {"id beyond int", edited("id", 3e9, true), "\"id\" must be an integer"},
        {"id below int", edited("id", -1e300, true), "\"id\" must be an integer"},
        {"id not whole", edited("id", 1.5, true), "\"id\" must be an integer"},
        {"rect beyond int", edited("rect", QJsonArray{0, 0, 1e19, 10}, true), "\"rect\" must be four integers"},
        {"rect of 2^31", edited("rect", QJsonArray{2147483648.0, 0, 10, 10}, true), "\"rect\" must be four integers"},
        {"maxWidth beyond int", edited("breakpoints", withBreakpoint("maxWidth", 1e10), false), "integer"},
        {"buttonSize below int", edited("breakpoints", withBreakpoint("buttonSize", -2147483649.0), false), "integer"},
        {"two breakpoints of one id", edited("breakpoints", QJsonArray{breakpoint, breakpoint}, false),
         "breakpoints: two breakpoints have the id 0"},
        {"1 001 breakpoints", edited("breakpoints", manyBreakpoints, false),
         "breakpoints: 1001 entries, more than the 1000"},
        {"1 001 publish folders", edited("publishFolders", manyFolders, false),
         "publishFolders: 1001 entries, more than the 1000"},
    };
    for (const auto& c : cases) {
        WriteAll(project, c.bytes);
        CheckCommands(refusedProject, project, dir, Expect::fails, c.what);
        const Outcome r = Qnhost({"info", project}, dir.path());
        EXPECT_TRUE(r.err.contains(c.message)) << c.what << ": " << r.Describe();
    }

    // The limits themselves load.
    WriteAll(project, edited("rect", QJsonArray{-2147483648.0, 2147483647, 0, 0}, true));
    EXPECT_EQ(Qnhost({"info", project}, dir.path()).exitCode, 0);
    manyBreakpoints.removeLast();
    manyFolders.removeLast();
    WriteAll(project, edited("breakpoints", manyBreakpoints, false));
    EXPECT_EQ(Qnhost({"publish", project, "--out", dir.filePath("site")}, dir.path()).exitCode, 0);
    WriteAll(project, edited("publishFolders", manyFolders, false));
    EXPECT_EQ(Qnhost({"publish", project, "--out", dir.filePath("site")}, dir.path()).exitCode, 0);

    // Keys of other tools survive a change, at the top and in an object.
    WriteAll(project, ProjectOfObjects({"A", "B"}, {{"otherTool", QJsonObject{{"zoom", 2}}}},
                                       {{"layer", "front"}, {"locked", true}}));
    const Outcome r = Qnhost({"set-link", project, "--object", "B", "0", "https://example.test/"}, dir.path());
    ASSERT_EQ(r.exitCode, 0) << r.Describe();
    const QJsonObject saved = QJsonDocument::fromJson(ReadAll(project)).object();
    EXPECT_EQ(saved.value("otherTool").toObject().value("zoom").toInt(), 2);
    for (const QJsonValue& o : saved.value("objects").toArray()) {
        EXPECT_EQ(o.toObject().value("layer").toString(), "front");
        EXPECT_TRUE(o.toObject().value("locked").toBool());
    }
}

// Commands that change the project hold its lock from reading to saving: two set-link runs at
// once both land; one that finds the lock held by a live process fails after a short wait and
// changes nothing; a lock left by a process that has ended is taken over.
TEST(HostileProject, ConcurrentChangesAreNeverLost)
{
    QTemporaryDir dir;
    const QString project = dir.filePath("shared.qnp");
    WriteAll(project, DefaultProject(dir));
    for (int round = 0; round < 15; ++round) {
        const QString a = QString("https://a.test/%1").arg(round), b = QString("https://b.test/%1").arg(round);
        QProcess first, second;
        first.start(QNHOST_PATH, {"set-link", project, "0", a});
        second.start(QNHOST_PATH, {"set-link", project, "1", b});
        ASSERT_TRUE(first.waitForFinished(60000) && second.waitForFinished(60000));
        EXPECT_EQ(first.exitCode(), 0) << first.readAllStandardError().toStdString();
        EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
        const Outcome links = Qnhost({"links", project}, dir.path());
        EXPECT_TRUE(links.out.contains("Velquor1 0 " + a + "\n") && links.out.contains("Velquor1 1 " + b + "\n"))
            << "round " << round << ": " << links.out.toStdString();
    }

    const QByteArray before = ReadAll(project);
    {
        QLockFile held(project + ".lock");
        ASSERT_TRUE(held.tryLock(0));
        const Outcome r = Qnhost({"set-link", project, "0", "https://late.test/"}, dir.path());
        EXPECT_TRUE(r.FailedCleanly()) << r.Describe();
        EXPECT_TRUE(r.err.contains("another command is changing the project")) << r.Describe();
        EXPECT_EQ(ReadAll(project), before);
    }
    // A lock whose process is gone.
    const pid_t ended = fork();
    if (ended == 0)
        _exit(0);
    waitpid(ended, nullptr, 0);
    WriteAll(project + ".lock", QByteArray::number(ended) + "\nqnhost\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    const Outcome r = Qnhost({"set-link", project, "0", "https://after.test/"}, dir.path());
    EXPECT_EQ(r.exitCode, 0) << r.Describe();
    EXPECT_FALSE(QFileInfo::exists(project + ".lock"));
}

// The lock a command makes at once is one QLockFile reads as held: the same text, a flock that
// keeps QLockFile from removing it as stale, and once its process has ended a lock that the
// next command takes over. One that stands already is left alone.
TEST(HostileProject, ALockMadeAtOnceIsTheOneQLockFileMakes)
{
    QTemporaryDir dir;
    {
        const std::unique_ptr<MadeLockFile> made = MadeLockFile::TryMake(dir.filePath("made.lock"));
        ASSERT_TRUE(made);
        QLockFile theirs(dir.filePath("theirs.lock"));
        ASSERT_TRUE(theirs.tryLock(0));
        EXPECT_EQ(ReadAll(dir.filePath("made.lock")), ReadAll(dir.filePath("theirs.lock")));

        QLockFile other(dir.filePath("made.lock"));
        other.setStaleLockTime(0);
        EXPECT_FALSE(other.tryLock(0));
        EXPECT_EQ(other.error(), QLockFile::LockFailedError);
        qint64 pid = 0;
        QString host, application;
        ASSERT_TRUE(other.getLockInfo(&pid, &host, &application));
        EXPECT_EQ(pid, QCoreApplication::applicationPid());
        EXPECT_FALSE(other.removeStaleLockFile());
        EXPECT_TRUE(QFileInfo::exists(dir.filePath("made.lock")));
        EXPECT_FALSE(MadeLockFile::TryMake(dir.filePath("made.lock")));
        EXPECT_FALSE(MadeLockFile::TryMake(dir.filePath("theirs.lock")));
    }
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("made.lock")));

    // Made by a command killed while it held it (an import waiting for its standard input).
    const QString project = dir.filePath("p.qnp");
    WriteAll(project, DefaultProject(dir));
    QProcess killed;
    killed.start(QNHOST_PATH, {"import", project, "-"});
    ASSERT_TRUE(killed.waitForStarted(10000));
    for (int i = 0; i < 1000 && ReadAll(project + ".lock").count('\n') < 5; ++i)
        QThread::msleep(10);
    ASSERT_EQ(ReadAll(project + ".lock").count('\n'), 5);
    killed.kill();
    ASSERT_TRUE(killed.waitForFinished(10000));
    ASSERT_TRUE(QFileInfo::exists(project + ".lock"));
    const Outcome r = Qnhost({"set-link", project, "0", "https://after.test/"}, dir.path());
    EXPECT_EQ(r.exitCode, 0) << r.Describe();
    EXPECT_FALSE(QFileInfo::exists(project + ".lock"));
}

// Every spelling of one project takes the same lock: a link to it, a path through a linked
// folder and the plain path all wait for the one holder.
TEST(HostileProject, EveryPathToAProjectTakesItsOneLock)
{
    QTemporaryDir dir;
    const QString project = dir.filePath("real.qnp");
    WriteAll(project, DefaultProject(dir));
    ASSERT_TRUE(QFile::link(project, dir.filePath("link.qnp")));
    ASSERT_TRUE(QFile::link(dir.path(), dir.filePath("folder-link")));
    QDir().mkpath(dir.filePath("sub"));
    const QByteArray before = ReadAll(project);
    QLockFile held(project + ".lock");
    ASSERT_TRUE(held.tryLock(0));
    for (const QString& path : {dir.filePath("link.qnp"), dir.filePath("folder-link/real.qnp"),
                                dir.filePath("sub/../real.qnp"), dir.filePath("folder-link/link.qnp")}) {
        const Outcome r = Qnhost({"set-link", path, "0", "https://late.test/"}, dir.path());
        EXPECT_TRUE(r.FailedCleanly()) << path.toStdString() << ": " << r.Describe();
        EXPECT_TRUE(r.err.contains("another command is changing the project")) << r.Describe();
        EXPECT_EQ(ReadAll(project), before) << path.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("link.qnp.lock")));
}

// A lock its writer never finished (empty, garbled) names no process: once it is a few seconds
// old it is taken over. A lock that is no file at all is an error at once, naming it and how to
// remove it.
TEST(HostileProject, BrokenLocksNeitherBlockForeverNorAreRemovedBlindly)
{
    QTemporaryDir dir;
    const QString project = dir.filePath("p.qnp");
    WriteAll(project, DefaultProject(dir));
    const QString lock = project + ".lock";
    const QByteArray lockName = QFile::encodeName(lock);
    auto age = [&] {
        const timeval old[2] = {{time(nullptr) - 60, 0}, {time(nullptr) - 60, 0}};
        ASSERT_EQ(lutimes(lockName.constData(), old), 0);
    };

    for (const QByteArray& content :
         {QByteArray(), QByteArray("garbage\n"), QByteArray("0\nqnhost\nhost\n"), QByteArray("\xff\xfe\x00", 3)}) {
        WriteAll(lock, content);
        age();
        const Outcome r = Qnhost({"set-link", project, "0", "https://taken.test/"}, dir.path());
        EXPECT_EQ(r.exitCode, 0) << content.toHex().toStdString() << ": " << r.Describe();
        EXPECT_FALSE(QFileInfo::exists(lock) || QFileInfo(lock).isSymLink());
    }
    // One that was just made may be being written: it is waited for, then taken over.
    WriteAll(lock, QByteArray());
    EXPECT_EQ(Qnhost({"set-link", project, "0", "https://fresh.test/"}, dir.path()).exitCode, 0);

    struct NotAFile {
        const char* kind;
        std::function<bool()> make;
        const char* remove;
    };
    const NotAFile cases[] = {
        {"a folder", [&] { return QDir().mkdir(lock); }, "rm -r"},
        {"a symbolic link", [&] { return QFile::link(dir.filePath("nowhere"), lock); }, "rm -r"},
        {"a FIFO", [&] { return mkfifo(lockName.constData(), 0600) == 0; }, "rm -r"},
    };
    const QByteArray before = ReadAll(project);
    for (const NotAFile& c : cases) {
        ASSERT_TRUE(c.make()) << c.kind;
        age();
        const Outcome r = Qnhost({"set-link", project, "0", "https://blocked.test/"}, dir.path());
        EXPECT_TRUE(r.FailedCleanly()) << c.kind << ": " << r.Describe();
        EXPECT_TRUE(r.err.contains(lock + " is " + c.kind) && r.err.contains(c.remove)) << r.Describe();
        EXPECT_EQ(ReadAll(project), before) << c.kind;
        EXPECT_TRUE(QFileInfo(lock).exists() || QFileInfo(lock).isSymLink()) << c.kind << " was removed";
        if (QFileInfo(lock).isDir() && !QFileInfo(lock).isSymLink())
            QDir().rmdir(lock);
        else
            QFile::remove(lock);
    }
}

// Every command that prints checks its writes and the last flush: a full disk or a closed
// standard output is exit 1 with the system's reason, never success.
TEST(HostileProject, WritesToAFullStandardOutputFail)
{
    QTemporaryDir dir;
    const QString project = dir.filePath("p.qnp");
    WriteAll(project, DefaultProject(dir));
    const QStringList commands[] = {{"export", project},
                                    {"links", project},
                                    {"info", project},
                                    {"output", project, "--what", "html"},
                                    {"set-link", project, "0", "https://full.test/"},
                                    {"font", "list", "--font-library", VELQUOR_ASSET_DIR "/font-library"},
                                    {"help"},
                                    {"--help"},
                                    {"--version"}};
    for (const QStringList& args : commands) {
        const Outcome r = Qnhost(args, dir.path(), RLIM_INFINITY, "/dev/full");
        EXPECT_TRUE(r.FailedCleanly()) << args.join(' ').toStdString() << ": " << r.Describe();
        EXPECT_EQ(r.err.toStdString(), "qnhost: cannot write to standard output: No space left on device\n")
            << args.join(' ').toStdString();
    }
}

// export writes a new file or a regular one; a FIFO or a device node is never replaced, and "-"
// is standard output.
TEST(HostileProject, ExportReplacesOnlyRegularFiles)
{
    QTemporaryDir dir;
    const QString project = dir.filePath("p.qnp");
    WriteAll(project, DefaultProject(dir));
    const QString fifo = dir.filePath("menu.fifo");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QStringList nodes{fifo};
    const QString full = dir.filePath("full");
    // A device node of one's own needs root; the FIFO stands for both elsewhere.
    if (geteuid() == 0 && mknod(QFile::encodeName(full).constData(), S_IFCHR | 0600, makedev(1, 7)) == 0)
        nodes << full;
    for (const QString& node : nodes) {
        const Outcome r = Qnhost({"export", project, "--out", node}, dir.path());
        EXPECT_TRUE(r.FailedCleanly()) << r.Describe();
        EXPECT_TRUE(r.err.contains("not a regular file")) << r.Describe();
        struct stat st {};
        ASSERT_EQ(lstat(QFile::encodeName(node).constData(), &st), 0);
        EXPECT_FALSE(S_ISREG(st.st_mode)) << node.toStdString() << " was replaced";
    }
    const Outcome toStdout = Qnhost({"export", project, "--out", "-"}, dir.path());
    EXPECT_EQ(toStdout.exitCode, 0) << toStdout.Describe();
    EXPECT_TRUE(toStdout.out.startsWith("{\n  \"qnhostMenu\": 1,")) << toStdout.out.left(80).toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("-")));
}

// Import files that are small but would build enormous records, or that give a key twice: each
// is refused with one line, within memory, before the records are built, the project unchanged.
TEST(HostileProject, ImportBombsAndRepeatedKeysAreRefusedEarly)
{
    QTemporaryDir dir;
    const QString project = dir.filePath("p.qnp");
    WriteAll(project, DefaultProject(dir));
    // An object with as many breakpoint keys as its record holds: a file's keys are matched
    // to its order through a hash, not each against each (18 000 against 18 000 took 1.7 s,
    // and millions against them minutes).
    {
        QJsonObject keys;
        for (int i = 0; i < 18000; ++i)
            keys.insert(QString::number(i), QString());
        WriteAll(dir.filePath("keys.json"), QJsonDocument(QJsonObject{{"breakpointData", keys}}).toJson());
        const Outcome r = Qnhost({"import", project, dir.filePath("keys.json")}, dir.path());
        ASSERT_EQ(r.exitCode, 0) << r.Describe();
    }
    const QByteArray before = ReadAll(project);
    auto repeated = [](const QByteArray& unit, qint64 bytes, const QByteArray& head, const QByteArray& tail) {
        QByteArray out = head;
        out.reserve(static_cast<qsizetype>(bytes) + 64);
        for (int i = 0;; ++i) {
            const QByteArray next = (i ? "," : "") + QByteArray(unit).replace("#", QByteArray::number(i));
            if (out.size() + next.size() + tail.size() > bytes)
                return out + tail;
            out += next;
        }
    };
    const qint64 max = hostile::kMaxProjectSize;
    struct Case {
        const char* what;
        QByteArray json;
        const char* expect;
    };
    const Case cases[] = {
        {"millions of empty items", repeated("{}", max, R"({"menuItems":[)", "]}"), "more than an object's record"},
        {"millions of breakpoint keys", repeated(R"("#":"")", max, R"({"breakpointData":{)", "}}"),
         "more than an object's record"},
        {"items whose texts pass the records' bound",
         repeated(R"({"text":"0123456789abcdef"})", 1 << 20, R"({"menuItems":[)", "]}"),
         "more than the 524288 bytes that the records of a project may take"},
        {"nested children", repeated(R"({"children":[{"url":"#"}]})", 1 << 20, R"({"menuItems":[)", "]}"),
         "more than the 524288 bytes"},
        {"a top-level key twice", R"({"wheelSize": 300, "iconFontName": "x", "wheelSize": 200})",
         "wheelSize: the key is given twice"},
        {"an item's key twice", R"({"menuItems": [{}, {"url": "a", "text": "b", "url": "c"}]})",
         "menuItems[1].url: the key is given twice"},
        {"a breakpoint key twice, once escaped", R"({"breakpointData": {"0": "24|356|32", "\u0030": "1|1|1"}})",
         "breakpointData[\"0\"]: the key is given twice"},
        {"an escaped NUL in a link", R"({"menuItems": [{"url": "file:///etc/passwd\u0000.pdf"}]})",
         "menuItems[0].url: a link cannot hold a NUL character"},
        {"a raw NUL in a link", QByteArray(R"({"menuItems": [{"url": "https://a.test/)") + '\0' + R"("}]})",
         "menuItems[0].url: a link cannot hold a NUL character"},
    };
    const QString file = dir.filePath("menu.json");
    for (const Case& c : cases) {
        WriteAll(file, c.json);
        const Outcome r = Qnhost({"import", project, file}, dir.path());
        EXPECT_TRUE(r.FailedCleanly()) << c.what << ": " << r.Describe();
        EXPECT_TRUE(r.err.contains(QLatin1String(c.expect))) << c.what << ": " << r.Describe();
        EXPECT_LE(r.maxResidentMb, hostile::kMaxResidentMb) << c.what << ": " << r.Describe();
        EXPECT_EQ(ReadAll(project), before) << c.what;
    }
}
