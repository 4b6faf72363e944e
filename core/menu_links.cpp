// Depth-first numbering of the item tree, through which the host reads and rewrites links.
#include "core/quarnel_extension.h"

int CQuarnelExtension::GetURLCountMenu(const CMenuItem& item)
{
    int count = static_cast<int>(item.children.size());
    for (const auto& child : item.children)
        count += GetURLCountMenu(child);
    return count;
}

// The top-level items and each one's GetURLCountMenu: the numbers in use, read from the same
// list as the numbers themselves.
int CQuarnelExtension::GetURLCount() { return static_cast<int>(linkIndex.Items(menuItems).size()); }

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

// The numbers GetMenuItem gives, from one walk: a host numbering every link asks for each.
const std::vector<CMenuItem*>& CLinkIndex::Items(std::vector<CMenuItem>& menuItems)
{
    if (built && top == menuItems.data() && topSize == menuItems.size())
        return items;
    items.clear();
    // Pre-order by an explicit stack: an item, then its children, then its next sibling.
    std::vector<CMenuItem*> pending;
    for (auto item = menuItems.rbegin(); item != menuItems.rend(); ++item)
        pending.push_back(&*item);
    while (!pending.empty()) {
        CMenuItem* item = pending.back();
        pending.pop_back();
        items.push_back(item);
        for (auto child = item->children.rbegin(); child != item->children.rend(); ++child)
            pending.push_back(&*child);
    }
    built = true;
    top = menuItems.data();
    topSize = menuItems.size();
    return items;
}

QnString CQuarnelExtension::GetURL(int index)
{
    const std::vector<CMenuItem*>& items = linkIndex.Items(menuItems);
    if (index < 0 || static_cast<std::size_t>(index) >= items.size())
        return {};
    return items[static_cast<std::size_t>(index)]->url;
}

void CQuarnelExtension::SetURL(int index, QnStringView url)
{
    const std::vector<CMenuItem*>& items = linkIndex.Items(menuItems);
    if (index >= 0 && static_cast<std::size_t>(index) < items.size())
        items[static_cast<std::size_t>(index)]->url = QnString(url);
}

void CQuarnelExtension::BuildMenu(CMenuItem&, QnString&, int) {}
