// The pictures of the General page's rows: each item's icon drawn in its colour on a disc of
// the wheel's colour, as the published menu shows it (so that a white icon reads on a light tree
// as well as a dark one), and the plain item picture for an item without an icon. Each picture
// is drawn once per icon and colour and shared by every row that shows it.
#pragma once

#include <QHash>
#include <QIcon>
#include <string>

#include "core/menu_item.h"
#include "quarnel/types.h"

class CItemPictures {
public:
    // plain: the picture of an item without an icon; size: the tree's icon size.
    CItemPictures(QIcon plain, int size) : plain(std::move(plain)), size(size) {}

    // The library the items' icons come from; a change draws them afresh.
    void SetFont(const std::u16string& fontName, const std::u16string& fontFolder);
    // The menu's colours: an item without a colour of its own takes iconColor.
    void SetColors(COLORREF iconColor, COLORREF wheelColor);

    QIcon For(const CMenuItem& item) const;
    const QIcon& Plain() const { return plain; }

private:
    QIcon Draw(const QString& icon, COLORREF color) const;

    QIcon plain;
    int size;
    std::u16string fontName = u"Font Awesome";
    std::u16string fontFolder;
    COLORREF iconColor = 0xFFFFFF;
    COLORREF wheelColor = 0x424242;
    mutable QHash<QString, QIcon> drawn;
};
