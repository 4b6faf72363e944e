#include "editor/resizable_dialog.h"

#include <QSizeGrip>

CResizableDialog::CResizableDialog(QWidget* parent) : QDialog(parent) {}
CResizableDialog::~CResizableDialog() = default;
const CResizableDialog::LayoutEntry* CResizableDialog::GetLayoutTable() const
{
    static const LayoutEntry none[] = {{-1, 0}};
    return none;
}
QWidget* CResizableDialog::SizeGrip() const { return grip; }
void CResizableDialog::InitLayout(bool, bool, Qt::WindowFlags) {}
void CResizableDialog::resizeEvent(QResizeEvent* event) { QDialog::resizeEvent(event); }
void CResizableDialog::changeEvent(QEvent* event) { QDialog::changeEvent(event); }
QWidget* CResizableDialog::FindControl(int) const { return nullptr; }
void CResizableDialog::ApplyLayout(QSize) {}
void CResizableDialog::UpdateGrip() {}
