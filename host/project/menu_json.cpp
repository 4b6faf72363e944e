#include "host/project/menu_json.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <iterator>

#include "core/setting_declarations.h"
#include "core/setting_limits.h"
#include "host/base/nearest_name.h"
#include "host/project/json_shape.h"
#include "host/project/project.h"
#include "quarnel/archive.h"
#include "quarnel/codepage.h"

namespace {

// --- writing ---------------------------------------------------------------------------------

void AppendEscape(QByteArray& out, char16_t unit)
{
    out += "\\u";
    out += QByteArray::number(unit, 16).rightJustified(4, '0');
}

// A JSON string. Texts are UTF-16 and may hold a lone surrogate, which UTF-8 cannot carry: it is
// written as a \u escape, so that reading the file gives back the same code units. Everything
// else goes through the one UTF-8 encoder.
void AppendString(QByteArray& out, const QString& text)
{
    out += '"';
    const char16_t* s = reinterpret_cast<const char16_t*>(text.utf16());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s[i];
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(s[i + 1])) {
            quarnel::AppendUtf8(out, QChar::surrogateToUcs4(c, s[i + 1]));
            ++i;
        } else if (QChar::isSurrogate(c)) {
            AppendEscape(out, c);
        } else if (c == '"') {
            out += "\\\"";
        } else if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20) {
            AppendEscape(out, c);
        } else {
            quarnel::AppendUtf8(out, c);
        }
    }
    out += '"';
}

QByteArray ColourText(std::uint32_t c)
{
    if (c == kNoColour)
        return "null";
    // A value that is neither a colour nor "none" (possible in a damaged or foreign record)
    // is kept as its number, so that nothing is lost.
    if (c & 0xFF000000)
        return QByteArray::number(c);
    const QString hex = QStringLiteral("#%1%2%3")
                            .arg(c & 0xFF, 2, 16, QChar('0'))
                            .arg((c >> 8) & 0xFF, 2, 16, QChar('0'))
                            .arg((c >> 16) & 0xFF, 2, 16, QChar('0'))
                            .toUpper();
    return '"' + hex.toLatin1() + '"';
}

// Breakpoint keys as numbers where they are numbers ("-1", "0", "10"), other keys after them.
bool BreakpointKeyLess(const QString& a, const QString& b)
{
    bool aNumber = false, bNumber = false;
    const qlonglong x = a.toLongLong(&aNumber), y = b.toLongLong(&bNumber);
    aNumber = aNumber && QString::number(x) == a;
    bNumber = bNumber && QString::number(y) == b;
    if (aNumber != bNumber)
        return aNumber;
    if (aNumber && x != y)
        return x < y;
    return a < b;
}

void AppendFields(QByteArray& out, const std::vector<RecordField>& fields, const std::vector<RecordValue>& values,
                  int indent, bool formatLine = false);

void AppendValue(QByteArray& out, const RecordField& field, const RecordValue& v, int indent)
{
    const QByteArray pad(indent, ' ');
    switch (field.kind) {
    case FieldKind::integer:
        out += QByteArray::number(static_cast<std::int32_t>(v.number));
        break;
    case FieldKind::colour:
        out += ColourText(v.number);
        break;
    case FieldKind::string:
        AppendString(out, v.text);
        break;
    case FieldKind::items:
        if (v.items.empty()) {
            out += "[]";
            break;
        }
        out += "[\n";
        for (std::size_t i = 0; i < v.items.size(); ++i) {
            out += pad + "  ";
            AppendFields(out, ItemFields(), v.items[i].fields, indent + 2);
            out += i + 1 < v.items.size() ? ",\n" : "\n";
        }
        out += pad + "]";
        break;
    case FieldKind::map: {
        if (v.map.empty()) {
            out += "{}";
            break;
        }
        std::vector<std::pair<QString, QString>> entries = v.map;
        std::stable_sort(entries.begin(), entries.end(),
                         [](const auto& a, const auto& b) { return BreakpointKeyLess(a.first, b.first); });
        out += "{\n";
        for (std::size_t i = 0; i < entries.size(); ++i) {
            out += pad + "  ";
            AppendString(out, entries[i].first);
            out += ": ";
            AppendString(out, entries[i].second);
            out += i + 1 < entries.size() ? ",\n" : "\n";
        }
        out += pad + "}";
        break;
    }
    }
}

void AppendFields(QByteArray& out, const std::vector<RecordField>& fields, const std::vector<RecordValue>& values,
                  int indent, bool formatLine)
{
    const QByteArray pad(indent + 2, ' ');
    out += "{\n";
    if (formatLine)
        out += pad + "\"qnhostMenu\": " + QByteArray::number(kMenuJsonFormat) + ",\n";
    for (std::size_t i = 0; i < fields.size(); ++i) {
        out += pad;
        AppendString(out, QLatin1String(fields[i].name));
        out += ": ";
        AppendValue(out, fields[i], values[i], indent + 2);
        out += i + 1 < fields.size() ? ",\n" : "\n";
    }
    out += QByteArray(indent, ' ') + "}";
}

// --- reading ---------------------------------------------------------------------------------

[[noreturn]] void Fail(const QString& path, const QString& problem)
{
    throw MenuJsonError{path + QStringLiteral(": ") + problem};
}

QString NumberText(double d)
{
    QString s = QString::number(d, 'g', QLocale::FloatingPointShortest);
    static const QRegularExpression exponent(QStringLiteral("e\\+?(-?)0*(\\d)"));
    return s.replace(exponent, QStringLiteral("e\\1\\2"));
}

// Whether s is what the pattern "^<head>[0-9]{n}$" (or with hex, [0-9A-Fa-f]) matches, a final
// line end allowed before the "$" as the pattern's own; tested without a pattern, which an import
// would otherwise compile for a handful of values.
bool IsDigitsField(const QString& s, QStringView head, qsizetype least, qsizetype most, bool hex)
{
    qsizetype end = s.size();
    if (end > 0 && s[end - 1] == QLatin1Char('\n'))
        --end;
    if (!QStringView(s).left(end).startsWith(head))
        return false;
    const qsizetype digits = end - head.size();
    if (digits < least || digits > most)
        return false;
    for (qsizetype i = head.size(); i < end; ++i) {
        const char16_t c = s[i].unicode();
        if (!((c >= u'0' && c <= u'9') || (hex && ((c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')))))
            return false;
    }
    return true;
}

// What a value is, for a message about something else given in its place.
QString Quoted(const QJsonValue& v)
{
    QString s = v.toString();
    s.replace('\\', QStringLiteral("\\\\")).replace('"', QStringLiteral("\\\""));
    return '"' + s + '"';
}

// A whole number between low and high; throws naming the path.
double WholeNumber(const QJsonValue& v, const QString& path, double low, double high)
{
    if (!v.isDouble())
        Fail(path, QStringLiteral("expected an integer"));
    const double d = v.toDouble();
    if (std::floor(d) != d)
        Fail(path, QStringLiteral("%1 is not an integer").arg(NumberText(d)));
    if (d < low || d > high)
        Fail(path, QStringLiteral("%1 is outside %2..%3").arg(NumberText(d), NumberText(low), NumberText(high)));
    return d;
}

// A breakpoint's sizes, joined by "|" in their declared order (itemIconSize|wheelSize|
// buttonIconSize): each size given takes its setting's range, as the Style page's field does.
// An empty field keeps the size loaded before, as the module reads it, and anything after the
// last size is not read.
void CheckBreakpointSizes(const QString& sizes, const QString& path)
{
#define VELQUOR_SIZE_NAME(member) #member,
    static const char* const kSizes[] = {VELQUOR_BREAKPOINT_SIZES(VELQUOR_SIZE_NAME)};
#undef VELQUOR_SIZE_NAME
    constexpr int kCount = static_cast<int>(std::size(kSizes));
    const QStringList fields = sizes.split(QLatin1Char('|'));
    for (int i = 0; i < kCount && i < fields.size(); ++i) {
        if (fields[i].isEmpty())
            continue;
        const SettingRange& range = SettingRangeOf(kSizes[i]);
        const QString& field = fields[i];
        bool ok = IsDigitsField(field, field.startsWith(QLatin1Char('-')) ? u"-" : u"", 1, field.size(), false);
        const qlonglong size = ok ? fields[i].toLongLong(&ok) : 0;
        if (!ok)
            Fail(path, QStringLiteral("%1 \"%2\" is not an integer").arg(QLatin1String(kSizes[i]), fields[i]));
        if (size < range.low || size > range.high)
            Fail(path, QStringLiteral("%1 %2 is outside %3..%4")
                           .arg(QLatin1String(kSizes[i]), fields[i])
                           .arg(range.low)
                           .arg(range.high));
    }
}

std::uint32_t ReadColour(const QJsonValue& v, const QString& path)
{
    if (v.isNull())
        return kNoColour;
    if (v.isDouble())
        return static_cast<std::uint32_t>(WholeNumber(v, path, 0, 4294967295.0));
    if (!v.isString())
        Fail(path, QStringLiteral("expected a colour \"#RRGGBB\", or null for none"));
    const QString s = v.toString();
    if (!IsDigitsField(s, u"#", 6, 6, true))
        Fail(path, QStringLiteral("%1 is not a colour (\"#RRGGBB\", or null for none)").arg(Quoted(v)));
    const std::uint32_t rgb = s.mid(1).toUInt(nullptr, 16);
    return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

// The bytes of the record that the file's values take, counted while the record is built, so
// that a file of millions of small items stops at the bound a project's records have instead
// of building them all first.
class RecordBudget {
public:
    void spend(std::size_t bytes, const QString& path)
    {
        m_bytes += static_cast<qint64>(bytes);
        if (m_bytes > kMaxRecordBytes)
            Fail(path, QStringLiteral("the settings so far take more than the %1 bytes that the records of a project "
                                      "may take")
                           .arg(kMaxRecordBytes));
    }
    void spend(const QString& text, const QString& path)
    {
        spend(CArchive::StringSize(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                                       static_cast<std::size_t>(text.size()))),
              path);
    }

    // A field of an item was counted at its empty size with the item; the file gives it.
    void refund(FieldKind kind) { m_bytes -= kind == FieldKind::items ? 2 : 4; }

private:
    qint64 m_bytes = 0;
};

void ReadFields(const QJsonObject& object, const std::vector<RecordField>& fields, std::vector<RecordValue>& values,
                const QString& prefix, RecordBudget& budget);

RecordValue ReadValue(const RecordField& field, const QJsonValue& v, const QString& path, RecordBudget& budget)
{
    RecordValue value;
    switch (field.kind) {
    case FieldKind::integer: {
        // The settings the Style page edits take its ranges; the others any 32-bit integer.
        const SettingRange* range = FindSettingRange(field.name);
        const double low = range ? range->low : -2147483648.0;
        const double high = range ? range->high : 2147483647.0;
        value.number = static_cast<std::uint32_t>(static_cast<std::int32_t>(WholeNumber(v, path, low, high)));
        budget.spend(4, path);
        break;
    }
    case FieldKind::colour:
        value.number = ReadColour(v, path);
        budget.spend(4, path);
        break;
    case FieldKind::string:
        if (!v.isString())
            Fail(path, QStringLiteral("expected a string"));
        value.text = v.toString();
        // A NUL ends the path where a file link is copied and the text where a browser reads
        // it, so a link holding one would lead elsewhere than it shows.
        if (QLatin1String(field.name) == QLatin1String("url") && value.text.contains(QChar(0)))
            Fail(path, QStringLiteral("a link cannot hold a NUL character"));
        // A text setting of a form of its own takes only that form; the z-index is the one.
        if (const SettingTextForm* form = FindSettingTextForm(field.name);
            form && !form->accepts(value.text.toStdU16String()))
            Fail(path,
                 QStringLiteral("%1 is not a z-index (\"\" for none, \"auto\" or a whole number)").arg(Quoted(v)));
        budget.spend(value.text, path);
        break;
    case FieldKind::items: {
        if (!v.isArray())
            Fail(path, QStringLiteral("expected an array of items"));
        const QJsonArray array = v.toArray();
        budget.spend(CArchive::CountSize(static_cast<std::uint32_t>(array.size())), path);
        for (qsizetype i = 0; i < array.size(); ++i) {
            const QString itemPath = QStringLiteral("%1[%2]").arg(path).arg(i);
            if (!array[i].isObject())
                Fail(itemPath, QStringLiteral("expected an item (an object)"));
            // An item's fields that the file leaves out take their smallest size.
            budget.spend(kMinItemRecordBytes, itemPath);
            RecordItem item = DefaultItem();
            ReadFields(array[i].toObject(), ItemFields(), item.fields, itemPath + '.', budget);
            value.items.push_back(std::move(item));
        }
        break;
    }
    case FieldKind::map: {
        if (!v.isObject())
            Fail(path, QStringLiteral("expected an object of breakpoint numbers and sizes"));
        const QJsonObject object = v.toObject();
        budget.spend(CArchive::CountSize(static_cast<std::uint32_t>(object.size())), path);
        for (auto it = object.begin(); it != object.end(); ++it) {
            const QString entryPath = QStringLiteral("%1[%2]").arg(path, Quoted(QJsonValue(it.key())));
            if (!it.value().isString())
                Fail(entryPath, QStringLiteral("expected a string"));
            CheckBreakpointSizes(it.value().toString(), entryPath);
            value.map.emplace_back(it.key(), it.value().toString());
            budget.spend(value.map.back().first, entryPath);
            budget.spend(value.map.back().second, entryPath);
        }
        break;
    }
    }
    return value;
}

void ReadFields(const QJsonObject& object, const std::vector<RecordField>& fields, std::vector<RecordValue>& values,
                const QString& prefix, RecordBudget& budget)
{
    QStringList names;
    for (const RecordField& f : fields)
        names << QLatin1String(f.name);
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QString path = prefix + it.key();
        if (prefix.isEmpty() && it.key() == QLatin1String("qnhostMenu")) {
            if (it.value() != QJsonValue(kMenuJsonFormat))
                Fail(path, QStringLiteral("this qnhost reads format %1 only").arg(kMenuJsonFormat));
            continue;
        }
        const int i = FieldIndex(fields, it.key());
        if (i < 0) {
            const QString near = NearestName(it.key(), names);
            Fail(path, near.isEmpty() ? QStringLiteral("unknown key")
                                      : QStringLiteral("unknown key (did you mean %1?)").arg(near));
        }
        if (&fields == &ItemFields())
            budget.refund(fields[static_cast<std::size_t>(i)].kind);
        values[static_cast<std::size_t>(i)] = ReadValue(fields[static_cast<std::size_t>(i)], it.value(), path, budget);
    }
}

// The file's map in the order of base's entries where they are the same keys, so that a file
// exported from an object gives back the same record; new keys follow.
// The file's keys are unique (a key given twice is refused), base's come from a record and
// match through one hash, so this is linear in both.
void KeepMapOrder(std::vector<std::pair<QString, QString>>& map, const std::vector<std::pair<QString, QString>>& base)
{
    QHash<QString, qsizetype> inFile;
    inFile.reserve(static_cast<qsizetype>(map.size()));
    for (std::size_t i = 0; i < map.size(); ++i)
        inFile.insert(map[i].first, static_cast<qsizetype>(i));
    std::vector<bool> placed(map.size(), false);
    std::vector<std::pair<QString, QString>> ordered;
    ordered.reserve(map.size());
    for (const auto& b : base) {
        const auto at = inFile.constFind(b.first);
        if (at == inFile.constEnd() || placed[static_cast<std::size_t>(at.value())])
            continue;
        placed[static_cast<std::size_t>(at.value())] = true;
        ordered.push_back(std::move(map[static_cast<std::size_t>(at.value())]));
    }
    for (std::size_t i = 0; i < map.size(); ++i)
        if (!placed[i])
            ordered.push_back(std::move(map[i]));
    map = std::move(ordered);
}

} // namespace

void AppendJsonString(QByteArray& out, const QString& text) { AppendString(out, text); }

QByteArray MenuToJson(const MenuRecord& record)
{
    QByteArray out;
    AppendFields(out, ObjectFields(), record.fields, 0, true);
    return out + '\n';
}

MenuRecord ApplyMenuJson(const QByteArray& json, const MenuRecord& base)
{
    if (json.trimmed().isEmpty())
        throw MenuJsonError{QStringLiteral("the file is empty, not a menu")};
    // Every value of the file takes at least two bytes of the record.
    const QString shape = JsonShapeProblem(json, kMaxRecordBytes / 2 + 1000);
    if (!shape.isEmpty())
        throw MenuJsonError{shape};
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError) {
        const QByteArray before = json.left(error.offset);
        const qsizetype line = before.count('\n') + 1;
        const qsizetype column = error.offset - (before.lastIndexOf('\n') + 1) + 1;
        throw MenuJsonError{QStringLiteral("line %1, column %2: %3").arg(line).arg(column).arg(error.errorString())};
    }
    if (!document.isObject())
        throw MenuJsonError{QStringLiteral("expected an object of settings")};
    MenuRecord record = base;
    RecordBudget budget;
    ReadFields(document.object(), ObjectFields(), record.fields, QString(), budget);
    const int map = FieldIndex(ObjectFields(), QStringLiteral("breakpointData"));
    KeepMapOrder(record.fields[static_cast<std::size_t>(map)].map, base.fields[static_cast<std::size_t>(map)].map);
    return record;
}
