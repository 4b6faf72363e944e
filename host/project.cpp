/*
 * Reads a project from a JSON file into memory, checking it on the way, and writes it back.
 * Loading goes from the file's size through its syntax to the single entries, and the first
 * problem ends it with a message in m_error that starts with the path. Top-level keys that loading
 * does not know are kept in extra, which saving takes as its starting point, so they survive a
 * round trip. Records are opaque bytes here, base64 in the file and raw in memory. Objects are
 * looked up by name, so loading refuses two that share one.
 */
#include "host/project.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSaveFile>

namespace {

// Project files are small (a menu of 70 000 items takes a few MB); anything larger than this
// is not one of ours. The bound also bounds memory: reading a project takes several times
// its size, and a record's items up to thirteen times theirs.
constexpr qint64 kMaxProjectSize = 16LL * 1024 * 1024;

bool IsInt(const QJsonValue& v)
{
    if (!v.isDouble())
        return false;
    const double d = v.toDouble();
    return d == static_cast<double>(static_cast<int>(d));
}

// A language tag as the page's lang attribute takes it ("en", "de-CH", "zh-Hant-TW").
bool IsLanguageTag(const QString& s)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z]{1,8}(-[A-Za-z0-9]{1,8})*$"));
    return pattern.match(s).hasMatch();
}

}  // namespace

// Fields are replaced as they are read and not rolled back. A file refused before the breakpoints
// leaves the earlier contents in place, one refused later leaves a mix, so use the project only
// after true.
bool Project::load(const QString& path)
{
    auto fail = [&](const QString& why) {
        m_error = QStringLiteral("%1: %2").arg(path, why);
        return false;
    };
    QFile file(path);
    if (!file.exists())
        return fail(QStringLiteral("no such file"));
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read the file: %1").arg(file.errorString()));
    if (file.size() > kMaxProjectSize)
        return fail(QStringLiteral("file is too large to be a project (%1 bytes)").arg(file.size()));
    const QByteArray bytes = file.readAll();
    if (bytes.isEmpty())
        return fail(QStringLiteral("file is empty, not a project"));

    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return fail(QStringLiteral("not valid JSON at offset %1: %2").arg(parseError.offset).arg(parseError.errorString()));
    if (!doc.isObject())
        return fail(QStringLiteral("not a project: the top level is not an object"));
    QJsonObject top = doc.object();
    // The fallback of -1 makes a missing key, a string or a fraction such as 1.5 fail like a wrong
    // number.
    if (top.value("qnhostProject").toInt(-1) != 1)
        return fail(QStringLiteral("not a project: \"qnhostProject\" is not 1"));

    breakpoints.clear();
    // toArray gives an empty array for a missing key, so a project without breakpoints loads.
    for (const QJsonValue& v : top.value("breakpoints").toArray()) {
        const QJsonObject o = v.toObject();
        if (!v.isObject() || !IsInt(o.value("id")) || !IsInt(o.value("maxWidth")) || !IsInt(o.value("buttonSize")))
            return fail(QStringLiteral("a breakpoint needs integer \"id\", \"maxWidth\" and \"buttonSize\""));
        breakpoints.push_back({o.value("id").toInt(), o.value("maxWidth").toInt(), o.value("buttonSize").toInt()});
    }
    publishFolders.clear();
    for (const QJsonValue& v : top.value("publishFolders").toArray()) {
        if (!v.isString())
            return fail(QStringLiteral("\"publishFolders\" must hold strings"));
        publishFolders << v.toString();
    }
    siteStructure = top.value("siteStructure").toString();

    // Optional texts: absent means the default; present, each must be a non-empty string.
    auto optionalText = [&](const QJsonObject& o, const char* key, QString& to, const QString& owner) {
        const QJsonValue v = o.value(QLatin1String(key));
        // Cleared before the test for absence, so that a second load does not keep the text of the
        // first.
        to.clear();
        if (v.isUndefined())
            return true;
        if (!v.isString() || v.toString().isEmpty()) {
            fail(QStringLiteral("%1\"%2\" must be a non-empty string").arg(owner, QLatin1String(key)));
            return false;
        }
        to = v.toString();
        return true;
    };
    if (!optionalText(top, "language", language, {}) || !optionalText(top, "title", title, {}))
        return false;
    if (!language.isEmpty() && !IsLanguageTag(language))
        return fail(QStringLiteral("\"language\" must be a language tag such as \"en\" or \"de-CH\", not \"%1\"")
                        .arg(language));

    objects.clear();
    const QJsonValue objs = top.value("objects");
    if (!objs.isArray())
        return fail(QStringLiteral("\"objects\" is missing or not an array"));
    for (const QJsonValue& v : objs.toArray()) {
        const QJsonObject o = v.toObject();
        ProjectObject obj;
        obj.name = o.value("name").toString();
        if (!v.isObject() || obj.name.isEmpty())
            return fail(QStringLiteral("an object needs a non-empty \"name\""));
        if (!IsInt(o.value("id")))
            return fail(QStringLiteral("object %1: \"id\" must be an integer").arg(obj.name));
        obj.id = o.value("id").toInt();
        const QJsonArray r = o.value("rect").toArray();
        // The size is tested first, which keeps the indexing in range. The order is left, top,
        // right, bottom, as save writes it.
        if (r.size() != 4 || !IsInt(r[0]) || !IsInt(r[1]) || !IsInt(r[2]) || !IsInt(r[3]))
            return fail(QStringLiteral("object %1: \"rect\" must be four integers").arg(obj.name));
        obj.rect = {r[0].toInt(), r[1].toInt(), r[2].toInt(), r[3].toInt()};
        if (!o.value("record").isString())
            return fail(QStringLiteral("object %1: \"record\" must be a base64 string").arg(obj.name));
        // By default the decoder skips characters outside the base64 alphabet, which would turn a
        // damaged record into other bytes unnoticed; with this option it reports them. An empty
        // string decodes to an empty record and passes.
        const auto decoded = QByteArray::fromBase64Encoding(o.value("record").toString().toLatin1(),
                                                            QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return fail(QStringLiteral("object %1: \"record\" is not valid base64").arg(obj.name));
        obj.record = *decoded;
        if (!optionalText(o, "label", obj.label, QStringLiteral("object %1: ").arg(obj.name)))
            return false;
        for (const ProjectObject& other : objects)
            if (other.name == obj.name)
                return fail(QStringLiteral("two objects are named %1").arg(obj.name));
        objects.push_back(obj);
    }

    // A key that save writes from a field must be in this list. If "title" stayed in extra,
    // clearing the title in memory would do nothing: save leaves out an empty title, and the old
    // one would be written from extra.
    for (const char* key :
         {"qnhostProject", "breakpoints", "publishFolders", "siteStructure", "language", "title", "objects"})
        top.remove(QLatin1String(key));
    extra = top;
    return true;
}

bool Project::save(const QString& path)
{
    QJsonObject top = extra;
    top.insert("qnhostProject", 1);
    QJsonArray bps;
    for (const ProjectBreakpoint& b : breakpoints)
        bps.append(QJsonObject{{"id", b.id}, {"maxWidth", b.maxWidth}, {"buttonSize", b.buttonSize}});
    top.insert("breakpoints", bps);
    top.insert("publishFolders", QJsonArray::fromStringList(publishFolders));
    // Empty texts are left out, because load refuses an empty "language" or "title" and reads an
    // absent "siteStructure" as empty.
    if (!siteStructure.isEmpty())
        top.insert("siteStructure", siteStructure);
    if (!language.isEmpty())
        top.insert("language", language);
    if (!title.isEmpty())
        top.insert("title", title);
    QJsonArray objs;
    for (const ProjectObject& o : objects) {
        QJsonObject obj{{"name", o.name},
                        {"id", o.id},
                        {"rect", QJsonArray{o.rect.left, o.rect.top, o.rect.right, o.rect.bottom}},
                        {"record", QString::fromLatin1(o.record.toBase64())}};
        if (!o.label.isEmpty())
            obj.insert("label", o.label);
        objs.append(obj);
    }
    top.insert("objects", objs);

    // The data goes to a temporary file that replaces the project on commit, so a failure leaves
    // the old file as it was. A failed write makes commit fail as well, so write's result is not
    // tested.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        m_error = QStringLiteral("%1: cannot write the file: %2").arg(path, file.errorString());
        return false;
    }
    file.write(QJsonDocument(top).toJson(QJsonDocument::Indented));
    if (!file.commit()) {
        m_error = QStringLiteral("%1: cannot write the file: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

// An empty name means the first object. The pointer leads into objects, so a caller can edit in
// place but must not keep it once the list changes.
ProjectObject* Project::findObject(const QString& name)
{
    if (objects.isEmpty())
        return nullptr;
    if (name.isEmpty())
        return &objects.front();
    for (ProjectObject& o : objects)
        if (o.name == name)
            return &o;
    return nullptr;
}
