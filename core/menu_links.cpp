// Depth-first numbering of the item tree, through which the host reads and rewrites links.
#include "core/quarnel_extension.h"

int CQuarnelExtension::GetURLCountMenu(const CMenuItem& item)
{
    int count = static_cast<int>(item.children.size());
    for (const auto& child : item.children)
        count += GetURLCountMenu(child);
    return count;
}

int CQuarnelExtension::GetURLCount()
{
    int count = static_cast<int>(menuItems.size());
    for (const auto& item : menuItems)
        count += GetURLCountMenu(item);
    return count;
}

CMenuItem* CQuarnelExtension::GetMenuItem(int index, int& counter, CMenuItem* parent)
{
    std::vector<CMenuItem>& list = parent ? parent->children : menuItems;
    for (auto& item : list) {
        ++counter;
        if (counter == index)
            return &item;
        if (CMenuItem* found = GetMenuItem(index, counter, &item))
            return found;
    }
    return nullptr;
}

QnString CQuarnelExtension::GetURL(int index)
{
    int counter = -1;
    if (CMenuItem* item = GetMenuItem(index, counter, nullptr))
        return item->url;
    return {};
}

void CQuarnelExtension::SetURL(int index, QnStringView url)
{
    int counter = -1;
    if (CMenuItem* item = GetMenuItem(index, counter, nullptr))
        item->url = QnString(url);
}

void CQuarnelExtension::BuildMenu(CMenuItem&, QnString&, int) {}
