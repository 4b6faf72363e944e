/*
 * Remembers typed addresses between runs. CRegistryKey turns a registry-style path into a
 * QSettings store and reports result codes; the combo keeps its entries there as numbered
 * "text|data" values. LoadHistory has to run first, as it opens the key and sets historyName,
 * without which SaveHistory does nothing. AddToHistory then checks the typed text, updates the
 * list and saves it whole.
 */
#include "controls/url_history_combo.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QSettings>

CRegistryKey::CRegistryKey() = default;
CRegistryKey::~CRegistryKey() { Close(); }

int CRegistryKey::Create(const QString& subkeyPath)
{
    // "Software\Org\App\List" opens the settings of Org and App with the group "List"; a fourth
    // part is required, and further ones are joined with "/".
    const QStringList parts = subkeyPath.split(QLatin1Char('\\'));
    if (parts.size() < 4 || parts[0] != QLatin1String("Software") || parts[1].isEmpty())
        return InvalidParameter;
    auto opened = std::make_unique<QSettings>(parts[1], parts[2]);
    if (opened->status() != QSettings::NoError || !opened->isWritable())
        return AccessDenied;
    // Replaced only after the checks, so a failed open keeps the earlier store and group.
    settings = std::move(opened);
    group = parts.mid(3).join(QLatin1Char('/'));
    return Success;
}

int CRegistryKey::ReadString(QString& text, const QString& valueName, int maxChars) const
{
    if (!settings)
        return InvalidParameter;
    const QString name = group + QLatin1Char('/') + valueName;
    if (!settings->contains(name))
        return FileNotFound;
    const QString value = settings->value(name).toString();
    // The text must be shorter than maxChars: with 10, nine characters pass and ten give MoreData,
    // leaving text untouched.
    if (value.size() >= maxChars)
        return MoreData;
    text = value;
    return Success;
}

int CRegistryKey::WriteString(const QString& text, const QString& valueName)
{
    if (!settings)
        return InvalidParameter;
    settings->setValue(group + QLatin1Char('/') + valueName, text);
    return Success;
}

int CRegistryKey::Flush()
{
    if (!settings)
        return InvalidParameter;
    settings->sync();
    return settings->status() == QSettings::NoError ? Success : AccessDenied;
}

int CRegistryKey::Close()
{
    if (settings)
        settings->sync();
    settings.reset();
    return Success;
}

CUrlHistoryCombo::CUrlHistoryCombo(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    // Only AddToHistory decides what is remembered, and typed text is taken as typed.
    setInsertPolicy(QComboBox::NoInsert);
    // Needs the line edit that setEditable made, which brings a completer of its own.
    setCompleter(nullptr);
    setDuplicatesEnabled(true);
}

CUrlHistoryCombo::~CUrlHistoryCombo() = default;

QString CUrlHistoryCombo::EntryData(int index) const { return itemData(index).toString(); }

void CUrlHistoryCombo::LoadHistory(const QString& name)
{
    const QString path = QStringLiteral("Software\\%1\\%2\\%3")
                             .arg(QCoreApplication::organizationName(), QCoreApplication::applicationName(), name);
    if (key.Create(path) != CRegistryKey::Success)
        return;
    historyName = name;
    // The first item added to an empty box replaces the edit text, so it is kept here and put back
    // after the loop.
    const QString typed = currentText();
    // The list ends at the first value that is missing, empty or too long.
    for (int i = 0;; ++i) {
        QString value;
        if (key.ReadString(value, name + QString::number(i)) != CRegistryKey::Success || value.isEmpty())
            break;
        const QStringList fields = value.split(QLatin1Char('|'));
        addItem(fields[0], fields.size() > 1 ? fields[1] : QString());
    }
    setEditText(typed);
}

int CUrlHistoryCombo::AddToHistory()
{
    const QString typed = currentText();
    const QString text = typed.trimmed();
    if (text.isEmpty() || text.contains(QLatin1String("./")) || text == QLatin1String("http://"))
        return -1;
    for (int i = 0; i < count(); ++i)
        if (itemText(i).compare(text, Qt::CaseInsensitive) == 0) {
            SaveHistory();
            return i;
        }
    // New entries go to the end, so the oldest is at 0.
    if (count() >= kMaxEntries)
        removeItem(0);
    addItem(text, QString());
    setEditText(typed);
    SaveHistory();
    return count() - 1;
}

void CUrlHistoryCombo::SaveHistory()
{
    if (historyName.isEmpty())
        return;
    // Every entry is rewritten, since dropping entry 0 moves the others down by one number.
    for (int i = 0; i < count(); ++i)
        key.WriteString(itemText(i) + QLatin1Char('|') + EntryData(i), historyName + QString::number(i));
    key.Flush();
}
