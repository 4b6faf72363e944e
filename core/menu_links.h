// The host's numbering of links: the items of the tree in pre-order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/menu_item_list.h"

// The numbering is held as where each item sits (its parent's number and its place among the
// parent's children), never as pointers into the tree, and is walked again whenever the list
// counts a change or MenuTreeChanged says so. A tree changed behind the list's back (through a
// reference kept from earlier) can give a stale number, never a freed item: every step of the
// way down is checked against the tree as it is.
class CLinkIndex {
public:
    void Clear() { built = false; }
    // How many items the tree holds.
    std::size_t Count(const CMenuItemList& menuItems);
    // The item numbered index in pre-order, or nullptr when there is none.
    CMenuItem* Find(CMenuItemList& menuItems, int index);

private:
    static constexpr std::uint32_t kTop = UINT32_MAX;
    struct Place {
        std::uint32_t parent; // the parent's number, or kTop
        std::uint32_t child;  // the index among the parent's children
    };

    void Update(const CMenuItemList& menuItems);
    CMenuItem* Resolve(std::vector<CMenuItem>& top, std::size_t number);

    std::vector<Place> places;
    std::vector<std::uint32_t> path; // the child indices from the top down, reused per lookup
    bool built = false;
    std::uint64_t generation = 0;
};
