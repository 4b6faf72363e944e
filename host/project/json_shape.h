// What QJsonDocument does not tell before it has built a document: a key given twice in one
// object (it keeps the last without a word), and how many values the text holds, counted
// before any is built, so that a small file of millions of empty values is refused before it
// takes gigabytes.
#pragma once

#include <QByteArray>
#include <QString>

// The first key given twice in one object ("menuItems[2].url: the key is given twice"), or a
// text holding more than maxValues values; empty when neither. Text that is not JSON is left
// to the parser, whose message is better: scanning stops where it goes wrong.
QString JsonShapeProblem(const QByteArray& json, qint64 maxValues);
