#include "editor/untinted_icon_delegate.h"

#include <QWidget>

void CUntintedIconDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (!(option->state & QStyle::State_Selected) || option->icon.isNull())
        return;
    // The style draws a selected item's icon in its selected mode: give that mode the plain picture.
    const qreal ratio = option->widget ? option->widget->devicePixelRatioF() : 1.0;
    const QPixmap plain = option->icon.pixmap(option->decorationSize, ratio, QIcon::Normal);
    QIcon same(plain);
    same.addPixmap(plain, QIcon::Selected);
    option->icon = same;
}
