/*
 * Runs the address combo box against a real QSettings store kept in a temporary folder, and
 * compares what the box holds with what reaches the store. A test seeds numbered values or leaves
 * the store empty, calls LoadHistory, and then edits the text. Adding goes through AddToHistory,
 * which returns the entry's index or a negative number when it refuses the text. Stored values
 * have the form address, bar, optional data, while the box shows the address alone.
 */
#include <QCoreApplication>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "controls/url_history_combo.h"

namespace {

// Per-user settings in a temporary folder, as the host's own store would be.
class UrlHistory : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // setPath affects only QSettings objects created after it, so it has to come before the
        // first call to Store.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
        Store().clear();
        Store().sync();
    }
    // Deletes the previous settings object and opens a new one on each call, so the path set last
    // is the one in use. A reference from an earlier call dangles after the next, which is why Put
    // keeps one reference for both of its steps.
    static QSettings& Store()
    {
        static QSettings* settings = nullptr;
        delete settings;
        settings = new QSettings(QCoreApplication::organizationName(), QCoreApplication::applicationName());
        return *settings;
    }
    // An absent value and an empty one both read as an empty string here; tests that need the
    // difference ask contains() instead.
    static QString Value(int i) { return Store().value(QStringLiteral("URL_History/URL_History%1").arg(i)).toString(); }
    static void Put(int i, const QString& value)
    {
        QSettings& s = Store();
        s.setValue(QStringLiteral("URL_History/URL_History%1").arg(i), value);
        // Writes the value out now, so that it is in the store before a box loads its history.
        s.sync();
    }
    static QStringList Entries(const CUrlHistoryCombo& box)
    {
        QStringList list;
        for (int i = 0; i < box.count(); ++i)
            list << box.itemText(i);
        return list;
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(UrlHistory, FreshUserStoresTheFirstAddressWithABar)
{
    CUrlHistoryCombo box;
    box.LoadHistory(QStringLiteral("URL_History"));
    EXPECT_EQ(box.count(), 0);
    EXPECT_EQ(box.historyName, QStringLiteral("URL_History"));
    // The spaces and the tab around the address are trimmed for the stored value, but not in the
    // edit field.
    box.setEditText(QStringLiteral("  https://example.com/\t"));
    EXPECT_EQ(box.AddToHistory(), 0);
    EXPECT_EQ(Value(0), QStringLiteral("https://example.com/|"));
    EXPECT_EQ(box.currentText(), QStringLiteral("  https://example.com/\t")) << "the box keeps its text";
}

TEST_F(UrlHistory, RefusesProjectLinksBareSchemeAndEmptyText)
{
    const struct {
        const char* text;
        bool kept;
    } cases[] = {
        {"", false},
        {"   \t ", false},
        {"http://", false},
        {"./index.html", false},
        {"../a/./b.html", false},
        {"HTTP://", true},
        {"mailto:someone@example.com", true},
        {"file:///home/user/report.pdf", true},
    };
    for (const auto& c : cases) {
        CUrlHistoryCombo box;
        box.LoadHistory(QStringLiteral("URL_History"));
        box.setEditText(QString::fromLatin1(c.text));
        const int index = box.AddToHistory();
        EXPECT_EQ(index >= 0, c.kept) << c.text;
        EXPECT_EQ(box.count(), c.kept ? 1 : 0) << c.text;
        // Each case needs an empty store; otherwise the box after a kept case would load that
        // address and its count would be one too high.
        box.clear();
        Store().clear();
        Store().sync();
    }
}

TEST_F(UrlHistory, RepeatInOtherCaseKeepsPlaceAndData)
{
    Put(0, QStringLiteral("http://a.example|"));
    Put(1, QStringLiteral("http://Mixed.Example/Path|kept data|dropped"));
    Put(2, QStringLiteral("http://c.example"));
    CUrlHistoryCombo box;
    box.LoadHistory(QStringLiteral("URL_History"));
    ASSERT_EQ(box.count(), 3);
    EXPECT_EQ(box.EntryData(1), QStringLiteral("kept data"));
    // The match ignores case, so index 1 comes back and the older spelling stays in the box.
    box.setEditText(QStringLiteral("HTTP://mixed.example/path"));
    EXPECT_EQ(box.AddToHistory(), 1);
    EXPECT_EQ(Entries(box), (QStringList{"http://a.example", "http://Mixed.Example/Path", "http://c.example"}));
    // Loading keeps the text between the first and second bar as the entry's data and drops the
    // rest. Adding then writes the whole list back, so values 1 and 2 change form although no
    // entry was added.
    EXPECT_EQ(Value(1), QStringLiteral("http://Mixed.Example/Path|kept data"));
    EXPECT_EQ(Value(2), QStringLiteral("http://c.example|")) << "a value without a bar gets one";
}

TEST_F(UrlHistory, SeventeenthAddressDropsTheOldest)
{
    for (int i = 0; i < 16; ++i)
        Put(i, QStringLiteral("http://site%1.example|").arg(i));
    CUrlHistoryCombo box;
    box.LoadHistory(QStringLiteral("URL_History"));
    ASSERT_EQ(box.count(), 16);
    // The list holds 16 addresses at most. The new one goes in at index 15 after site0 is removed,
    // and the others move down by one, so value 0 now holds site1.
    box.setEditText(QStringLiteral("http://new.example"));
    EXPECT_EQ(box.AddToHistory(), 15);
    EXPECT_EQ(box.count(), 16);
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(Value(i), QStringLiteral("http://site%1.example|").arg(i + 1)) << i;
    EXPECT_EQ(Value(15), QStringLiteral("http://new.example|"));
    // Value() could not tell an absent seventeenth value from an empty one.
    EXPECT_FALSE(Store().contains(QStringLiteral("URL_History/URL_History16")));
}

TEST_F(UrlHistory, LoadingStopsAtTheFirstGapOrUnreadableValue)
{
    Put(0, QStringLiteral("http://zero.example|"));
    Put(1, QStringLiteral("http://one.example|"));
    Put(3, QStringLiteral("http://three.example|"));
    {
        CUrlHistoryCombo box;
        box.LoadHistory(QStringLiteral("URL_History"));
        EXPECT_EQ(Entries(box), (QStringList{"http://zero.example", "http://one.example"}));
        box.setEditText(QStringLiteral("http://two.example"));
        // The new address takes index 2, the gap. Storing writes the three entries of the box and
        // does not touch value 3.
        EXPECT_EQ(box.AddToHistory(), 2);
        EXPECT_EQ(Value(3), QStringLiteral("http://three.example|")) << "later values stay";
    }
    // 259 characters fit the buffer; 260 do not, and end the list there.
    Put(0, QStringLiteral("http://") + QString(252, QLatin1Char('a')));
    // The prefix has 7 characters, so 252 more make 259 and 253 more make 260.
    Put(1, QStringLiteral("http://") + QString(253, QLatin1Char('b')));
    CUrlHistoryCombo box;
    box.LoadHistory(QStringLiteral("URL_History"));
    // Values 2 and 3 are still in the store, but the overlong value 1 ends the loading before
    // them.
    ASSERT_EQ(box.count(), 1);
    EXPECT_EQ(box.itemText(0).size(), 259);
}

TEST_F(UrlHistory, WithoutAStoreAdditionsStayInTheList)
{
    // No folder can be created under /proc, so a box made now finds no store. The empty
    // historyName records this, and additions change the list alone.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("/proc/velquor-no-such-folder"));
    CUrlHistoryCombo box;
    box.LoadHistory(QStringLiteral("URL_History"));
    EXPECT_TRUE(box.historyName.isEmpty());
    box.setEditText(QStringLiteral("http://a.example"));
    EXPECT_EQ(box.AddToHistory(), 0);
    EXPECT_EQ(box.count(), 1);
    // The path goes back first, so that the check looks into the temporary folder.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    EXPECT_FALSE(Store().contains(QStringLiteral("URL_History/URL_History0")));
}

TEST_F(UrlHistory, EnterInTheBoxDoesNotAddAnEntry)
{
    CUrlHistoryCombo box;
    box.LoadHistory(QStringLiteral("URL_History"));
    box.setEditText(QStringLiteral("http://typed.example"));
    // An editable QComboBox by default inserts the typed text on Return, which would add an entry
    // without the checks of AddToHistory.
    QTest::keyClick(box.lineEdit(), Qt::Key_Return);
    EXPECT_EQ(box.count(), 0);
}
