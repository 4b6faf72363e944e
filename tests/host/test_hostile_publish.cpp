// Publishing writes only inside the output folder, whatever the project holds: linked file
// names, publish-folder entries with ".." or separators, library names.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QMap>
#include <QTemporaryDir>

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
        {"index.css", outside + "/victim"},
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
