// The stand-in host's project file: UTF-8 JSON that keeps each object's record as base64.
//
//   {"qnhostProject": 1,
//    "breakpoints": [{"id": 0, "maxWidth": 768, "buttonSize": 40}],
//    "publishFolders": ["pdf|files"],
//    "siteStructure": "<site>...</site>",            (optional)
//    "language": "en", "title": "My site",            (optional, for the published page)
//    "objects": [{"name": "Velquor1", "id": 1, "rect": [l, t, r, b], "record": "...",
//                 "label": "Social links"}]}           (label optional: the toggle's name)
//
// Keys other tools add, at the top or in an object, are kept as they were.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVector>

#include "quarnel/types.h"

// What publishing makes of a record grows with its items: an inline SVG icon takes some
// kilobytes of markup for an item of twenty bytes. This bound on the records of all objects
// together (about 15 000 items) keeps every command within a few hundred MB; real menus take a
// few kB.
constexpr qint64 kMaxRecordBytes = 512LL * 1024;

struct ProjectBreakpoint {
    int id = 0;
    int maxWidth = 0;
    int buttonSize = 0;
};

struct ProjectObject {
    QString name;
    int id = 0;
    RECT rect;
    QByteArray record; // the bytes Serialize stored
    QString label;     // the toggle button's accessible name on the page; empty: the default
    QJsonObject extra; // the object's keys of other tools, kept as they were
};

class Project {
public:
    // Reads and checks the file; false with error() set ("FILE: problem"). Only a regular
    // file of at most 16 MB is read. A field of the wrong type is an error naming the field,
    // and so are two objects whose page output would share an element id.
    bool load(const QString& path);
    // Writes a temporary file beside the project, checking every write, and renames it over
    // the project, so an interrupted or failed save leaves the old file exactly as it was.
    // A project larger than load accepts is refused, not saved.
    bool save(const QString& path);

    QString error() const { return m_error; }

    // The object named name, or the first object when name is empty; null when none.
    ProjectObject* findObject(const QString& name);

    QVector<ProjectBreakpoint> breakpoints;
    QStringList publishFolders;
    QString siteStructure;
    QString language; // of the published page; empty: the default
    QString title;    // of the published page; empty: the default
    QVector<ProjectObject> objects;
    QJsonObject extra; // keys of other tools, kept as they were

private:
    QString m_error;
};
