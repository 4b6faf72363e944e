// The popup that a colour picker opens: 140 named colours in a 14 x 10 grid, an optional
// default box above and an optional "More Colors..." box below that opens the colour dialog.
#pragma once

#include <QFont>
#include <QRect>
#include <QString>
#include <QWidget>

#include "core/menu_item.h" // kNoColor, the value of the default box
#include "quarnel/types.h"

struct NamedColor {
    COLORREF color;
    const char* name;
};
extern const NamedColor ColorGridTable[];
constexpr int kColorGridCount = 140;
constexpr int kColorGridColumns = 14;

// The first "#" and the hex digits after it, as 0xRRGGBB turned into a Colour; -1 without "#".
COLORREF ParseHexColor(const QString& text);

// The screen facts the popup lays itself out by; FromScreen reads them for a widget's screen.
struct ColorPopupMetrics {
    int dpi = 96;
    int edge = 2;
    QRect screen; // available screen area in global coordinates
    QFont font;
    static ColorPopupMetrics FromScreen(const QWidget* near);
};

class CColorGridPopup : public QWidget {
    Q_OBJECT
public:
    enum Index { NoIndex = -1, CustomIndex = -2, DefaultIndex = -3 };

    // pickerHeight lets a popup that would leave the screen at the bottom open above the picker.
    CColorGridPopup(QPoint position, COLORREF color, int pickerHeight, const QString& defaultText,
                    const QString& customText, const ColorPopupMetrics& metrics, QWidget* owner = nullptr);
    ~CColorGridPopup() override;

    int HotIndex() const { return hotIndex; }
    int SelectedIndex() const { return selectedIndex; }
    int CellSize() const { return cellSize; }
    int Margin() const { return margin; }
    QRect CellRect(int index) const;
    int Scale(int n) const;
    void ChangeHotIndex(int index);
    void End(bool accepted);

signals:
    void PickerHotChanged(COLORREF color);
    void PickerAccepted(COLORREF color);
    void PickerCancelled(COLORREF color);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    void Layout(QPoint position, int pickerHeight);
    int FindSelectedIndex() const;
    int HitTest(QPoint point) const;
    int KeyTarget(int key) const;
    bool HasDefaultBox() const { return !defaultText.isEmpty(); }
    bool HasCustomBox() const { return !customText.isEmpty(); }
    QColor HotFill() const;
    QColor HotText() const;
    QColor HotFrame() const;
    void PaintBox(class QPainter& painter, int index) const;
    void PaintCell(class QPainter& painter, int index) const;
    COLORREF ColorForMoreColors();

    COLORREF initialColor;
    COLORREF chosenColor;
    QString defaultText;
    QString customText;
    int hotIndex = NoIndex;
    int selectedIndex = NoIndex;
    ColorPopupMetrics metrics;
    int cellSize = 18;
    int margin = 2;
    int rows = 10;
    QRect defaultBox;
    QRect customBox;
    QRect windowRect;
    bool inColorDialog = false;
    bool ended = false;
};
