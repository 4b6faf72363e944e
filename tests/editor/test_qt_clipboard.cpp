// The clipboard interface over the system clipboard, as another program sees it.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "core/clipboard_transfer.h"
#include "editor/qt_clipboard.h"
#include "editor_test_support.h"

using namespace editor_test;

namespace {

std::vector<CMenuBarItem> Records(std::initializer_list<const char16_t*> captions)
{
    std::vector<CMenuBarItem> records;
    for (const char16_t* caption : captions) {
        CMenuBarItem record;
        record.text = caption;
        record.url = u"https://example.com/";
        records.push_back(record);
    }
    return records;
}

void PutOnClipboard(const QString& format, const QByteArray& bytes)
{
    // The clipboard takes ownership in setMimeData, so nothing here deletes the object. The new
    // data replaces whatever an earlier test left there.
    auto* data = new QMimeData;
    data->setData(format, bytes);
    QGuiApplication::clipboard()->setMimeData(data);
}

} // namespace

TEST_F(EditorTest, QtClipboardCarriesThePayloadUnderItsFormatName)
{
    CQtClipboard system;
    CopyMenuToClipboard(Records({u"A"}), &system);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(data->hasFormat(QStringLiteral("QNL_MENU_DATA")));
    // The explicit length 12 is needed because the bytes include zeros, at which the one-argument
    // constructor would stop. The last byte, 0x14, is 20, the number of characters in the URL that
    // Records gives each item. Only this prefix is compared.
    const QByteArray expected("\x01\x00\xFF\xFE\xFF\x01\x41\x00\xFF\xFE\xFF\x14", 12);
    EXPECT_TRUE(data->data(QStringLiteral("QNL_MENU_DATA")).startsWith(expected));
    EXPECT_TRUE(IsMenuOnClipboard(&system));

    std::vector<CMenuBarItem> pasted;
    ASSERT_TRUE(PasteMenuFromClipboard(pasted, &system));
    ASSERT_EQ(pasted.size(), 1u);
    EXPECT_EQ(pasted[0].url, u"https://example.com/");
}

TEST_F(EditorTest, QtClipboardWithoutAMenuOrWithABrokenOneChangesNothing)
{
    CQtClipboard system;
    std::vector<CMenuBarItem> records = Records({u"kept"});

    QGuiApplication::clipboard()->setText(QStringLiteral("just text"));
    EXPECT_FALSE(IsMenuOnClipboard(&system));
    EXPECT_FALSE(PasteMenuFromClipboard(records, &system));

    // Such data still makes IsMenuOnClipboard return true, so a true result does not promise that
    // a paste will succeed.
    PutOnClipboard(QStringLiteral("QNL_MENU_DATA"), QByteArray("\x03\x00\xFF\xFE\xFF\x7F", 6));
    EXPECT_TRUE(IsMenuOnClipboard(&system));
    EXPECT_THROW(PasteMenuFromClipboard(records, &system), CArchiveException);
    // The throw must leave the caller's vector as it was, with neither a cleared list nor
    // half-read records.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].text, u"kept");
}
