#include "editor/select_page_dialog.h"

#include <QPushButton>
#include <QTreeWidget>

const QString CSelectPageDialog::kPromptText = QStringLiteral("Click 'Select' to choose a page");

CSelectPageDialog::CSelectPageDialog(QWidget* parent) : CResizableDialog(parent) {}
CSelectPageDialog::~CSelectPageDialog() = default;
const CResizableDialog::LayoutEntry* CSelectPageDialog::GetLayoutTable() const
{
    static const LayoutEntry table[] = {{IdTree, SizeX | SizeY}, {IdOk, MoveX | MoveY}, {IdCancel, MoveX | MoveY}, {-1, 0}};
    return table;
}
int CSelectPageDialog::IconSizeForDpi(int dpi) { return dpi == 96 ? 16 : dpi < 192 ? 24 : 32; }
QTreeWidgetItem* CSelectPageDialog::FindItem(const QString&) const { return nullptr; }
void CSelectPageDialog::showEvent(QShowEvent* event) { CResizableDialog::showEvent(event); }
void CSelectPageDialog::InitDialog() {}
void CSelectPageDialog::FillTree(QTreeWidgetItem*, CXmlNode*) {}
void CSelectPageDialog::OnSelectionChanged() {}
void CSelectPageDialog::OnExpanded(QTreeWidgetItem*) {}
void CSelectPageDialog::Confirm() {}
