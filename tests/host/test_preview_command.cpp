// qnhost preview, run as a user runs it.
#include <gtest/gtest.h>

#include "tests/host/qnhost_run.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

TEST(QnhostPreview, WritesATransparentPngAtTheObjectsSizeOrTheSizeGiven)
{
    QTemporaryDir dir;
    const QString project = dir.filePath("demo.qnp");
    ASSERT_EQ(Qnhost({"new", project}).exitCode, 0);

    const QString png = dir.filePath("preview.png");
    QnhostRun r = Qnhost({"preview", project, "--out", png});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(png)) << r.out.toStdString();
    QImage image(png);
    ASSERT_EQ(image.size(), QSize(60, 60)); // the new object's rect
    // The corner lies outside the round button, so it has to stay fully transparent rather than
    // take a page colour.
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    EXPECT_EQ(image.pixel(30, 2), qRgb(0x42, 0x42, 0x42)); // the default border and background
    EXPECT_EQ(image.pixel(30, 30), qRgb(255, 255, 255));   // the middle square of "th"

    // A wider size centres the button; --object names it.
    r = Qnhost(
        {"preview", project, "--object", "Velquor1", "--out", png, "--width", "100", "--height", "60", "--dpi", "120"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The second run wrote to the same path, so the image has to be loaded again.
    image = QImage(png);
    ASSERT_EQ(image.size(), QSize(100, 60));
    // The 60-pixel button leaves (100 - 60) / 2 = 20 pixels on each side. It covers columns 20 to
    // 79, which makes 19 and 80 the nearest transparent ones.
    EXPECT_EQ(qAlpha(image.pixel(19, 30)), 0);
    EXPECT_EQ(image.pixel(20, 30), qRgb(0x42, 0x42, 0x42));
    EXPECT_EQ(image.pixel(79, 30), qRgb(0x42, 0x42, 0x42));
    EXPECT_EQ(qAlpha(image.pixel(80, 30)), 0);
}

TEST(QnhostPreview, BadArgumentsGiveOneClearLineAndWriteNothing)
{
    QTemporaryDir dir;
    const QString project = dir.filePath("demo.qnp");
    ASSERT_EQ(Qnhost({"new", project}).exitCode, 0);
    const QString png = dir.filePath("p.png");

    struct Case {
        QStringList args;
        int exitCode;
        const char* expect;
    };
    // As with import, 2 marks a wrong command line and 1 a failure with the project or the output
    // file. The extension is checked as an argument, so p.jpg gives 2.
    const Case cases[] = {
        {{"preview", project}, 2, "usage: qnhost preview"},
        {{"preview", project, "--out", png, "--dpi", "0"}, 2, "--dpi must be between 1 and"},
        {{"preview", project, "--out", png, "--dpi", "many"}, 2, "--dpi needs an integer"},
        {{"preview", project, "--out", png, "--width", "-5"}, 2, "--width must be between 1 and"},
        {{"preview", project, "--out", png, "--height", "100000"}, 2, "--height must be between 1 and"},
        {{"preview", project, "--out", png, "--object", "Nope"}, 1, "no object named Nope"},
        {{"preview", dir.filePath("missing.qnp"), "--out", png}, 1, "missing.qnp"},
        {{"preview", project, "--out", dir.filePath("no/such/dir/p.png")}, 1, "cannot write"},
        {{"preview", project, "--out", project}, 1, "is the project itself"},
        {{"preview", project, "--out", dir.filePath("p.jpg")}, 2, "writes PNG files only"},
    };
    // Read once before the loop, because one row names the project itself as the output file.
    const QByteArray before = [&] {
        QFile f(project);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    for (const Case& c : cases) {
        const QnhostRun r = Qnhost(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(QLatin1String(c.expect))) << r.err.toStdString();
        // Qt may add its own warnings; ours is one line.
        EXPECT_EQ(r.err.count(QLatin1String("qnhost: ")), 1) << r.err.toStdString();
        // No row may create this file, and nothing removes it between rows, so one wrong write
        // would also make every later row fail.
        EXPECT_FALSE(QFile::exists(png)) << c.args.join(' ').toStdString();
        EXPECT_FALSE(QFile::exists(dir.filePath("p.jpg")));
        QFile f(project);
        f.open(QIODevice::ReadOnly);
        // Compared after each row, so the failure message shows which arguments changed the
        // project.
        EXPECT_EQ(f.readAll(), before) << c.args.join(' ').toStdString();
    }
}
