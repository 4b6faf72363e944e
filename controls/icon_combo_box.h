// A drop-down list of icon names that draws each icon's glyph in its icon font before the name.
// The owner names the library, adds "(none)" first and then the library's icon names.
#pragma once

#include <QComboBox>

#include "quarnel/types.h"

class CIconComboBox : public QComboBox {
    Q_OBJECT
public:
    // dpiX 0 reads the horizontal resolution of the screen the box is created on.
    explicit CIconComboBox(QWidget* parent = nullptr, int dpiX = 0);

    // Pixels at 96 dpi to pixels at dpiX; 97 to 105 dpi stay unscaled.
    int ScaleForDpi(int value) const;
    int ItemHeight() const { return ScaleForDpi(24); }

    // Draws one item (index -1: the empty list) as both the list and the selection field show it.
    void DrawItem(class QPainter& painter, const QRect& rect, int index, bool selected) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The list opens as wide as its longest entry, however narrow the field is.
    void showPopup() override;

    // The icon library of the listed names and the font-library folder; set before filling.
    QnString fontName;
    QnString fontFolder;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString GlyphFor(const QString& icon, QString& family) const;

    int dpiX;
};
