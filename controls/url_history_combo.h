// An editable address box that remembers typed addresses per user, under the host's settings.
#pragma once

#include <QComboBox>
#include <QString>
#include <memory>

class QSettings;

// Owner of one open settings group, standing in for a registry key below the user's root:
// Create("Software\\<host key>\\<host profile>\\<name>") opens QSettings(<host key>, <host
// profile>) at group <name>. Every operation returns 0 on success or an error code.
class CRegistryKey {
public:
    enum Error { Success = 0, FileNotFound = 2, AccessDenied = 5, InvalidParameter = 87,
                 MoreData = 234 };

    CRegistryKey();
    ~CRegistryKey();
    CRegistryKey(const CRegistryKey&) = delete;
    CRegistryKey& operator=(const CRegistryKey&) = delete;

    int Create(const QString& subkeyPath);
    // Reads the value into text; maxChars counts the terminating zero of the original design,
    // so a value of maxChars characters or more reports MoreData.
    int ReadString(QString& text, const QString& valueName, int maxChars = 260) const;
    int WriteString(const QString& text, const QString& valueName);
    int Close();
    bool IsOpen() const { return settings != nullptr; }

private:
    std::unique_ptr<QSettings> settings;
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
    void SaveHistory();

    QString historyName;
    // The second field of an entry's stored value, kept and written back.
    QString EntryData(int index) const;

private:
    CRegistryKey key;
};
