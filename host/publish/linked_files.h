// The files that the objects' file links publish beside the page. The module's CopyFiles copies
// them and reports nothing, so qnhost works out where each one goes (by the same publish-folder
// rules), checks each before the site is written and after, and says which cannot be published.
#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include "quarnel/extension.h"

struct LinkedFile {
    QString object;
    int link = 0;     // the link number, as qnhost links prints it
    QString source;   // the path after "file://"
    QString relative; // below the publish folder, '/'-separated; empty when the module skips it
};

// Every file link of the object, in the order CopyFiles copies them.
QList<LinkedFile> LinkedFilesOf(IQuarnelExtension& object, const QString& name, const QStringList& publishFolders);

// Why the file cannot be published (it is missing or no regular file, or it would land on
// one of the page's own files, which always win), or empty.
QString LinkedFileProblem(const LinkedFile& file, const QSet<QString>& pageFiles);
// Why the copy is not in outDir after CopyFiles (the copy failed), or empty.
QString CopiedFileProblem(const LinkedFile& file, const QString& outDir);

// "object Velquor1, link 7 (/home/u/report.pdf): not published: no such file"
QString LinkedFileWarning(const LinkedFile& file, const QString& problem);
