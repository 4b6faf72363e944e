// The page designer of qnhost edit: the object drawn at its place on a page, the window that
// the module's property sheet is modal over.
#pragma once

#include <QWidget>
#include <functional>

#include "quarnel/extension.h"

class EditWindow : public QWidget {
public:
    EditWindow(IQuarnelExtension& extension, const RECT& rect, const QString& title);

    // Redraws the object, after its settings changed.
    void refresh() { update(); }

    // Called on a double click on the object, or on Enter: open its property sheet.
    std::function<void()> onOpen;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    IQuarnelExtension& m_extension;
    RECT m_rect;
};
