// An editable address box that remembers typed addresses per user, under the host's settings.
#pragma once

#include <QComboBox>
#include <QString>
#include <memory>

class QSettings;

// Owner of one open settings group, standing in for a registry key below the user's root:
// "Software\<host key>\<host profile>\<name>" is QSettings(<host key>, <host profile>), group
// <name>. Every operation returns 0 on success or a registry-style error code.
class CRegistryKey {
public:
    enum Error { Success = 0, FileNotFound = 2, AccessDenied = 5, InvalidParameter = 87, MoreData = 234 };

    CRegistryKey();
    ~CRegistryKey();
    CRegistryKey(const CRegistryKey&) = delete;
    CRegistryKey& operator=(const CRegistryKey&) = delete;

    // Opens the key, creating its store when needed; any key held before is closed on success.
    int Create(const QString& subkeyPath);
    // maxChars counts a terminating zero as the registry buffer did: a value of maxChars
    // characters or more does not fit and reports MoreData.
    int ReadString(QString& text, const QString& valueName, int maxChars = 260) const;
    int WriteString(const QString& text, const QString& valueName);
    // Writes pending values to the store.
    int Flush();
    int Close();
    bool IsOpen() const { return settings != nullptr; }

private:
    std::unique_ptr<QSettings> settings;
    QString group;
};

class CUrlHistoryCombo : public QComboBox {
    Q_OBJECT
public:
    static constexpr int kMaxEntries = 16;

    explicit CUrlHistoryCombo(QWidget* parent = nullptr);
    ~CUrlHistoryCombo() override;

    // Opens the history of that name and appends its entries to the list.
    void LoadHistory(const QString& name);
    // Offers the box's text to the history; the entry's index, or -1 when nothing was kept.
    int AddToHistory();
    // Writes every entry; values past the last entry are left as they are.
    void SaveHistory();

    // The second field of an entry's stored value, kept and written back.
    QString EntryData(int index) const;

    // Empty until a load succeeds; then nothing is saved.
    QString historyName;

private:
    CRegistryKey key;
};
