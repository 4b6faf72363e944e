// Depth-first numbering of the item tree, through which the host reads and rewrites links.
#include "core/menu_links.h"

// The numbers GetMenuItem gives, from one walk: a host numbering every link asks for each.
void CLinkIndex::Update(const CMenuItemList& menuItems)
{
    if (built && generation == menuItems.Generation())
        return;
    places.clear();
    // Pre-order by an explicit stack: an item, then its children, then its next sibling.
    struct Pending {
        const CMenuItem* item;
        Place place;
    };
    std::vector<Pending> pending;
    const std::vector<CMenuItem>& top = menuItems.Items();
    for (std::size_t i = top.size(); i-- > 0;)
        pending.push_back({&top[i], {kTop, static_cast<std::uint32_t>(i)}});
    while (!pending.empty()) {
        const Pending next = pending.back();
        pending.pop_back();
        const auto number = static_cast<std::uint32_t>(places.size());
        places.push_back(next.place);
        const std::vector<CMenuItem>& children = next.item->children;
        for (std::size_t i = children.size(); i-- > 0;)
            pending.push_back({&children[i], {number, static_cast<std::uint32_t>(i)}});
    }
    built = true;
    generation = menuItems.Generation();
}

std::size_t CLinkIndex::Count(const CMenuItemList& menuItems)
{
    Update(menuItems);
    return places.size();
}

CMenuItem* CLinkIndex::Resolve(std::vector<CMenuItem>& top, std::size_t number)
{
    path.clear();
    for (std::uint32_t at = static_cast<std::uint32_t>(number);;) {
        const Place& place = places[at];
        path.push_back(place.child);
        if (place.parent == kTop)
            break;
        at = place.parent;
    }
    std::vector<CMenuItem>* list = &top;
    CMenuItem* item = nullptr;
    for (auto step = path.rbegin(); step != path.rend(); ++step) {
        if (*step >= list->size())
            return nullptr;
        item = &(*list)[*step];
        list = &item->children;
    }
    return item;
}

CMenuItem* CLinkIndex::Find(CMenuItemList& menuItems, int index)
{
    Update(menuItems);
    if (index < 0 || static_cast<std::size_t>(index) >= places.size())
        return nullptr;
    if (CMenuItem* item = Resolve(menuItems.items, static_cast<std::size_t>(index)))
        return item;
    // The tree was changed through a reference held from before: number it as it is now.
    built = false;
    Update(menuItems);
    if (static_cast<std::size_t>(index) >= places.size())
        return nullptr;
    return Resolve(menuItems.items, static_cast<std::size_t>(index));
}
