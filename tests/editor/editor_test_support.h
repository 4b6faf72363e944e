// What the editor tests share: controls found by their controlId, modal dialogs driven from a
// timer, an isolated settings store, the icon fonts and a site structure.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFontDatabase>
#include <QLineEdit>
#include <QPixmap>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

#include "core/module_registration.h"
#include "platform/clipboard.h"
#include "tests/modal_dialog.h"

namespace editor_test {

// The child of root (or root itself) whose controlId is id, of type T.
template <typename T = QWidget> T* Find(QWidget* root, int id)
{
    if (root->property("controlId").toInt() == id)
        if (T* self = qobject_cast<T*>(root))
            return self;
    for (T* child : root->findChildren<T*>())
        if (child->property("controlId").toInt() == id)
            return child;
    return nullptr;
}

// What a user's pick from a list does: select the entry and report it as activated.
inline void Pick(QComboBox* box, int index)
{
    ASSERT_NE(box, nullptr);
    box->setCurrentIndex(index);
    emit box->activated(index);
}

inline void Pick(QComboBox* box, const QString& text)
{
    ASSERT_NE(box, nullptr);
    const int index = box->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    Pick(box, index);
}

inline QStringList Entries(const QComboBox* box)
{
    QStringList entries;
    for (int i = 0; i < box->count(); ++i)
        entries << box->itemText(i);
    return entries;
}

inline void Click(QWidget* root, int id)
{
    auto* button = Find<QAbstractButton>(root, id);
    ASSERT_NE(button, nullptr) << id;
    ASSERT_TRUE(button->isEnabled()) << id;
    button->click();
}

// Closes the next message box (or other modal dialog) that open shows; its text goes to text.
// whileShown runs while the box is up.
inline bool DismissModal(const std::function<void()>& open, QString* text = nullptr,
                         const std::function<void()>& whileShown = {})
{
    return WithModal<QDialog>(open, [text, whileShown](QDialog& box) {
        if (whileShown)
            whileShown();
        if (text) {
            QStringList labels;
            for (auto* label : box.findChildren<QWidget*>())
                if (label->metaObject()->className() == QByteArray("QLabel") &&
                    !label->property("text").toString().isEmpty())
                    labels << label->property("text").toString();
            *text = labels.join('\n');
        }
        box.reject();
    });
}

// The warnings Qt prints while it lives, one text per line.
class QtWarnings {
public:
    QtWarnings() : previous(qInstallMessageHandler(&Record)) { Messages().clear(); }
    ~QtWarnings() { qInstallMessageHandler(previous); }
    static std::string Text() { return Messages().join('\n').toStdString(); }

private:
    static QStringList& Messages()
    {
        static QStringList messages;
        return messages;
    }
    static void Record(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        // The offscreen platform says this of every top-level window; no code of ours causes it.
        if (type != QtDebugMsg && type != QtInfoMsg && !message.startsWith(QLatin1String("This plugin does not")))
            Messages() << message;
    }
    QtMessageHandler previous;
};

// A clipboard of the test's own in place of the system one, so that tests never race it.
class MemoryClipboard : public platform::IClipboard {
public:
    bool HasFormat(const std::string& format) const override { return format == storedFormat; }
    bool GetData(const std::string& format, std::vector<std::uint8_t>& bytes) const override
    {
        if (format != storedFormat)
            return false;
        bytes = data;
        return true;
    }
    void SetData(const std::string& format, const std::vector<std::uint8_t>& bytes) override
    {
        storedFormat = format;
        data = bytes;
    }
    std::string storedFormat;
    std::vector<std::uint8_t> data;
};

// Per test: a settings store of its own (the URL history, the page picker's folder), the
// module's clipboard format and a clipboard of the test's own.
class EditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(settingsDir.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
        RegisterModule();
        platform::SetClipboard(&clipboard);
        RegisterIconFonts();
    }
    void TearDown() override { platform::SetClipboard(nullptr); }

    static void RegisterIconFonts()
    {
        static const bool done = [] {
            QFontDatabase::addApplicationFont(QStringLiteral(VELQUOR_ASSET_DIR "/fontawesome/fontawesome-webfont.ttf"));
            QFontDatabase::addApplicationFont(
                QStringLiteral(VELQUOR_ASSET_DIR "/font-library/Material Icons/MaterialIcons-Regular.ttf"));
            return true;
        }();
        (void)done;
    }

    QTemporaryDir settingsDir;
    MemoryClipboard clipboard;
};

// A project: a current page with bookmarks, a folder with a page with bookmarks, a plain page.
inline const char16_t* kSiteStructure =
    u"<site>"
    u"<page name=\"index\" url=\"./index.html\" current_page=\"TRUE\">"
    u"<bookmark name=\"top\"/><bookmark name=\"Contact\"/></page>"
    u"<folder name=\"info\">"
    u"<page name=\"About\" url=\"./info/about.html\"><bookmark name=\"team\"/><bookmark name=\"history\"/></page>"
    u"</folder>"
    u"<page name=\"plain\" url=\"./plain.html\"/>"
    u"</site>";

} // namespace editor_test
