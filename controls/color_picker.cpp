#include "controls/color_picker.h"

#include "controls/color_grid_popup.h"

CColorPicker::CColorPicker(QWidget* parent) : QPushButton(parent), color(0xF0F0F0), customText(QStringLiteral("More Colors...")) {}
CColorPicker::~CColorPicker() = default;
void CColorPicker::SetColor(COLORREF value) { color = value; update(); }
void CColorPicker::SetDefaultBoxText(const QString& text) { defaultText = text; }
QRect CColorPicker::ArrowRect() const { return {}; }
QSize CColorPicker::sizeHint() const { return QPushButton::sizeHint(); }
QSize CColorPicker::minimumSizeHint() const { return QPushButton::minimumSizeHint(); }
void CColorPicker::paintEvent(QPaintEvent* event) { QPushButton::paintEvent(event); }
void CColorPicker::OpenPopup() {}
void CColorPicker::OnPopupHot(COLORREF) {}
void CColorPicker::OnPopupEnded(COLORREF, bool) {}
int CColorPicker::ControlId() const { return property("controlId").toInt(); }
int CColorPicker::ThumbSize() const { return 0; }
int CColorPicker::EdgeSize() const { return 0; }

void DDX_PickerColor(bool save, CColorPicker& picker, COLORREF& value)
{
    if (save)
        value = picker.GetColor();
    else
        picker.SetColor(value);
}

void DDX_PickerColor(bool save, QWidget* dialog, int controlId, COLORREF& value)
{
    if (!dialog)
        return;
    for (CColorPicker* picker : dialog->findChildren<CColorPicker*>())
        if (picker->property("controlId").toInt() == controlId) {
            DDX_PickerColor(save, *picker, value);
            return;
        }
}
