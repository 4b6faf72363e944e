// An object's record read into named fields and written back, in the host, with the SDK's
// CArchive: the record's layout is the one the host stores in its project, so the host can show
// and change an object's settings without any interface of the module beyond Serialize.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

enum class FieldKind { integer, colour, string, items, map };

struct RecordField {
    const char* name; // the member's name
    FieldKind kind;
};

// The settings of the object record in record order (the format version that starts the
// record is not a setting), and the fields of a menu item.
const std::vector<RecordField>& ObjectFields();
const std::vector<RecordField>& ItemFields();

// Menu items nested deeper than this are refused, as the module refuses them.
constexpr int kMaxItemDepth = 2000;

// The smallest item record: five empty strings, two colours and a count of children.
constexpr std::size_t kMinItemRecordBytes = 5 * 4 + 2 * 4 + 2;

// The "none" colour: no colour of its own.
constexpr std::uint32_t kNoColour = 0xFF000000;

struct RecordItem;

// One field's value; which member holds it follows the field's kind.
struct RecordValue {
    std::uint32_t number = 0; // integer (two's complement) and colour (0x00BBGGRR)
    QString text;
    std::vector<RecordItem> items;
    std::vector<std::pair<QString, QString>> map; // in record order
};

struct RecordItem {
    std::vector<RecordValue> fields; // as ItemFields()
};

struct MenuRecord {
    std::vector<RecordValue> fields; // as ObjectFields()
};

// A field's index by name; -1 when there is none.
int FieldIndex(const std::vector<RecordField>& fields, const QString& name);

// A new item: empty texts, no colours of its own, no children.
RecordItem DefaultItem();

// Throws CArchiveException when the bytes are not a whole record.
MenuRecord ReadMenuRecord(const QByteArray& bytes);
QByteArray WriteMenuRecord(const MenuRecord& record);
