// The menu JSON's schema and qnhost's record fields both follow the one declaration of the
// settings (core/setting_declarations.h): a setting or item field added, renamed, moved or
// given another kind or range there that qnhost's record or docs/menu.schema.json does not
// follow fails here. (tools/menu_schema.cpp writes the schema; a test of its own holds the
// committed file to what it writes.)
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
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

#define DECLARED_ITEM(member, kind) {#member, FieldKind::kind},
const Declared kItemFields[] = {VELQUOR_ITEM_FIELDS(DECLARED_ITEM)};
#undef DECLARED_ITEM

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

TEST(SettingDeclarations, TheHostsItemFieldsAreTheDeclaredOnesInOrder)
{
    const std::vector<RecordField>& fields = ItemFields();
    ASSERT_EQ(fields.size(), std::size(kItemFields));
    for (std::size_t i = 0; i < fields.size(); ++i) {
        EXPECT_STREQ(fields[i].name, kItemFields[i].name) << i;
        EXPECT_EQ(fields[i].kind, kItemFields[i].kind) << kItemFields[i].name;
    }
}

// The schema's pattern for a text setting of a form of its own takes the texts that the Style
// page and qnhost import take.
TEST(SettingDeclarations, ATextFormsPatternTakesWhatItsCheckTakes)
{
    const char16_t* const texts[] = {u"",    u"auto",   u"AuTo",          u"-3",           u"+12",     u"0",  u"1.5",
                                     u"-",   u"+",      u"high",          u"aut",          u"auto1",   u" 1", u"1 ",
                                     u"1e3", u"\u0661", u"10 !important", u"1} body{x:y}", u"autoauto"};
    for (const SettingTextForm& form : kSettingTextForms) {
        const QRegularExpression pattern(QString::fromLatin1(form.pattern));
        ASSERT_TRUE(pattern.isValid()) << form.name;
        for (const char16_t* text : texts) {
            const QString s = QString::fromStdU16String(text);
            EXPECT_EQ(pattern.match(s).hasMatch(), form.accepts(text)) << form.name << " " << s.toStdString();
        }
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
