// Screenshots of the controls for a person to look at; kept out of git.
#pragma once

#include <QDir>
#include <QPixmap>
#include <QString>
#include <QWidget>

inline QString SaveArtifact(QWidget& widget, const QString& name)
{
    const QString dir = QStringLiteral(VELQUOR_FIXTURES "/../artifacts");
    QDir().mkpath(dir);
    const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".png");
    widget.grab().save(path);
    return path;
}
