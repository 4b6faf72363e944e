// qnhost's writes to standard output. A full disk or a closed descriptor must not pass for
// success: every write is checked, the first failure is kept (later text is dropped, as it
// could only land after a gap) and the command's exit turns into a failure naming the reason.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>

#include "host/base/standard_output.h"

namespace {

int g_stdoutError = 0; // errno of the first failed write, 0 while every write landed

void Note(int error)
{
    if (g_stdoutError == 0)
        g_stdoutError = error != 0 ? error : EIO;
}

} // namespace

void WriteOut(const QString& text) { WriteOutBytes(text.toUtf8()); }

void WriteOutBytes(const QByteArray& bytes)
{
    if (g_stdoutError != 0)
        return;
    errno = 0;
    if (std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout) !=
        static_cast<std::size_t>(bytes.size()))
        Note(errno);
    else if (std::fflush(stdout) != 0)
        Note(errno);
}

int FinishStandardOutput(int exitCode)
{
    errno = 0;
    if (g_stdoutError == 0 && (std::fflush(stdout) != 0 || std::ferror(stdout)))
        Note(errno);
    if (g_stdoutError == 0)
        return exitCode;
    std::fprintf(stderr, "qnhost: cannot write to standard output: %s\n", std::strerror(g_stdoutError));
    return 1;
}

int ReportUnexpected(const std::exception& e)
{
    // Out of memory is the one such failure a hostile input can still bring about.
    if (dynamic_cast<const std::bad_alloc*>(&e))
        std::fprintf(stderr, "qnhost: out of memory\n");
    else
        std::fprintf(stderr, "qnhost: unexpected failure: %s\n", e.what());
    return 1;
}
