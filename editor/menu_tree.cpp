#include "editor/menu_tree.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <memory>

CMenuTree::CMenuTree(QWidget* parent) : QTreeWidget(parent)
{
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::InternalMove);
    setDefaultDropAction(Qt::MoveAction);
}

void CMenuTree::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Taken here, so that it never reaches the sheet's default button.
        if (modifiers == Qt::NoModifier) {
            if (onOpen)
                onOpen();
            event->accept();
            return;
        }
        break;
    case Qt::Key_Delete:
        if (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier) {
            if (onDelete)
                onDelete();
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    QTreeWidget::keyPressEvent(event);
}

int CMenuTree::DropRow(QTreeWidgetItem* dragged, QPoint pos)
{
    QTreeWidgetItem* over = itemAt(pos);
    if (!dragged || !over || !dragged->parent() || over->parent() != dragged->parent())
        return -1;
    // The upper half of a row puts the item before it, the lower half after it; dropping onto
    // an item would make a child of it, which the move buttons never do either.
    const QRect row = visualItemRect(over);
    const int index = over->parent()->indexOfChild(over);
    return pos.y() < row.center().y() ? index : index + 1;
}

bool CMenuTree::AcceptsDrop(QDropEvent* event, int& row)
{
    row = -1;
    QTreeWidgetItem* dragged = currentItem();
    if (!dragged || event->source() != this) {
        // Only our own rows are moved: with no drag source to tell (a drag from another
        // program), the data must be the current row's own.
        const QString format = model()->mimeTypes().value(0);
        if (event->source() || !event->mimeData()->hasFormat(format) || !dragged)
            return false;
        const std::unique_ptr<QMimeData> own(model()->mimeData({currentIndex()}));
        if (!own || own->data(format) != event->mimeData()->data(format))
            return false;
    }
    row = DropRow(dragged, event->position().toPoint());
    return row >= 0 && (!canMoveTo || canMoveTo(dragged, row));
}

void CMenuTree::dragEnterEvent(QDragEnterEvent* event)
{
    QTreeWidget::dragEnterEvent(event);
    int row;
    if (AcceptsDrop(event, row))
        event->acceptProposedAction();
    else
        event->ignore();
}

void CMenuTree::dragMoveEvent(QDragMoveEvent* event)
{
    // The view draws the indicator and scrolls near its edges; whether the drop is taken is ours.
    QTreeWidget::dragMoveEvent(event);
    int row;
    if (AcceptsDrop(event, row))
        event->acceptProposedAction();
    else
        event->ignore();
}

void CMenuTree::dropEvent(QDropEvent* event)
{
    int row;
    QTreeWidgetItem* dragged = currentItem();
    if (!AcceptsDrop(event, row)) {
        event->ignore();
        setState(NoState);
        viewport()->update();
        return;
    }
    if (onMoveTo)
        onMoveTo(dragged, row);
    // The item is moved already: a copy action keeps the view from removing the dragged rows.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    setState(NoState);
    viewport()->update();
}
