#include "controls/color_grid_popup.h"

const NamedColor ColorGridTable[kColorGridCount] = {};
COLORREF ParseHexColor(const QString&) { return static_cast<COLORREF>(-1); }
ColorPopupMetrics ColorPopupMetrics::FromScreen(const QWidget*) { return {}; }
CColorGridPopup::CColorGridPopup(QPoint, COLORREF color, int, const QString& d, const QString& c,
                                 const ColorPopupMetrics& m, QWidget* owner)
    : QWidget(owner, Qt::Popup), initialColor(color), chosenColor(color), defaultText(d), customText(c), metrics(m) {}
CColorGridPopup::~CColorGridPopup() = default;
QRect CColorGridPopup::CellRect(int) const { return {}; }
int CColorGridPopup::Scale(int n) const { return n; }
void CColorGridPopup::ChangeHotIndex(int index) { hotIndex = index; }
void CColorGridPopup::End(bool) {}
void CColorGridPopup::paintEvent(QPaintEvent*) {}
void CColorGridPopup::mouseMoveEvent(QMouseEvent*) {}
void CColorGridPopup::mouseReleaseEvent(QMouseEvent*) {}
void CColorGridPopup::mousePressEvent(QMouseEvent*) {}
void CColorGridPopup::keyPressEvent(QKeyEvent*) {}
bool CColorGridPopup::event(QEvent* e) { return QWidget::event(e); }
bool CColorGridPopup::eventFilter(QObject* w, QEvent* e) { return QWidget::eventFilter(w, e); }
