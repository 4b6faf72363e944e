#include "controls/url_history_combo.h"

#include <QSettings>

CRegistryKey::CRegistryKey() = default;
CRegistryKey::~CRegistryKey() = default;
int CRegistryKey::Create(const QString&) { return AccessDenied; }
int CRegistryKey::ReadString(QString&, const QString&, int) const { return FileNotFound; }
int CRegistryKey::WriteString(const QString&, const QString&) { return AccessDenied; }
int CRegistryKey::Close() { settings.reset(); return Success; }
CUrlHistoryCombo::CUrlHistoryCombo(QWidget* parent) : QComboBox(parent) { setEditable(true); }
CUrlHistoryCombo::~CUrlHistoryCombo() = default;
void CUrlHistoryCombo::LoadHistory(const QString&) {}
int CUrlHistoryCombo::AddToHistory() { return -1; }
void CUrlHistoryCombo::SaveHistory() {}
QString CUrlHistoryCombo::EntryData(int) const { return {}; }
