// A name the user may have mistyped, matched to the nearest of those meant: an unknown command
// or option, a misspelt key of a menu file.
#pragma once

#include <QString>
#include <QStringList>

// The candidate nearest to name by edits, when it is near enough to be a typing slip.
QString NearestName(const QString& name, const QStringList& candidates);
