// An object's settings as readable JSON (the format is described in docs/menu-json.md): every
// setting of the record under its member's name, in record order, pretty-printed.
#pragma once

#include <QByteArray>
#include <QString>

#include "host/project/menu_record.h"

// The value of "qnhostMenu", the format's own version.
constexpr int kMenuJsonFormat = 1;

// A JSON string in UTF-8; a lone surrogate is written as a \u escape, so that reading it gives
// back the same code units.
void AppendJsonString(QByteArray& out, const QString& text);

// UTF-8 JSON with two-space indents and a final line end.
QByteArray MenuToJson(const MenuRecord& record);

// A problem with a file: "menuItems[3].icon: expected a string".
struct MenuJsonError {
    QString message;
};

// The record with the file's settings over base: a key that is missing keeps base's value, a
// key that is given replaces the whole setting. Checks the whole file first; throws
// MenuJsonError naming the first problem.
MenuRecord ApplyMenuJson(const QByteArray& json, const MenuRecord& base);
