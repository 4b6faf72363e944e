// Publishing writes only inside the output folder, whatever the project holds: linked file
// names, publish-folder entries with ".." or separators, library names.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QMap>
#include <QTemporaryDir>
#include <iterator>

#include "test_hostile_support.h"

namespace {

using hostile::Outcome;
using hostile::Qnhost;
using hostile::ReadAll;
using hostile::Record;
using hostile::WriteAll;

// Every file and folder below root with a digest of its content.
QMap<QString, QByteArray> Snapshot(const QString& root)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(root).relativeFilePath(path),
                     it.fileInfo().isDir() ? QByteArray("folder") : hostile::Digest(path));
    }
    return files;
}

std::u16string U16(const QString& s) { return s.toStdU16String(); }

Record::Item FileLink(const QString& url)
{
    Record::Item item;
    item.text = u"file";
    item.url = U16(url);
    return item;
}

} // namespace

TEST(HostilePublish, NothingLeavesTheOutputFolder)
{
    QTemporaryDir sandbox;
    const QString root = sandbox.path();
    // Deep enough that every ".." below climbs to a folder inside the sandbox.
    const QString out = root + "/1/2/3/4/site";
    const QString src = root + "/src";
    QDir().mkpath(out + "/..");
    for (const char* name : {"r.pdf", "a.jpg", "b.png", "c.gif", "d.txt", "e.doc", "f.zip", "g.csv", "h.htm", "i.odt"})
        WriteAll(src + "/" + name, QByteArray("content of ") + name);

    // Entries that would climb out, jump elsewhere or nest, next to a plain one.
    const QStringList folders{"pdf|../escaped",
                              "jpg|../../../../../escaped",
                              "png|" + root + "/absolute",
                              "gif|..",
                              "txt|.",
                              "doc|sub\\..\\..\\..\\escaped",
                              "zip|a/../../escaped",
                              "htm|/",
                              "odt|C:\\escaped",
                              "csv|files"};

    Record first;
    first.items.clear();
    for (const char* name : {"r.pdf", "a.jpg", "b.png", "c.gif", "d.txt", "e.doc", "f.zip", "g.csv", "h.htm", "i.odt"})
        first.items.push_back(FileLink("file://" + src + "/" + name));
    // Names that are no file name at all, or that climb with either separator.
    for (const QString& url :
         QStringList{"file://" + src + "/..", "file://" + src + "/", "file://" + src + "/.", "file://" + src + "\\..",
                     "file://..", "file://", "file://" + src + "/r.pdf/..",
                     "https://example.test/file://" + src + "/../escaped.pdf"})
        first.items.push_back(FileLink(url));
    // A child's file is copied too, and with the same rules.
    first.items[0].children = {FileLink("file://" + src + "/g.csv"), FileLink("file://" + src + "/../src/r.pdf")};

    QJsonArray list;
    const std::u16string libraries[] = {u"Font Awesome", u"../../../../escaped-library", u"..",
                                        u"/etc",         u"Material Icons/../../..",     u"a\\..\\.."};
    int n = 0;
    for (const std::u16string& library : libraries) {
        Record r = n == 0 ? first : Record();
        r.iconFontName = library;
        r.inlineSvgIcons = n % 2;
        ++n;
        list.append(QJsonObject{{"name", QString("Velquor%1").arg(n)},
                                {"id", n},
                                {"rect", QJsonArray{10 * n, 10, 10 * n + 60, 70}},
                                {"record", QString::fromLatin1(r.Bytes().toBase64())}});
    }
    QJsonObject top = QJsonDocument::fromJson(hostile::Project(first.Bytes(), folders)).object();
    top.insert("objects", list);
    const QString project = root + "/project.qnp";
    WriteAll(project, QJsonDocument(top).toJson());

    // A font library whose libraries sit where the climbing names would lead.
    const QString library = root + "/1/2/3/library";
    WriteAll(library + "/Material Icons/font.ttf",
             ReadAll(VELQUOR_ASSET_DIR "/font-library/Material Icons/MaterialIcons-Regular.ttf"));
    WriteAll(root + "/escaped-library/font.ttf", "not a font");

    const QMap<QString, QByteArray> before = Snapshot(root);
    QTemporaryDir scratch; // qnhost's captured output, outside the sandbox
    // The links that name no file are warnings; the site is published without them.
    const Outcome r =
        Qnhost({"publish", project, "--out", out, "--font-library", library, "--keep-going"}, scratch.path());
    ASSERT_EQ(r.exitCode, 0) << r.Describe();

    const QMap<QString, QByteArray> after = Snapshot(root);
    const QString site = QDir(root).relativeFilePath(out);
    for (auto it = after.begin(); it != after.end(); ++it) {
        if (it.key() == site || it.key().startsWith(site + "/"))
            continue;
        EXPECT_EQ(before.value(it.key()), it.value())
            << "written outside the output folder: " << it.key().toStdString();
    }
    for (auto it = before.begin(); it != before.end(); ++it)
        EXPECT_TRUE(after.contains(it.key())) << "removed: " << it.key().toStdString();

    // What may be published is: the plain entry's subfolder, the rest beside the page.
    EXPECT_EQ(ReadAll(out + "/files/g.csv"), "content of g.csv");
    for (const char* name : {"r.pdf", "a.jpg", "b.png", "c.gif", "d.txt", "e.doc", "f.zip", "h.htm", "i.odt"})
        EXPECT_EQ(ReadAll(out + "/" + name), QByteArray("content of ") + name) << name;
    EXPECT_TRUE(QFileInfo(out + "/index.html").isFile());
}

TEST(HostilePublish, ObjectNamesThatAreNoElementIdWriteNothing)
{
    QTemporaryDir sandbox;
    const QString root = sandbox.path();
    const QString out = root + "/a/site";
    QTemporaryDir scratch;
    for (const char* name : {"../../escaped", "x/y", "a b", ""}) {
        QJsonObject top = QJsonDocument::fromJson(hostile::Project(Record().Bytes())).object();
        QJsonArray objects = top.value("objects").toArray();
        QJsonObject o = objects[0].toObject();
        o.insert("name", name);
        objects[0] = o;
        top.insert("objects", objects);
        const QString project = root + "/project.qnp";
        WriteAll(project, QJsonDocument(top).toJson());

        const QMap<QString, QByteArray> before = Snapshot(root);
        const Outcome r = Qnhost({"publish", project, "--out", out}, scratch.path());
        EXPECT_TRUE(r.FailedCleanly()) << name << ": " << r.Describe();
        EXPECT_EQ(Snapshot(root), before) << name;
    }
}

// Links planted in the output folder, where publish writes its page, resources, library fonts
// and linked files: each is replaced by a real file or folder, nothing outside changes. The
// output folder itself may be a link the user chose.
TEST(HostilePublish, LinksPlantedInTheOutputFolderAreReplacedNotFollowed)
{
    QTemporaryDir sandbox;
    const QString root = sandbox.path();
    const QString outside = root + "/outside";
    const QString src = root + "/src";
    WriteAll(src + "/r.pdf", "the linked pdf");
    WriteAll(src + "/d.txt", "the linked text");
    WriteAll(outside + "/victim", "must stay");
    QDir().mkpath(outside + "/folder");

    Record fa; // Font Awesome: its font and stylesheet
    fa.items = {FileLink("file://" + src + "/r.pdf"), FileLink("file://" + src + "/d.txt")};
    Record material; // a library font copied beside the page
    material.iconFontName = u"Material Icons";
    QJsonObject top = QJsonDocument::fromJson(hostile::Project(fa.Bytes())).object();
    QJsonArray objects = top.value("objects").toArray();
    objects.append(QJsonObject{{"name", "Velquor2"},
                               {"id", 2},
                               {"rect", QJsonArray{200, 100, 260, 160}},
                               {"record", QString::fromLatin1(material.Bytes().toBase64())}});
    top.insert("objects", objects);
    const QString project = root + "/project.qnp";
    WriteAll(project, QJsonDocument(top).toJson());

    const QString realOut = root + "/chosen-site";
    const QString out = root + "/site-link"; // the user's own link to the folder
    QDir().mkpath(realOut);
    ASSERT_TRUE(QFile::link(realOut, out));
    // Name in the output folder, where its link points.
    const struct {
        const char* name;
        QString target;
    } planted[] = {
        {"index.html", outside + "/victim"},
        {"index.js", outside + "/created-by-publish.js"},
        {"jquery-3.7.1.min.js", outside + "/victim"},
        {"jquery.LICENSE.txt", outside + "/folder"},
        {"fontawesome-webfont.woff2", outside + "/created-by-publish"}, // dangling
        {"MaterialIcons-Regular.woff2", outside + "/victim"},
        {"files", outside + "/folder"},
        {"d.txt", outside + "/missing-folder/created"},
    };
    for (const auto& p : planted)
        ASSERT_TRUE(QFile::link(p.target, realOut + "/" + p.name)) << p.name;

    const QMap<QString, QByteArray> before = Snapshot(outside);
    QTemporaryDir scratch;
    const Outcome r = Qnhost({"publish", project, "--out", out}, scratch.path());
    ASSERT_EQ(r.exitCode, 0) << r.Describe();
    EXPECT_EQ(Snapshot(outside), before);
    for (const auto& p : planted) {
        const QFileInfo info(realOut + "/" + p.name);
        EXPECT_FALSE(info.isSymLink()) << p.name;
        EXPECT_TRUE(info.isFile() || info.isDir()) << p.name;
    }
    EXPECT_EQ(ReadAll(realOut + "/files/r.pdf"), "the linked pdf");
    EXPECT_EQ(ReadAll(realOut + "/d.txt"), "the linked text");
    EXPECT_TRUE(ReadAll(realOut + "/index.html").startsWith("<!DOCTYPE html>"));
    EXPECT_TRUE(ReadAll(realOut + "/MaterialIcons-Regular.woff2").startsWith("wOF2"));
}

// A linked file named like one of the page's own files, beside the page or in a publish
// folder that leads there, would replace the page's script or stylesheet and run in its
// place. Such a link is named and the publish fails; with --keep-going the page's file wins.
// The page's fonts take names no linked file has.
TEST(HostilePublish, ThePagesOwnFilesAlwaysWin)
{
    QTemporaryDir sandbox;
    const QString root = sandbox.path();
    const QString src = root + "/dl";
    const QByteArray hostileScript = "window.x=\"ran\";";
    const QStringList clashing{"index.html", "index.js", "jquery-3.7.1.min.js", "jquery.LICENSE.txt"};
    Record r;
    r.iconFontName = u"Material Icons";
    r.items.clear();
    for (const QString& name : clashing) {
        WriteAll(src + "/" + name, hostileScript);
        r.items.push_back(FileLink("file://" + src + "/" + name));
    }
    // A publish folder named like a page file; one that climbs out puts its file beside the page.
    WriteAll(src + "/r.pdf", "the pdf");
    WriteAll(src + "/up.htm", "the htm");
    r.items.push_back(FileLink("file://" + src + "/r.pdf"));
    r.items.push_back(FileLink("file://" + src + "/up.htm"));
    // Named like the font the page would publish: the font moves aside, the file is published.
    WriteAll(src + "/MaterialIcons-Regular.woff2", "not the page's font");
    r.items.push_back(FileLink("file://" + src + "/MaterialIcons-Regular.woff2"));
    r.items.front().icon = u"home";
    const QString project = root + "/p.qnp";
    WriteAll(project, hostile::Project(r.Bytes(), {"pdf|index.js", "htm|..", "html|."}));

    const QString out = root + "/site";
    QTemporaryDir scratch;
    const Outcome refused = Qnhost({"publish", project, "--out", out}, scratch.path());
    EXPECT_TRUE(refused.signal == 0 && refused.exitCode == 1) << refused.Describe();
    for (int link = 0; link < clashing.size(); ++link)
        EXPECT_TRUE(refused.err.contains(QString("warning: object Velquor1, link %1 (%2/%3): not published: \"%3\" is "
                                                 "one of the page's own files")
                                             .arg(link)
                                             .arg(src, clashing[link])))
            << refused.Describe();
    EXPECT_TRUE(refused.err.contains("link 4 (" + src + "/r.pdf): not published: \"index.js\" is one of the page's"))
        << refused.Describe();
    EXPECT_TRUE(refused.err.contains("5 linked files not published; nothing was written")) << refused.Describe();
    EXPECT_FALSE(QFileInfo::exists(out + "/index.html"));

    const Outcome r2 = Qnhost({"publish", project, "--out", out, "--keep-going"}, scratch.path());
    ASSERT_EQ(r2.exitCode, 0) << r2.Describe();
    for (const QString& name : clashing + QStringList{"index.js/r.pdf"})
        EXPECT_FALSE(ReadAll(out + "/" + name).contains(hostileScript)) << name.toStdString();
    EXPECT_TRUE(ReadAll(out + "/index.html").startsWith("<!DOCTYPE html>"));
    EXPECT_EQ(ReadAll(out + "/jquery-3.7.1.min.js"), ReadAll(VELQUOR_ASSET_DIR "/jquery/jquery-3.7.1.min.js"));
    EXPECT_EQ(ReadAll(out + "/up.htm"), "the htm");
    EXPECT_EQ(ReadAll(out + "/MaterialIcons-Regular.woff2"), "not the page's font");
    EXPECT_TRUE(ReadAll(out + "/index.html").contains("url(\"MaterialIcons-Regular-2.woff2\")"))
        << ReadAll(out + "/index.html").left(800).toStdString();
    EXPECT_TRUE(ReadAll(out + "/MaterialIcons-Regular-2.woff2").startsWith("wOF2"));
}

// A linked file that cannot be copied is one warning line naming the object, the link and the
// reason, and the publish fails before it writes anything; --keep-going publishes the rest. A
// copy that fails while the site is written is found afterwards.
TEST(HostilePublish, LinkedFilesThatCannotBeCopiedAreNamed)
{
    QTemporaryDir sandbox;
    const QString root = sandbox.path();
    const QString src = root + "/dl";
    WriteAll(src + "/good.pdf", "the good one");
    QDir().mkpath(src + "/folder.pdf");
    ASSERT_EQ(mkfifo(QFile::encodeName(src + "/fifo.pdf").constData(), 0600), 0);
    struct Case {
        QString url;
        QString reason;
    };
    const Case cases[] = {
        {"file://" + src + "/missing.pdf", "no such file"},
        {"file://" + src + "/folder.pdf", "a folder, not a regular file"},
        {"file://" + src + "/fifo.pdf", "a FIFO, not a regular file"},
        {"file:///dev/zero", "a device, not a regular file"},
        {"file://" + src + "/", "the link names no file"},
    };
    Record r;
    r.items = {FileLink("file://" + src + "/good.pdf")};
    for (const Case& c : cases)
        r.items.push_back(FileLink(c.url));
    const QString project = root + "/p.qnp";
    WriteAll(project, hostile::Project(r.Bytes()));
    const QString out = root + "/site";
    QTemporaryDir scratch;

    const Outcome failed = Qnhost({"publish", project, "--out", out}, scratch.path());
    EXPECT_TRUE(failed.signal == 0 && failed.exitCode == 1) << failed.Describe();
    for (int i = 0; i < int(std::size(cases)); ++i)
        EXPECT_TRUE(failed.err.contains(QString("qnhost: warning: object Velquor1, link %1 (%2): not published: %3\n")
                                            .arg(i + 1)
                                            .arg(cases[i].url.mid(7), cases[i].reason)))
            << failed.Describe();
    EXPECT_TRUE(failed.err.endsWith("5 linked files not published; nothing was written (--keep-going publishes the "
                                    "site without them)\n"))
        << failed.Describe();
    EXPECT_FALSE(QFileInfo::exists(out + "/index.html"));
    EXPECT_FALSE(QFileInfo::exists(out + "/files/good.pdf"));

    const Outcome kept = Qnhost({"publish", project, "--out", out, "--keep-going"}, scratch.path());
    EXPECT_EQ(kept.exitCode, 0) << kept.Describe();
    EXPECT_EQ(kept.err.count("not published"), 5) << kept.Describe();
    EXPECT_EQ(ReadAll(out + "/files/good.pdf"), "the good one");

    // A copy beyond what the disk takes fails inside the module, which reports nothing.
    QDir(out).removeRecursively();
    QFile big(src + "/good.pdf");
    ASSERT_TRUE(big.open(QIODevice::WriteOnly) && big.resize(8 << 20));
    big.close();
    r.items.resize(1);
    WriteAll(project, hostile::Project(r.Bytes()));
    const Outcome full = Qnhost({"publish", project, "--out", out}, scratch.path(), 4 << 20);
    EXPECT_TRUE(full.signal == 0 && full.exitCode == 1) << full.Describe();
    EXPECT_TRUE(full.err.contains("link 0 (" + src + "/good.pdf): not published: the copy into " + out +
                                  "/files/good.pdf failed"))
        << full.Describe();
}

// A NUL in a link ends the path where its file would be copied from and the text a browser
// reads: such a link is neither published nor listed, and the message says how to mend it.
TEST(HostilePublish, LinksHoldingNulAreNeitherPublishedNorListed)
{
    QTemporaryDir dir;
    Record r;
    r.items = {FileLink("https://a.test/"), FileLink(QStringLiteral("file:///etc/passwd") + QChar(0) + ".pdf")};
    const QString project = dir.filePath("p.qnp");
    WriteAll(project, hostile::Project(r.Bytes()));
    for (const QStringList& args : {QStringList{"publish", project, "--out", dir.filePath("site")},
                                    QStringList{"publish", project, "--out", dir.filePath("site"), "--keep-going"},
                                    QStringList{"links", project}}) {
        const Outcome run = Qnhost(args, dir.path());
        EXPECT_TRUE(run.FailedCleanly()) << run.Describe();
        EXPECT_TRUE(run.err.contains("object Velquor1, link 1 holds a NUL character; set it again")) << run.Describe();
        EXPECT_FALSE(run.out.contains(QChar(0)));
    }
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("site/passwd")));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("site/index.html")));
    // set-link mends it.
    EXPECT_EQ(Qnhost({"set-link", project, "1", "https://b.test/"}, dir.path()).exitCode, 0);
    EXPECT_EQ(Qnhost({"links", project}, dir.path()).exitCode, 0);
}
