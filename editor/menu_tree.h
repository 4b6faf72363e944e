// The General page's item tree: the keys a designer expects of it (Return opens the item,
// Delete removes it) and reordering by drag and drop among an item's siblings, the only moves
// the page allows.
#pragma once

#include <QTreeWidget>
#include <functional>

class CMenuTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit CMenuTree(QWidget* parent = nullptr);

    // Return or Enter on an item, as a double click.
    std::function<void()> onOpen;
    // Delete or Shift+Delete.
    std::function<void()> onDelete;
    // Whether item may go to place row among its parent's children (counted before it is taken
    // out), and the move itself.
    std::function<bool(QTreeWidgetItem* item, int row)> canMoveTo;
    std::function<void(QTreeWidgetItem* item, int row)> onMoveTo;

    // The row among its siblings that a drop at pos (viewport coordinates) gives the dragged
    // item; -1 when the drop would change its parent or lands nowhere.
    int DropRow(QTreeWidgetItem* dragged, QPoint pos);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool AcceptsDrop(QDropEvent* event, int& row);
};
