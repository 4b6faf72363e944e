// The user manual that the build prints beside the module, found the way the Help button
// finds it.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>

#include "host/cli/command_line.h"
#include "host/cli/command_table.h"

namespace {

QString ToolOutput(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString ManualBesideModule()
{
    QString path = QStringLiteral(VELQUOR_MODULE_PATH);
    path.replace(QStringLiteral(".qnx64"), QStringLiteral(".pdf"));
    return path;
}

} // namespace

TEST(Manual, IsAPdfBesideTheModuleWithTheModulesName)
{
    const QFileInfo pdf(ManualBesideModule());
    ASSERT_TRUE(pdf.isFile()) << pdf.filePath().toStdString() << " is missing: the build prints it";
    EXPECT_EQ(pdf.absolutePath(), QFileInfo(QStringLiteral(VELQUOR_MODULE_PATH)).absolutePath());
    EXPECT_EQ(pdf.fileName(), QStringLiteral("velquor.pdf"));

    const QString info = ToolOutput(QStringLiteral("pdfinfo"), {pdf.filePath()});
    ASSERT_FALSE(info.isEmpty()) << "pdfinfo could not read the manual";
    const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    ASSERT_TRUE(pages.hasMatch()) << info.toStdString();
    EXPECT_GE(pages.captured(1).toInt(), 8);
}

TEST(Manual, HoldsEveryChapterAndItsPictures)
{
    const QString text = ToolOutput(QStringLiteral("pdftotext"), {ManualBesideModule(), QStringLiteral("-")});
    ASSERT_FALSE(text.isEmpty()) << "pdftotext could not read the manual";
    const char* headings[] = {
        "About Velquor",
        "Installing Velquor and its icon fonts",
        "Placing a menu on a page",
        "The Velquor properties",
        "The General page",
        "Adding and editing a menu item",
        "Links: pages, web addresses, e-mail and files",
        "Choosing a page of your project",
        "The Style page",
        "How the wheel is laid out",
        "Icon fonts and icons",
        "Adding an icon font",
        "Responsive breakpoints",
        "Publishing",
        "Projects received from others",
        "Checking a project before you publish it",
        "The packaged font library and your own",
        "Previewing in a browser while you edit: qnhost serve",
        "Menus as files: qnhost export and import",
        "qnhost in scripts",
        "Troubleshooting",
    };
    for (const char* h : headings)
        EXPECT_TRUE(text.contains(QLatin1String(h))) << h;

    // The pictures of the dialogs are made from the built module; a gap says so in the text.
    EXPECT_FALSE(text.contains(QLatin1String("Picture not available")))
        << "some pictures could not be made; see the output of scripts/build_manual.sh";
    const QString images = ToolOutput(QStringLiteral("pdfimages"), {QStringLiteral("-list"), ManualBesideModule()});
    int pictures = 0;
    for (const QString& line : images.split(QLatin1Char('\n')))
        if (line.simplified().section(QLatin1Char(' '), 2, 2) == QLatin1String("image"))
            ++pictures;
    // The preview (on the cover and in its chapter), four dialogs, the icon list, a published menu.
    EXPECT_GE(pictures, 8) << images.toStdString();
}

TEST(Manual, NamesTheChaptersThatHelpOpens)
{
    // The property sheet's Help opens the manual at the chapter of its page, by name.
    const QString dests = ToolOutput(QStringLiteral("pdfinfo"), {QStringLiteral("-dests"), ManualBesideModule()});
    ASSERT_FALSE(dests.isEmpty()) << "pdfinfo could not read the manual";
    for (const char* chapter : {"general", "style", "item", "selectpage"})
        EXPECT_TRUE(dests.contains(QStringLiteral("\"%1\"").arg(QLatin1String(chapter)))) << chapter;
}

// Every command line the manual shows (a "$ qnhost" line, or a block that begins with one) is
// read by qnhost's own parser as written: the manual and the command table say the same thing.
TEST(Manual, ItsCommandLinesAreCommandsOfTheTable)
{
    QFile file(QStringLiteral(VELQUOR_FIXTURES "/../../docs/manual/index.html"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    QStringList lines;
    const QRegularExpression pre(QStringLiteral("<pre>(.*?)</pre>"), QRegularExpression::DotMatchesEverythingOption);
    for (auto it = pre.globalMatch(html); it.hasNext();) {
        QString block = it.next().captured(1);
        block.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&amp;", "&");
        const QStringList blockLines = block.split('\n');
        for (int i = 0; i < blockLines.size(); ++i) {
            QString line = blockLines[i];
            if (line.startsWith(QLatin1String("$ ")))
                line = line.mid(2);
            else if (i != 0 || !line.startsWith(QLatin1String("qnhost ")))
                continue; // what a command printed
            // A redirection is the shell's, not qnhost's.
            line = line.section(QRegularExpression(QStringLiteral(" [<>] ")), 0, 0);
            lines << line;
        }
    }
    ASSERT_GE(lines.size(), 10) << lines.join('\n').toStdString();
    QSet<QString> commands;
    for (const QString& line : lines) {
        const QByteArray bytes = line.toUtf8();
        const auto parsed = ExampleCommands(CommandExample{bytes.constData(), ""});
        EXPECT_FALSE(parsed.empty()) << line.toStdString();
        for (const QStringList& words : parsed) {
            try {
                const CommandLine c = ParseCommandLine(words);
                EXPECT_TRUE(c.command || !c.help.isEmpty()) << line.toStdString();
                if (c.command)
                    commands.insert(QLatin1String(c.command->name));
            } catch (const UsageError& e) {
                ADD_FAILURE() << line.toStdString() << ": " << e.message.toStdString();
            }
        }
    }
    // The chapters on them each show the commands at work.
    for (const char* name : {"serve", "export", "import", "check", "font add", "font list", "font remove", "links"})
        EXPECT_TRUE(commands.contains(QLatin1String(name))) << name;
}
