// qnhost font add given names the module would break on, fonts that claim more than they
// hold, and the runs that race or are killed: each is one line, nothing is lost, and what a
// killed run leaves is put right by the next.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdint>
#include <string>

#include "test_hostile_support.h"

namespace {

using hostile::Outcome;
using hostile::Qnhost;

const QString kFont = QStringLiteral(VELQUOR_FIXTURES "/fonts/three-icons.ttf");

QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// The pid of a process that has ended.
pid_t EndedProcess()
{
    const pid_t pid = fork();
    if (pid == 0)
        _exit(0);
    waitpid(pid, nullptr, 0);
    return pid;
}

void AppendBase128(QByteArray& out, std::uint32_t v)
{
    QByteArray bytes;
    do {
        bytes.prepend(static_cast<char>((v & 0x7F) | (bytes.isEmpty() ? 0 : 0x80)));
        v >>= 7;
    } while (v);
    out += bytes;
}

void AppendU32(QByteArray& out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((v >> shift) & 0xFF);
}

// A WOFF2 file of the given size whose table directory claims tables of the given lengths
// and whose compressed data is zeros: plausible to the decoder, which would take room for
// every table first.
void WriteWoff2Bomb(const QString& path, std::uint32_t tables, std::uint32_t tableLength, qint64 fileSize)
{
    QByteArray directory;
    for (std::uint32_t t = 0; t < tables; ++t) {
        directory += static_cast<char>(t); // a known tag, no transform
        AppendBase128(directory, tableLength);
    }
    const std::uint32_t compressed = static_cast<std::uint32_t>(fileSize - 48 - directory.size());
    QByteArray header = "wOF2";
    AppendU32(header, 0x00010000);
    AppendU32(header, static_cast<std::uint32_t>(fileSize));
    header += static_cast<char>(tables >> 8);
    header += static_cast<char>(tables & 0xFF);
    header += QByteArray(2, '\0');
    AppendU32(header, 2000); // the whole font's size
    AppendU32(header, compressed);
    header += QByteArray("\0\1\0\0", 4);
    header += QByteArray(20, '\0'); // no metadata, no private data
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(header + directory);
    ASSERT_TRUE(f.resize(fileSize)); // zeros, sparse
}

} // namespace

// Names the module could not write back as they are, or that leave no room for the hidden
// folders a library is built in: one line naming the rule, nothing made.
TEST(HostileFonts, NamesTheModuleCannotWriteBackAreRefused)
{
    QTemporaryDir dir;
    const QString library = dir.filePath("library");
    struct Case {
        QString name;
        const char* rule;
    };
    const Case cases[] = {
        {"q\"uote", "a name cannot hold a quote (\"): the menus' stylesheet writes it unescaped"},
        {"back\\slash", "not one plain folder name"},
        {QString(235, 'a'), "longer than 234 bytes"},
        {QString::fromUtf8("\xef\xbf\xbd\xef\xbf\xbd"), "not valid UTF-8"},
    };
    for (const Case& c : cases) {
        const Outcome r = Qnhost({"font", "add", kFont, "--name", c.name, "--font-library", library}, dir.path());
        EXPECT_TRUE(r.FailedCleanly()) << r.Describe();
        EXPECT_TRUE(r.err.contains(QLatin1String(c.rule))) << r.Describe();
        EXPECT_TRUE(Entries(library).isEmpty()) << Entries(library).join(", ").toStdString();
    }
    // Bytes that are not UTF-8 at all, as a shell passes them.
    QProcess raw;
    raw.start("/bin/sh", {"-c", "exec \"$0\" font add \"$1\" --name \"$(printf '\\377\\376')\" --font-library \"$2\"",
                          QNHOST_PATH, kFont, library});
    ASSERT_TRUE(raw.waitForFinished(60000));
    EXPECT_EQ(raw.exitCode(), 1);
    EXPECT_TRUE(raw.readAllStandardError().contains("not valid UTF-8"));
    EXPECT_TRUE(Entries(library).isEmpty());

    // The longest name that leaves room for them works, replaced too.
    const QString longest(234, 'a');
    for (const QStringList& extra : {QStringList{}, QStringList{"--force"}}) {
        const Outcome r =
            Qnhost(QStringList{"font", "add", kFont, "--name", longest, "--font-library", library} + extra, dir.path());
        EXPECT_EQ(r.exitCode, 0) << r.Describe();
    }
    EXPECT_EQ(Entries(library), QStringList{longest});
}

// The decoder takes room for the tables its directory lists before it unpacks them: a small
// file that claims hundreds of MB or gigabytes is refused from the directory alone.
TEST(HostileFonts, Woff2TableDirectoryBombsAreRefusedBeforeUnpacking)
{
    QTemporaryDir dir;
    const QString library = dir.filePath("library");
    const struct {
        std::uint32_t tables, length;
        qint64 fileSize;
    } bombs[] = {{4, 80u << 20, 4 << 20}, {4, 0x3FFFFFFFu, 42 << 20}};
    for (const auto& b : bombs) {
        const QString font = dir.filePath("bomb.woff2");
        WriteWoff2Bomb(font, b.tables, b.length, b.fileSize);
        const Outcome r = Qnhost({"font", "add", font, "--name", "Bomb", "--font-library", library}, dir.path());
        EXPECT_TRUE(r.FailedCleanly()) << r.Describe();
        EXPECT_EQ(r.err.toStdString(),
                  ("qnhost: " + font + ": the WOFF2 file's tables unpack to more than 64 MB\n").toStdString());
        EXPECT_LE(r.maxResidentMb, hostile::kMaxResidentMb) << r.Describe();
        EXPECT_TRUE(Entries(library).isEmpty());
    }
}

// Two runs adding one name at once: one adds it, the other says it exists, as when it comes
// second.
TEST(HostileFonts, RacingAddsOfOneNameLeaveOneLibrary)
{
    QTemporaryDir dir;
    for (int round = 0; round < 8; ++round) {
        const QString library = dir.filePath(QString("library%1").arg(round));
        QProcess first, second;
        const QStringList args{"font", "add", kFont, "--name", "Race", "--font-library", library};
        first.start(QNHOST_PATH, args);
        second.start(QNHOST_PATH, args);
        ASSERT_TRUE(first.waitForFinished(60000) && second.waitForFinished(60000));
        const int codes = first.exitCode() + second.exitCode();
        EXPECT_EQ(codes, 1) << round;
        const QByteArray loser = first.exitCode() ? first.readAllStandardError() : second.readAllStandardError();
        EXPECT_TRUE(loser.contains("/Race: already exists; give --force to replace it")) << loser.toStdString();
        EXPECT_EQ(Entries(library), QStringList{"Race"}) << round;
    }
}

// A replacement killed between moving the old library aside and moving the new one in (on a
// file system that cannot exchange the two) leaves both hidden; the next font command puts the
// old library back and removes what else was left by runs that have ended. A live run's folder
// stays.
TEST(HostileFonts, WhatAKilledRunLeftIsPutRight)
{
    QTemporaryDir dir;
    const QString library = dir.filePath("library");
    ASSERT_EQ(Qnhost({"font", "add", kFont, "--name", "Lib", "--font-library", library}, dir.path()).exitCode, 0);
    const QStringList files = Entries(library + "/Lib");
    const QString dead = QString::number(EndedProcess());
    ASSERT_TRUE(QDir(library).rename("Lib", ".Lib.replaced-" + dead));
    QDir().mkpath(library + "/.Lib.adding-" + dead + "/half");
    QDir().mkpath(library + "/.Gone.removing-" + dead);
    const QString live = ".Busy.adding-" + QString::number(getpid());
    QDir().mkpath(library + "/" + live);

    const Outcome r = Qnhost({"font", "add", kFont, "--name", "Other", "--font-library", library}, dir.path());
    EXPECT_EQ(r.exitCode, 0) << r.Describe();
    EXPECT_EQ(Entries(library), (QStringList{live, "Lib", "Other"}));
    EXPECT_EQ(Entries(library + "/Lib"), files);

    // Replacing exchanges the folders in one step and leaves no hidden folder of its own.
    const Outcome replaced =
        Qnhost({"font", "add", kFont, "--name", "Lib", "--force", "--font-library", library}, dir.path());
    EXPECT_EQ(replaced.exitCode, 0) << replaced.Describe();
    EXPECT_EQ(Entries(library), (QStringList{live, "Lib", "Other"}));
    EXPECT_EQ(Entries(library + "/Lib"), files);
}
