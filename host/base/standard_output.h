// qnhost's standard output, which every command writes through: each write checked, the first
// failure kept for the exit code.
#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

// Text for stdout as UTF-8, exactly as given (line ends kept). A write that fails is kept
// for FinishStandardOutput (standard_output.cpp); nothing more is written after it.
void WriteOut(const QString& text);
// The command's exit code, or 1 with the system's reason on stderr when a write to stdout or
// its final flush failed (a full disk, a closed descriptor).
int FinishStandardOutput(int exitCode);
// One line on stderr for an exception no command caught (out of memory); the exit code.
int ReportUnexpected(const std::exception& e);
// A summary or progress line for stdout, left out with --quiet.
void WriteSummary(bool quiet, const QString& text);
// Bytes for stdout (a PNG, a project), checked as WriteOut checks text.
void WriteOutBytes(const QByteArray& bytes);
