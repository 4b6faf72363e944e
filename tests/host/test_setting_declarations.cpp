// The menu JSON's schema and qnhost's record fields both follow the one declaration of the
// settings (core/setting_declarations.h): a setting added, renamed, moved or given another
// kind or range there and not in docs/menu.schema.json fails here.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <vector>

#include "core/setting_declarations.h"
#include "core/setting_limits.h"
#include "host/project/menu_record.h"

namespace {

struct Declared {
    const char* name;
    FieldKind kind;
};

#define DECLARED(member, kind, value, range, page, stored) VELQUOR_IF_##stored({#member, FieldKind::kind}, )
const Declared kStored[] = {VELQUOR_SETTINGS(DECLARED)};
#undef DECLARED

QByteArray SchemaText()
{
    QFile f(QStringLiteral(VELQUOR_FIXTURES "/../../docs/menu.schema.json"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

} // namespace

TEST(SettingDeclarations, TheHostsRecordFieldsAreTheStoredSettingsInOrder)
{
    const std::vector<RecordField>& fields = ObjectFields();
    ASSERT_EQ(fields.size(), std::size(kStored));
    for (std::size_t i = 0; i < fields.size(); ++i) {
        EXPECT_STREQ(fields[i].name, kStored[i].name) << i;
        EXPECT_EQ(fields[i].kind, kStored[i].kind) << kStored[i].name;
    }
}

TEST(SettingDeclarations, TheSchemaNamesEveryStoredSettingInRecordOrderWithItsKindAndRange)
{
    const QByteArray text = SchemaText();
    const QJsonObject properties =
        QJsonDocument::fromJson(text).object().value(QStringLiteral("properties")).toObject();
    EXPECT_EQ(static_cast<std::size_t>(properties.size()), std::size(kStored) + 1); // and qnhostMenu
    qsizetype previous = -1;
    for (const Declared& setting : kStored) {
        const QString name = QString::fromLatin1(setting.name);
        // The top-level properties stand at an indent of four, in the record's order.
        const qsizetype at = text.indexOf("\n    \"" + QByteArray(setting.name) + "\": {");
        EXPECT_GT(at, previous) << setting.name << " is missing or out of record order";
        previous = at;
        ASSERT_TRUE(properties.contains(name)) << setting.name;
        const QJsonObject property = properties.value(name).toObject();
        const QString ref = property.value(QStringLiteral("$ref")).toString();
        const QString type = property.value(QStringLiteral("type")).toString();
        switch (setting.kind) {
        case FieldKind::colour:
            EXPECT_EQ(ref, QStringLiteral("#/$defs/colour")) << setting.name;
            break;
        case FieldKind::string:
            EXPECT_TRUE(ref == QStringLiteral("#/$defs/string") || type == QStringLiteral("string")) << setting.name;
            break;
        case FieldKind::items:
            EXPECT_EQ(type, QStringLiteral("array")) << setting.name;
            break;
        case FieldKind::map:
            EXPECT_EQ(ref, QStringLiteral("#/$defs/breakpoints")) << setting.name;
            break;
        case FieldKind::integer:
            if (const SettingRange* range = FindSettingRange(setting.name)) {
                EXPECT_EQ(type, QStringLiteral("integer")) << setting.name;
                EXPECT_EQ(property.value(QStringLiteral("minimum")).toInt(), range->low) << setting.name;
                EXPECT_EQ(property.value(QStringLiteral("maximum")).toInt(), range->high) << setting.name;
            } else {
                EXPECT_EQ(ref, QStringLiteral("#/$defs/integer")) << setting.name;
            }
            break;
        }
    }
}
