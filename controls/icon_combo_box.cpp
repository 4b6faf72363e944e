#include "controls/icon_combo_box.h"

CIconComboBox::CIconComboBox(QWidget* parent, int dpi) : QComboBox(parent), dpiX(dpi ? dpi : 96) {}
int CIconComboBox::ScaleForDpi(int value) const { return value; }
void CIconComboBox::paintEvent(QPaintEvent* event) { QComboBox::paintEvent(event); }
