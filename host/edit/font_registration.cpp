#include "host/edit/font_registration.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHash>

#include "platform/file_search.h"
#include "platform/safe_output.h"

namespace {

// Registration lasts as long as the application; remember each file's result so that a
// second call (another command, another dialog) neither duplicates nor loses it.
QHash<QString, int>& RegisteredFiles()
{
    static QHash<QString, int> files;
    return files;
}

void Register(const QString& path, FontRegistration& result)
{
    const QString key = QFileInfo(path).canonicalFilePath();
    if (key.isEmpty())
        return;
    auto& files = RegisteredFiles();
    auto it = files.find(key);
    if (it == files.end()) {
        // Read here as a regular file of a font's size, never as a FIFO or device by name.
        std::string bytes, error;
        const int id =
            platform::ReadRegularFile(QFile::encodeName(key).toStdString(), platform::kMaxFontFileSize, bytes, error)
                ? QFontDatabase::addApplicationFontFromData(
                      QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())))
                : -1;
        it = files.insert(key, id);
    }
    if (it.value() < 0) {
        result.failed << path;
        return;
    }
    for (const QString& family : QFontDatabase::applicationFontFamilies(it.value()))
        if (!result.families.contains(family))
            result.families << family;
}

} // namespace

FontRegistration RegisterIconFonts(const QString& fontAwesomeFolder, const QString& fontLibraryFolder)
{
    FontRegistration result;
    const QString fontAwesome = QDir(fontAwesomeFolder).filePath(QStringLiteral("fontawesome-webfont.ttf"));
    if (QFileInfo(fontAwesome).isFile())
        Register(fontAwesome, result);

    if (fontLibraryFolder.isEmpty())
        return result;
    const QStringList patterns = {"*.ttf", "*.otf", "*.ttc", "*.otc"};
    // Name order, so that the same folder always registers the same way.
    const QDir library(fontLibraryFolder);
    for (const QFileInfo& folder : library.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        QDir dir(folder.absoluteFilePath());
        dir.setNameFilters(patterns);
        dir.setFilter(QDir::Files);
        dir.setSorting(QDir::Name);
        for (const QFileInfo& file : dir.entryInfoList())
            Register(file.absoluteFilePath(), result);
    }
    return result;
}
