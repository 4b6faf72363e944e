// Makes the icon fonts selectable by family name for drawing: the Font Awesome font and every
// font file in the sub-folders of the font-library folder are registered with Qt, since the
// module only names the family it draws with.
#pragma once

#include <QString>
#include <QStringList>

struct FontRegistration {
    QStringList families; // the families the registered files provide, without repeats
    QStringList failed;   // font files that Qt could not read
};

// Registers fontawesome-webfont.ttf of fontAwesomeFolder and each font file (.ttf, .otf,
// .ttc, .otc, any case) found one level inside fontLibraryFolder. A file that is registered
// already in this process is not added again. Missing folders register nothing.
// Needs a QGuiApplication.
FontRegistration RegisterIconFonts(const QString& fontAwesomeFolder, const QString& fontLibraryFolder);
