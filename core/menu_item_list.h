// The extension's top-level item list. Reading it is free; every way of changing it (through
// a mutable element, iterator or the whole vector) counts a change, so that what is derived
// from the tree (the link numbering) knows when to walk it again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "core/menu_item.h"

class CLinkIndex;

class CMenuItemList {
public:
    using value_type = CMenuItem;
    using iterator = std::vector<CMenuItem>::iterator;
    using const_iterator = std::vector<CMenuItem>::const_iterator;

    CMenuItemList() = default;
    CMenuItemList(const CMenuItemList& other) : items(other.items) {}
    CMenuItemList(CMenuItemList&& other) noexcept : items(std::move(other.items)) { ++other.generation; }
    CMenuItemList& operator=(const CMenuItemList& other)
    {
        Edit() = other.items;
        return *this;
    }
    CMenuItemList& operator=(CMenuItemList&& other) noexcept
    {
        Edit() = std::move(other.items);
        ++other.generation;
        return *this;
    }
    CMenuItemList& operator=(std::vector<CMenuItem> list)
    {
        Edit() = std::move(list);
        return *this;
    }
    CMenuItemList& operator=(std::initializer_list<CMenuItem> list)
    {
        Edit() = list;
        return *this;
    }

    // --- reading ------------------------------------------------------------------------
    const std::vector<CMenuItem>& Items() const { return items; }
    operator const std::vector<CMenuItem>&() const { return items; }
    std::size_t size() const { return items.size(); }
    bool empty() const { return items.empty(); }
    const CMenuItem* data() const { return items.data(); }
    const_iterator begin() const { return items.begin(); }
    const_iterator end() const { return items.end(); }
    const CMenuItem& operator[](std::size_t i) const { return items[i]; }
    const CMenuItem& at(std::size_t i) const { return items.at(i); }
    const CMenuItem& front() const { return items.front(); }
    const CMenuItem& back() const { return items.back(); }
    // Counts every change made through this list: equal counts mean the same tree.
    std::uint64_t Generation() const { return generation; }

    // --- changing: each counts a change ---------------------------------------------------
    std::vector<CMenuItem>& Edit()
    {
        ++generation;
        return items;
    }
    CMenuItem* data() { return Edit().data(); }
    iterator begin() { return Edit().begin(); }
    iterator end() { return Edit().end(); }
    CMenuItem& operator[](std::size_t i) { return Edit()[i]; }
    CMenuItem& at(std::size_t i) { return Edit().at(i); }
    CMenuItem& front() { return Edit().front(); }
    CMenuItem& back() { return Edit().back(); }
    void push_back(const CMenuItem& item) { Edit().push_back(item); }
    void push_back(CMenuItem&& item) { Edit().push_back(std::move(item)); }
    template <typename... Args> CMenuItem& emplace_back(Args&&... args)
    {
        return Edit().emplace_back(std::forward<Args>(args)...);
    }
    iterator erase(const_iterator at) { return Edit().erase(at); }
    iterator insert(const_iterator at, const CMenuItem& item) { return Edit().insert(at, item); }
    void assign(std::size_t n, const CMenuItem& item) { Edit().assign(n, item); }
    void resize(std::size_t n) { Edit().resize(n); }
    void reserve(std::size_t n) { Edit().reserve(n); }
    void clear() { Edit().clear(); }

private:
    // The link index writes a link into an item without counting a change: the shape of the
    // tree, which is all it derives, stays as it was.
    friend class CLinkIndex;

    std::vector<CMenuItem> items;
    std::uint64_t generation = 0;
};
