#include "host/project/project.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>

#include <climits>
#include <cmath>
#include <iterator>
#include <string>

#include "host/base/safe_output.h"
#include "platform/safe_output.h"
#include "platform/std_streams.h"

namespace {

// Project files are small (a menu of 70 000 items takes a few MB); anything larger than this
// is not one of ours. The bound also bounds memory: reading a project takes several times
// its size, and a record's items up to thirteen times theirs.
constexpr qint64 kMaxProjectSize = 16LL * 1024 * 1024;
QString RecordsTooLarge(qint64 bytes)
{
    return QStringLiteral("the objects' records take %1 bytes, more than the %2 that the menus of a project may take")
        .arg(bytes)
        .arg(kMaxRecordBytes);
}

// A JSON number that is an int: whole and within range, tested before any conversion.
bool IsInt(const QJsonValue& v)
{
    if (!v.isDouble())
        return false;
    const double d = v.toDouble();
    return d >= static_cast<double>(INT_MIN) && d <= static_cast<double>(INT_MAX) && d == std::floor(d);
}

// The element ids an object's page output uses: its own name, its menu and button, and the
// box qnhost places it in.
QStringList ElementIds(const QString& name)
{
    return {name, name + QStringLiteral("-menu"), name + QStringLiteral("-button"), QStringLiteral("qn_") + name};
}

// A language tag as the page's lang attribute takes it ("en", "de-CH", "zh-Hant-TW").
bool IsLanguageTag(const QString& s)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z]{1,8}(-[A-Za-z0-9]{1,8})*$"));
    return pattern.match(s).hasMatch();
}

// Top-level keys this file reads; every other key is kept as it was.
const char* const kTopKeys[] = {"qnhostProject", "breakpoints", "publishFolders", "siteStructure",
                                "language",      "title",       "objects"};
// Keys of an object this file reads; every other key is kept as it was.
const char* const kObjectKeys[] = {"name", "id", "rect", "record", "label"};

// Why two of the objects cannot be on one page, or empty. Every element id of every object
// goes into one hash with the object it belongs to: two objects may not share one, or the
// page would hold duplicate ids and the second menu would never open.
QString ElementIdClash(const QVector<ProjectObject>& objects)
{
    QHash<QString, QString> ids;
    ids.reserve(objects.size() * 4);
    for (const ProjectObject& obj : objects) {
        for (const QString& id : ElementIds(obj.name)) {
            const auto at = ids.constFind(id);
            if (at == ids.constEnd()) {
                ids.insert(id, obj.name);
                continue;
            }
            if (at.value() == obj.name)
                return QStringLiteral("two objects are named %1").arg(obj.name);
            return QStringLiteral("objects %1 and %2 would both use the element id \"%3\"; rename one of them")
                .arg(at.value(), obj.name, id);
        }
    }
    return {};
}

// Every object is handed the project's breakpoints and publish folders, and publishing asks
// each object for each breakpoint's rules, so their work grows with objects times entries.
// Real sites have a handful of each; this bound keeps a project of thousands of objects
// linear in them.
constexpr int kMaxListEntries = 1000;

// Why the breakpoints and publish folders cannot be published, or empty. The module tells a
// breakpoint by its id, so two with one id would get the same rules twice for every object (a
// project of 16 MB could ask for gigabytes of stylesheet that way).
QString SettingsProblem(const QVector<ProjectBreakpoint>& breakpoints, const QStringList& publishFolders)
{
    for (const auto& [key, count] :
         {std::pair{"breakpoints", breakpoints.size()}, std::pair{"publishFolders", publishFolders.size()}})
        if (count > kMaxListEntries)
            return QStringLiteral("%1: %2 entries, more than the %3 a project may have")
                .arg(QLatin1String(key))
                .arg(count)
                .arg(kMaxListEntries);
    QSet<int> ids;
    ids.reserve(breakpoints.size());
    for (const ProjectBreakpoint& b : breakpoints) {
        if (ids.contains(b.id))
            return QStringLiteral("breakpoints: two breakpoints have the id %1").arg(b.id);
        ids.insert(b.id);
    }
    return {};
}

QJsonObject Without(QJsonObject o, const char* const* keys, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        o.remove(QLatin1String(keys[i]));
    return o;
}

} // namespace

bool Project::load(const QString& path)
{
    const std::string name = QFile::encodeName(path).toStdString();
    const bool standardInput = platform::MeansStandardInput(name);
    auto fail = [&](const QString& why) {
        m_error = QStringLiteral("%1: %2").arg(standardInput ? QStringLiteral("standard input") : path, why);
        return false;
    };
    if (!standardInput && !QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return fail(QStringLiteral("no such file"));
    // Only a regular file (or standard input) is read, and no more of it than a project may
    // hold: a FIFO or a device is refused without waiting on it.
    std::string data, reason;
    if (standardInput ? !platform::ReadStandardInput(kMaxProjectSize, data, reason)
                      : !platform::ReadRegularFile(name, kMaxProjectSize, data, reason)) {
        // The reader says what the file is ("is a folder") or gives the system's reason.
        const QString why = QString::fromLocal8Bit(reason.c_str());
        const bool isWhat = why.startsWith(QLatin1String("is ")) || why.startsWith(QLatin1String("grew "));
        return fail(
            QStringLiteral("cannot read the project: %1%2").arg(isWhat ? QStringLiteral("the file ") : QString(), why));
    }
    if (data.empty())
        return fail(QStringLiteral("file is empty, not a project"));
    QJsonParseError parseError{};
    const QJsonDocument doc =
        QJsonDocument::fromJson(QByteArray::fromRawData(data.data(), static_cast<qsizetype>(data.size())), &parseError);
    std::string().swap(data);
    if (parseError.error != QJsonParseError::NoError)
        return fail(
            QStringLiteral("not valid JSON at offset %1: %2").arg(parseError.offset).arg(parseError.errorString()));
    if (!doc.isObject())
        return fail(QStringLiteral("not a project: the top level is not an object"));
    const QJsonObject top = doc.object();
    if (top.value("qnhostProject").toInt(-1) != 1)
        return fail(QStringLiteral("not a project: \"qnhostProject\" is not 1"));

    // A field of the wrong type is an error, never read as empty (and lost on the next save).
    auto expect = [&](const char* key, QJsonValue::Type type, const char* what) {
        const QJsonValue v = top.value(QLatin1String(key));
        if (v.isUndefined() || v.type() == type)
            return true;
        return fail(QStringLiteral("%1: expected %2").arg(QLatin1String(key), QLatin1String(what)));
    };
    if (!expect("breakpoints", QJsonValue::Array, "an array") ||
        !expect("publishFolders", QJsonValue::Array, "an array") ||
        !expect("siteStructure", QJsonValue::String, "a string"))
        return false;

    breakpoints.clear();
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
    const QString settingsProblem = SettingsProblem(breakpoints, publishFolders);
    if (!settingsProblem.isEmpty())
        return fail(settingsProblem);
    siteStructure = top.value("siteStructure").toString();

    // Optional texts: absent means the default; present, each must be a non-empty string.
    auto optionalText = [&](const QJsonObject& o, const char* key, QString& to, const QString& owner) {
        const QJsonValue v = o.value(QLatin1String(key));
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
    qint64 recordBytes = 0;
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
        if (r.size() != 4 || !IsInt(r[0]) || !IsInt(r[1]) || !IsInt(r[2]) || !IsInt(r[3]))
            return fail(QStringLiteral("object %1: \"rect\" must be four integers").arg(obj.name));
        obj.rect = {r[0].toInt(), r[1].toInt(), r[2].toInt(), r[3].toInt()};
        if (!o.value("record").isString())
            return fail(QStringLiteral("object %1: \"record\" must be a base64 string").arg(obj.name));
        const auto decoded = QByteArray::fromBase64Encoding(o.value("record").toString().toLatin1(),
                                                            QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return fail(QStringLiteral("object %1: \"record\" is not valid base64").arg(obj.name));
        obj.record = *decoded;
        recordBytes += obj.record.size();
        if (recordBytes > kMaxRecordBytes)
            return fail(RecordsTooLarge(recordBytes));
        if (!optionalText(o, "label", obj.label, QStringLiteral("object %1: ").arg(obj.name)))
            return false;
        obj.extra = Without(o, kObjectKeys, std::size(kObjectKeys));
        objects.push_back(std::move(obj));
    }

    const QString clash = ElementIdClash(objects);
    if (!clash.isEmpty())
        return fail(clash);
    extra = Without(top, kTopKeys, std::size(kTopKeys));
    return true;
}

bool Project::save(const QString& path)
{
    auto fail = [&](const QString& why) {
        m_error = QStringLiteral("%1: %2").arg(path, why);
        return false;
    };
    qint64 recordBytes = 0;
    for (const ProjectObject& o : objects)
        recordBytes += o.record.size();
    // What is saved must open again.
    if (recordBytes > kMaxRecordBytes)
        return fail(QStringLiteral("not saved: %1; the file is unchanged").arg(RecordsTooLarge(recordBytes)));
    QString clash = SettingsProblem(breakpoints, publishFolders);
    if (clash.isEmpty())
        clash = ElementIdClash(objects);
    if (!clash.isEmpty())
        return fail(QStringLiteral("not saved: %1; the file is unchanged").arg(clash));
    QByteArray bytes;
    {
        QJsonObject top = extra;
        top.insert("qnhostProject", 1);
        QJsonArray bps;
        for (const ProjectBreakpoint& b : breakpoints)
            bps.append(QJsonObject{{"id", b.id}, {"maxWidth", b.maxWidth}, {"buttonSize", b.buttonSize}});
        top.insert("breakpoints", bps);
        top.insert("publishFolders", QJsonArray::fromStringList(publishFolders));
        if (!siteStructure.isEmpty())
            top.insert("siteStructure", siteStructure);
        if (!language.isEmpty())
            top.insert("language", language);
        if (!title.isEmpty())
            top.insert("title", title);
        QJsonArray objs;
        for (const ProjectObject& o : objects) {
            QJsonObject object = o.extra;
            object.insert("name", o.name);
            object.insert("id", o.id);
            object.insert("rect", QJsonArray{o.rect.left, o.rect.top, o.rect.right, o.rect.bottom});
            object.insert("record", QString::fromLatin1(o.record.toBase64()));
            if (!o.label.isEmpty())
                object.insert("label", o.label);
            objs.append(object);
        }
        top.insert("objects", objs);
        bytes = QJsonDocument(top).toJson(QJsonDocument::Indented);
    }
    if (bytes.size() > kMaxProjectSize)
        return fail(QStringLiteral("not saved: the project would take %1 bytes, more than the %2 a project may have; "
                                   "the file is unchanged")
                        .arg(bytes.size())
                        .arg(kMaxProjectSize));

    if (platform::MeansStandardOutput(QFile::encodeName(path).toStdString())) {
        std::string reason;
        if (!platform::WriteStandardOutput(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                                           reason)) {
            m_error = QStringLiteral("standard output: cannot write: %1").arg(QString::fromLocal8Bit(reason.c_str()));
            return false;
        }
        return true;
    }
    const QString reason = SaveWholeFile(path, bytes);
    if (!reason.isEmpty())
        return fail(QStringLiteral("cannot write the file: %1; the file is unchanged").arg(reason));
    return true;
}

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
