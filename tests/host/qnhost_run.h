// Runs qnhost as a user runs it and keeps what it printed.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

struct QnhostRun {
    int exitCode;
    QString out;
    QString err;
};

// With the environment given (the test's own by default).
inline QnhostRun Qnhost(const QStringList& args,
                        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(environment);
    p.setProgram(QStringLiteral(QNHOST_PATH));
    p.setArguments(args);
    p.start();
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}
