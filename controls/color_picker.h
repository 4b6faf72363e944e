// The colour field of the property pages: a flat swatch with a drop-down arrow that opens the
// colour popup below itself and tells its owner of each step through signals.
#pragma once

#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QStyle>

#include "controls/color_grid_popup.h"
#include "quarnel/types.h"

class CColorPicker : public QPushButton {
    Q_OBJECT
public:
    // dpi 0 reads the logical dpi of the screen the picker is created on.
    explicit CColorPicker(QWidget* parent = nullptr, int dpi = 0);
    ~CColorPicker() override;

    COLORREF GetColor() const { return color; }
    void SetColor(COLORREF value);
    // Caption of the popup's default box; empty leaves the popup without one.
    void SetDefaultBoxText(const QString& text);
    QString GetDefaultBoxText() const { return defaultText; }
    bool IsPopupOpen() const { return popupOpen; }
    // The popup while it is open (tests and owners that want to steer it), else null.
    CColorGridPopup* Popup() const { return popup; }

    QRect ArrowRect() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // Each carries the colour and the button's controlId property (0 when unset).
    void PickerHotChanged(COLORREF color, int controlId);
    void PickerDroppedDown(COLORREF color, int controlId);
    void PickerClosedUp(COLORREF color, int controlId); // always right before Accepted/Cancelled
    void PickerAccepted(COLORREF color, int controlId);
    void PickerCancelled(COLORREF color, int controlId);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void OpenPopup();
    void DrawNoColor(class QPainter& painter, const QRect& inside) const;
    void OnPopupHot(COLORREF value);
    void OnPopupEnded(COLORREF value, bool accepted);
    int ControlId() const;
    int MetricAt96Dpi(QStyle::PixelMetric metric) const;
    int ThumbSize() const;
    int EdgeSize() const;
    void ApplySize();

    int dpi;
    COLORREF color;
    QString defaultText;
    QString customText;
    bool popupOpen = false;
    QPointer<CColorGridPopup> popup;
};

// The read/write step for a picker: save reads the picker into value, load writes value into it.
void DDX_PickerColor(bool save, CColorPicker& picker, COLORREF& value);
// The same for the picker with the given controlId among the dialog's children; quiet when none.
void DDX_PickerColor(bool save, QWidget* dialog, int controlId, COLORREF& value);
