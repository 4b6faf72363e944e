// A drop-down list of icon names that draws each icon's glyph in its icon font before the name.
// The owner names the library, adds "(none)" first and then the library's icon names.
#pragma once

#include <QComboBox>
#include <QElapsedTimer>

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
    void hidePopup() override;

    // Typing finds names by any part of them: on the closed box the first name that contains
    // what was typed (within the keyboard interval) is chosen; in the open list only the names
    // that contain it are listed, and Backspace takes a letter back.
    QString Filter() const { return filter; }

    // The icon library of the listed names and the font-library folder; set before filling.
    QnString fontName;
    QnString fontFolder;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The first entry after "(none)" whose name contains text without regard to case; -1 when none.
    int FindContaining(const QString& text) const;
    // Lists only the entries that contain the filter.
    void ApplyFilter();
    // The typed text after a key, or false when the key is no part of a name.
    bool EditFilter(const QKeyEvent& event);

    int dpiX;
    QString filter;
    QElapsedTimer lastKey;
};
