// What the hostile-input tests of qnhost share: running qnhost as a child with an address
// space limit and reading back its peak memory, writing projects and records byte by byte.
#pragma once

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <string>
#include <vector>

#include "quarnel/archive.h"
#include "tests/host/sanitized.h"

namespace hostile {

// "A few hundred MB": the most a qnhost run may take, whatever it is given.
constexpr long kMaxResidentMb = 300;
// The largest project file qnhost accepts, and the most its objects' records may take.
constexpr qint64 kMaxProjectSize = 16LL * 1024 * 1024;
constexpr qint64 kMaxRecordBytes = 512LL * 1024;

// The address space a run gets; a runaway allocation fails there instead of in the machine.
constexpr rlim_t kAddressSpace = 2048ull * 1024 * 1024;
// Seconds a run may take at the most.
constexpr unsigned kMaxSeconds = 120;

struct Outcome {
    int exitCode = -1;
    int signal = 0; // the signal that ended the run, 0 when it exited
    long maxResidentMb = 0;
    QString out;
    QString err;

    // One clear line on stderr and a non-zero exit.
    bool FailedCleanly() const { return signal == 0 && exitCode > 0 && err.count('\n') == 1 && err.endsWith('\n'); }
    std::string Describe() const
    {
        return "exit " + std::to_string(exitCode) + ", signal " + std::to_string(signal) + ", " +
               std::to_string(maxResidentMb) + " MB, stderr: " + err.left(400).toStdString();
    }
};

inline QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// A digest of the file's bytes, read in pieces; of a large file, its size and time of change.
inline QByteArray Digest(const QString& path)
{
    struct stat st {};
    if (stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    if (st.st_size > 32 * 1024 * 1024)
        return QByteArray::number(static_cast<qint64>(st.st_size)) + ' ' +
               QByteArray::number(static_cast<qint64>(st.st_mtim.tv_sec)) + '.' +
               QByteArray::number(static_cast<qint64>(st.st_mtim.tv_nsec));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&f);
    return hash.result();
}

inline void WriteAll(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

// Runs qnhost with args; stdout and stderr go through files so that a large output cannot
// block the child. fileSizeLimit bounds every file the run writes, as a full disk does: a
// write beyond it fails (SIGXFSZ is ignored, as by a shell that sets "ulimit -f"). stdoutTo,
// when given, is opened for stdout instead ("/dev/full").
inline Outcome Qnhost(const QStringList& args, const QString& scratchDir, rlim_t fileSizeLimit = RLIM_INFINITY,
                      const char* stdoutTo = nullptr)
{
    const std::string outPath =
        stdoutTo ? std::string(stdoutTo) : QDir(scratchDir).filePath("qnhost.out").toStdString();
    const std::string errPath = QDir(scratchDir).filePath("qnhost.err").toStdString();
    std::vector<std::string> argv{QNHOST_PATH};
    for (const QString& a : args)
        argv.push_back(a.toStdString());
    std::vector<char*> cargv;
    for (std::string& a : argv)
        cargv.push_back(a.data());
    cargv.push_back(nullptr);

    const std::string scratchDirUtf8 = scratchDir.toStdString();
    Outcome run;
    const pid_t pid = fork();
    if (pid == 0) {
        const int out = open(outPath.c_str(), stdoutTo ? O_WRONLY : O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        dup2(err, 2);
        const std::string runtime = scratchDirUtf8 + "/xdg-runtime";
        mkdir(runtime.c_str(), 0700);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        if (!kSanitized) {
            const rlimit limit{kAddressSpace, kAddressSpace};
            setrlimit(RLIMIT_AS, &limit);
        }
        if (fileSizeLimit != RLIM_INFINITY) {
            signal(SIGXFSZ, SIG_IGN);
            const rlimit files{fileSizeLimit, fileSizeLimit};
            setrlimit(RLIMIT_FSIZE, &files);
        }
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        // A run that waits (a window nobody closes) ends by a signal instead of holding the test.
        alarm(kMaxSeconds);
        execv(cargv[0], cargv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid)
        return run;
    if (WIFEXITED(status))
        run.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        run.signal = WTERMSIG(status);
    run.maxResidentMb = kSanitized ? 0 : usage.ru_maxrss / 1024;
    if (!stdoutTo)
        run.out = QString::fromUtf8(ReadAll(QString::fromStdString(outPath)));
    run.err = QString::fromUtf8(ReadAll(QString::fromStdString(errPath)));
    return run;
}

// An object record written field by field in the persisted layout, so that tests can put any
// count, length or nesting into it.
class Record {
public:
    struct Item {
        std::u16string text = u"Item", url, target, icon = u"home", extraText;
        std::vector<Item> children;
    };

    std::vector<Item> items{Item{}};
    std::u16string buttonIcon = u"th";
    std::int32_t itemBorderWidth = 0;
    std::int32_t itemIconSize = 24;
    std::int32_t wheelSize = 356;
    std::int32_t animationDuration = 500;
    std::int32_t easingIndex = 3;
    std::int32_t buttonIconSize = 32;
    std::int32_t buttonBorderWidth = 2;
    std::u16string iconFontName = u"Font Awesome";
    std::int32_t inlineSvgIcons = 0;
    std::vector<std::pair<std::u16string, std::u16string>> breakpoints{{u"-1", u"24|356|32"}};

    QByteArray Bytes() const
    {
        std::vector<std::uint8_t> b;
        CArchive ar(b);
        ar << std::int32_t{100} << std::int32_t{1};
        WriteItems(ar, items);
        ar.WriteString(buttonIcon);
        for (int i = 0; i < 6; ++i)
            ar << std::uint32_t{0x424242};
        ar << itemBorderWidth << itemIconSize << wheelSize << std::int32_t{1} << animationDuration << easingIndex
           << std::int32_t{1} << buttonIconSize << buttonBorderWidth;
        for (int i = 0; i < 6; ++i)
            ar << std::uint32_t{0xFFFFFF};
        ar << std::int32_t{0};
        ar.WriteString(u"999");
        ar.WriteCount(static_cast<std::uint32_t>(breakpoints.size()));
        for (const auto& [key, value] : breakpoints) {
            ar.WriteString(key);
            ar.WriteString(value);
        }
        ar.WriteString(iconFontName);
        ar << inlineSvgIcons;
        return QByteArray(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size()));
    }

private:
    static void WriteItems(CArchive& ar, const std::vector<Item>& list)
    {
        ar.WriteCount(static_cast<std::uint32_t>(list.size()));
        for (const Item& item : list) {
            for (const std::u16string* s : {&item.text, &item.url, &item.target, &item.icon, &item.extraText})
                ar.WriteString(*s);
            ar << std::uint32_t{0xFF000000} << std::uint32_t{0xFF000000};
            WriteItems(ar, item.children);
        }
    }
};

// A project of qnhost holding one object with the given record bytes.
inline QByteArray Project(const QByteArray& record, const QStringList& publishFolders = {"pdf|files"},
                          const QString& siteStructure = {})
{
    QJsonObject object{{"name", "Velquor1"},
                       {"id", 1},
                       {"rect", QJsonArray{100, 100, 160, 160}},
                       {"record", QString::fromLatin1(record.toBase64())}};
    QJsonObject top{{"qnhostProject", 1},
                    {"breakpoints", QJsonArray{QJsonObject{{"id", 0}, {"maxWidth", 768}, {"buttonSize", 40}}}},
                    {"publishFolders", QJsonArray::fromStringList(publishFolders)},
                    {"objects", QJsonArray{object}}};
    if (!siteStructure.isEmpty())
        top.insert("siteStructure", siteStructure);
    return QJsonDocument(top).toJson(QJsonDocument::Indented);
}

} // namespace hostile
