/*
 * Checks an object's name against a pattern and its links for NUL characters, and words the error
 * for a link found at fault.
 */
#include "host/base/object_checks.h"

#include <QRegularExpression>

bool IsElementName(const QString& name)
{
    // Static, so the pattern is built once, on the first call.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z][A-Za-z0-9_-]*$"));
    return pattern.match(name).hasMatch();
}

int LinkHoldingNul(IQuarnelExtension& object)
{
    // Links count from 0; -1 means none was found.
    const int count = object.GetURLCount();
    for (int i = 0; i < count; ++i)
        if (object.GetURL(i).find(u'\0') != QnString::npos)
            return i;
    return -1;
}

QString NulLinkMessage(const QString& project, const QString& object, int link)
{
    return QStringLiteral("%1: object %2, link %3 holds a NUL character; set it again with qnhost set-link")
        .arg(project, object)
        .arg(link);
}
