// Item drawing for the editor's trees: an item's picture is the same whether it is selected or
// not, where Qt would tint it with the selection colour.
#pragma once

#include <QStyledItemDelegate>

class CUntintedIconDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};
