/*
 * Turns an object's stored bytes into named, editable values and back. The field tables, built
 * from the setting declarations, drive both directions: reader and writer walk the same table in
 * the same order, so a value's index is its field's index and nothing in the bytes names a field.
 * Menu items recurse through the same functions with the item table. Changing a field's order or
 * kind therefore changes the layout read and written.
 */
#include "host/project/menu_record.h"

#include <string>

#include "core/setting_declarations.h"
#include "quarnel/archive.h"

namespace {

constexpr std::int32_t kFormatVersion = 100;
// The smallest item record: five empty single-byte strings, two colours and a count.
constexpr std::size_t kMinItemBytes = 5 * 1 + 2 * 4 + 2;

void ReadFields(CArchive& ar, const std::vector<RecordField>& fields, std::vector<RecordValue>& values, int depth);

void ReadItems(CArchive& ar, std::vector<RecordItem>& items, int depth)
{
    // The object's own list is depth 1 and each list of children one more. The check comes before
    // anything is read, so crafted nesting cannot exhaust the stack.
    if (depth > kMaxItemDepth)
        throw CArchiveException(CArchiveException::badNesting,
                                "menu items nested deeper than " + std::to_string(kMaxItemDepth));
    const std::uint32_t count = ar.ReadCount();
    // Dividing avoids the overflow that multiplying count could cause. With 44 bytes left, 44 / 15
    // gives 2, so a count of 3 is refused before any item is created.
    if (count > ar.GetRemaining() / kMinItemBytes)
        throw CArchiveException(CArchiveException::endOfFile,
                                "item count " + std::to_string(count) + " exceeds the remaining data");
    for (std::uint32_t i = 0; i < count; ++i) {
        items.emplace_back();
        ReadFields(ar, ItemFields(), items.back().fields, depth);
    }
}

void ReadFields(CArchive& ar, const std::vector<RecordField>& fields, std::vector<RecordValue>& values, int depth)
{
    // Gives every field a value, zero or empty until read, which is what lets WriteFields index
    // values by field.
    values.resize(fields.size());
    for (std::size_t i = 0; i < fields.size(); ++i) {
        RecordValue& v = values[i];
        switch (fields[i].kind) {
        case FieldKind::integer:
        case FieldKind::colour:
            ar >> v.number;
            break;
        case FieldKind::string:
            v.text = QString::fromStdU16String(ar.ReadString());
            break;
        case FieldKind::items:
            ReadItems(ar, v.items, depth + 1);
            break;
        case FieldKind::map: {
            const std::uint32_t count = ar.ReadCount();
            // An entry is two strings of at least one byte each, so 9 remaining bytes allow at
            // most 4 entries.
            if (count > ar.GetRemaining() / 2)
                throw CArchiveException(CArchiveException::endOfFile,
                                        "map count " + std::to_string(count) + " exceeds the remaining data");
            for (std::uint32_t e = 0; e < count; ++e) {
                const QString key = QString::fromStdU16String(ar.ReadString());
                const QString value = QString::fromStdU16String(ar.ReadString());
                // Pairs are appended without a lookup, so repeated keys and their order survive a
                // round trip.
                v.map.emplace_back(key, value);
            }
            break;
        }
        }
    }
}

// Mirrors ReadFields case by case; a change to one needs the same change in the other. Values must
// hold at least one entry per field, since the index is not checked.
void WriteFields(CArchive& ar, const std::vector<RecordField>& fields, const std::vector<RecordValue>& values)
{
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const RecordValue& v = values[i];
        switch (fields[i].kind) {
        case FieldKind::integer:
        case FieldKind::colour:
            ar << v.number;
            break;
        case FieldKind::string:
            ar.WriteString(v.text.toStdU16String());
            break;
        case FieldKind::items:
            ar.WriteCount(static_cast<std::uint32_t>(v.items.size()));
            for (const RecordItem& item : v.items)
                WriteFields(ar, ItemFields(), item.fields);
            break;
        case FieldKind::map:
            ar.WriteCount(static_cast<std::uint32_t>(v.map.size()));
            for (const auto& [key, value] : v.map) {
                ar.WriteString(key.toStdU16String());
                ar.WriteString(value.toStdU16String());
            }
            break;
        }
    }
}

} // namespace

const std::vector<RecordField>& ObjectFields()
{
    using K = FieldKind;
    // The stored settings of the declaration, in its order, which is the record's.
#define VELQUOR_RECORD_FIELD(member, kind, value, range, page, stored) VELQUOR_IF_##stored({#member, K::kind}, )
    static const std::vector<RecordField> fields = {VELQUOR_SETTINGS(VELQUOR_RECORD_FIELD)};
#undef VELQUOR_RECORD_FIELD
    return fields;
}

const std::vector<RecordField>& ItemFields()
{
    using K = FieldKind;
    // The item record's fields of the declaration, in its order.
#define VELQUOR_ITEM_FIELD(member, kind) {#member, K::kind},
    static const std::vector<RecordField> fields = {VELQUOR_ITEM_FIELDS(VELQUOR_ITEM_FIELD)};
#undef VELQUOR_ITEM_FIELD
    return fields;
}

int FieldIndex(const std::vector<RecordField>& fields, const QString& name)
{
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (name == QLatin1String(fields[i].name))
            return static_cast<int>(i);
    return -1;
}

// A fresh value's number is 0, which as a colour means black, so colour fields need kNoColour set
// explicitly. They are found by kind, not by position.
RecordItem DefaultItem()
{
    RecordItem item;
    item.fields.resize(ItemFields().size());
    for (std::size_t i = 0; i < ItemFields().size(); ++i)
        if (ItemFields()[i].kind == FieldKind::colour)
            item.fields[i].number = kNoColour;
    return item;
}

MenuRecord ReadMenuRecord(const QByteArray& bytes)
{
    CArchive ar(reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size()));
    std::int32_t version;
    ar >> version; // every record has the same layout
    MenuRecord record;
    ReadFields(ar, ObjectFields(), record.fields, 0);
    return record;
}

QByteArray WriteMenuRecord(const MenuRecord& record)
{
    std::vector<std::uint8_t> bytes;
    CArchive ar(bytes);
    ar << kFormatVersion;
    WriteFields(ar, ObjectFields(), record.fields);
    // QByteArray copies the data here, so the result outlives the local vector.
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}
