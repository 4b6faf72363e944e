#include "host/base/install_layout.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

// QNHOST_INSTALLED_MODULE_DIR, QNHOST_INSTALLED_PART_DIR and QNHOST_INSTALLED_ASSET_DIR: the
// installed folders relative to the installed executable's folder, given by the build.

namespace {

constexpr char kModuleName[] = "velquor.qnx64"; // a literal: no text is made at start-up

QString Under(const QString& dir, const QString& relative) { return QDir::cleanPath(dir + '/' + relative); }

} // namespace

QString ExecutableDir()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Before the application exists (and in tools without one), the kernel's link says it.
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).absolutePath();
}

QString DefaultModulePath()
{
    const QString dir = ExecutableDir();
    const QString beside = Under(dir, QLatin1String(kModuleName));
    if (QFileInfo(beside).isFile())
        return beside;
    return Under(dir, QStringLiteral(QNHOST_INSTALLED_MODULE_DIR "/") + QLatin1String(kModuleName));
}

QString DefaultPartPath(const QString& part)
{
    const QString name = QStringLiteral("qnhost-%1.so").arg(part);
    const QString dir = ExecutableDir();
    const QString beside = Under(dir, name);
    if (QFileInfo(beside).isFile())
        return beside;
    return Under(dir, QStringLiteral(QNHOST_INSTALLED_PART_DIR "/") + name);
}

QString DefaultAssetDir()
{
    const QString dir = ExecutableDir();
    const QString inBuildTree = Under(dir, QStringLiteral("share/velquor"));
    if (QFileInfo(inBuildTree).isDir())
        return inBuildTree;
    return Under(dir, QStringLiteral(QNHOST_INSTALLED_ASSET_DIR));
}
