// The readers' own side of the XML tree: the node's layout, its strings and attribute sets,
// and the allocator that cuts child lists from the document's arena. Included by the readers'
// sources in icons/ and by the tests, fuzz targets and benches that look inside; every other
// caller reads a tree through icons/xml_document.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "icons/xml_document.h"

// An element's attributes by name: exact, case-sensitive names, one value per name, no
// significant order. A parse makes thousands of elements, so each keeps all its names and
// values in one block (and an element without attributes none): the node stays small and
// cheap to allocate. An element with many attributes gets an index, so that no input makes
// storing them quadratic.
//
// An element read from a file keeps its attribute text as the file's bytes (which its
// document keeps) until the attributes are first asked for: most of a file's bytes are
// attribute values that no caller reads, and decoding them all would fill twice their size
// with characters. Value answers from those bytes without decoding the others; any other
// read decodes the whole set once. A tree is therefore read from one thread at a time.
class CXmlAttributes {
public:
    using value_type = std::pair<std::u16string_view, std::u16string_view>; // name, value

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = CXmlAttributes::value_type;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = value_type;

        value_type operator*() const { return m_owner->EntryAt(m_offset); }
        const_iterator& operator++()
        {
            m_offset = m_owner->NextLive(m_owner->NextEntry(m_offset));
            return *this;
        }
        bool operator==(const const_iterator& other) const { return m_offset == other.m_offset; }
        bool operator!=(const const_iterator& other) const { return m_offset != other.m_offset; }

    private:
        friend class CXmlAttributes;
        const_iterator(const CXmlAttributes* owner, std::size_t offset) : m_owner(owner), m_offset(offset) {}
        const CXmlAttributes* m_owner;
        std::size_t m_offset;
    };

    CXmlAttributes() = default;
    CXmlAttributes(const CXmlAttributes& other);
    CXmlAttributes& operator=(const CXmlAttributes& other);
    // Moving takes the other's block, unless that lies in a document's arena: then the
    // attributes are copied, so that no set outlives the memory it points into.
    CXmlAttributes(CXmlAttributes&& other);
    CXmlAttributes& operator=(CXmlAttributes&& other);
    ~CXmlAttributes() { clear(); }

    const_iterator begin() const
    {
        Ready();
        return const_iterator(this, NextLive(0));
    }
    const_iterator end() const
    {
        Ready();
        return const_iterator(this, Used());
    }
    std::size_t size() const
    {
        Ready();
        return m_block ? m_block->count : 0;
    }
    bool empty() const { return size() == 0; }
    void clear()
    {
        if (m_block) // most nodes have no attributes: nothing to free
            Free();
    }

    const_iterator find(std::u16string_view name) const
    {
        Ready();
        return const_iterator(this, OffsetOf(name));
    }
    std::size_t count(std::u16string_view name) const
    {
        Ready();
        return OffsetOf(name) == Used() ? 0 : 1;
    }
    // The value stored under name; empty when there is none.
    std::u16string_view Get(std::u16string_view name) const;
    // The same as a string of its own.
    std::u16string Value(std::u16string_view name) const;
    // Stores value under name, replacing an earlier value.
    void Set(std::u16string_view name, std::u16string_view value);
    // Room for about this many characters of names and values.
    void Reserve(std::size_t units)
    {
        Ready();
        Reserve(units, nullptr);
    }

private:
    friend class CXmlDocument;
    // The attribute text as a file's bytes: m_block points to one, tagged with its lowest
    // bit, until the set is decoded.
    struct Raw;
    static constexpr std::uintptr_t kRawTag = 1;
    bool IsRaw() const { return (reinterpret_cast<std::uintptr_t>(m_block) & kRawTag) != 0; }
    const Raw& RawText() const
    {
        return *reinterpret_cast<const Raw*>(reinterpret_cast<std::uintptr_t>(m_block) & ~kRawTag);
    }

    // Decodes the file's bytes into the block, once.
    void Ready() const
    {
        if (IsRaw())
            Decode();
    }
    void Decode() const;

    // The first block of an empty set may come from the arena of the node's document, which
    // the node keeps alive; a block that grows later moves to the heap.
    void Reserve(std::size_t units, CXmlArena* arena);

    // Each entry: a live flag, the name's and the value's lengths (two units each), the name
    // and the value. A replaced entry is marked dead and stays in place.
    static constexpr std::size_t kHeader = 5;
    static constexpr std::size_t kRoomSlack = 16;
    static constexpr std::size_t kIndexFrom = 8;

    struct Block {
        std::size_t capacity; // units of data after the block
        std::size_t used;
        std::size_t count;                                      // live entries
        std::size_t entries;                                    // dead ones included: they also slow a search down
        std::unordered_map<std::u16string, std::size_t>* index; // from kIndexFrom entries on
        bool inArena;                                           // not freed by the set
        char16_t* Data() { return reinterpret_cast<char16_t*>(this + 1); }
        const char16_t* Data() const { return reinterpret_cast<const char16_t*>(this + 1); }
    };

    // An entry written in place: Room gives where its name goes, with room for maxUnits units
    // of name and value after it and kRoomSlack more (the block grows to the heap when it is
    // full); the caller writes the name there and the value right after it, then Commit stores
    // the entry, unless a length is beyond what a length field holds. An earlier entry of the
    // same name is replaced.
    char16_t* Room(std::size_t maxUnits);
    void Commit(std::size_t nameSize, std::size_t valueSize)
    {
        if (nameSize > 0xFFFFFFFFu || valueSize > 0xFFFFFFFFu)
            return;
        Block& b = *m_block;
        const std::size_t offset = b.used;
        char16_t* p = b.Data() + offset;
        if (b.entries > 0) {
            // The search stops at the entries stored: the new one is not among them yet.
            const std::size_t old = OffsetOf(std::u16string_view(p + kHeader, nameSize));
            if (old != offset) {
                b.Data()[old] = 0;
                --b.count;
            }
        }
        p[0] = 1;
        p[1] = static_cast<char16_t>(nameSize >> 16);
        p[2] = static_cast<char16_t>(nameSize);
        p[3] = static_cast<char16_t>(valueSize >> 16);
        p[4] = static_cast<char16_t>(valueSize);
        b.used = offset + kHeader + nameSize + valueSize;
        ++b.count;
        ++b.entries;
        if (b.index || b.entries > kIndexFrom)
            Index(offset);
    }
    // Enters the entry at offset in the index, which it makes from kIndexFrom entries on.
    void Index(std::size_t offset);

    std::size_t Used() const { return m_block ? m_block->used : 0; }
    const char16_t* Data() const { return m_block ? m_block->Data() : nullptr; }
    std::size_t OffsetOf(std::u16string_view name) const;
    std::size_t NextEntry(std::size_t offset) const;
    std::size_t NextLive(std::size_t offset) const;
    value_type EntryAt(std::size_t offset) const;
    void BuildIndex();
    void Free();

    mutable Block* m_block = nullptr;
};

// A node's name or text. The readers keep the characters in the memory of the node's document
// (which the node keeps alive), so that a parse makes no heap string per node; a string set
// by any other code, or copied or moved out of a node, owns heap room of its own. Reads like a
// constant std::u16string: it views as std::u16string_view and converts to std::u16string.
class CXmlString {
public:
    CXmlString() noexcept : m_size(0), m_owned(false) {}
    CXmlString(std::u16string_view chars) : CXmlString() { Own(chars); }
    CXmlString(const CXmlString& other) : CXmlString() { Own(other.View()); }
    CXmlString(CXmlString&& other) : CXmlString() { Take(other); }
    CXmlString& operator=(const CXmlString& other)
    {
        if (this != &other)
            assign(other.View());
        return *this;
    }
    CXmlString& operator=(CXmlString&& other)
    {
        if (this != &other) {
            Free();
            Take(other);
        }
        return *this;
    }
    CXmlString& operator=(std::u16string_view chars)
    {
        assign(chars);
        return *this;
    }
    ~CXmlString() { Free(); }

    const char16_t* data() const noexcept { return m_data; }
    std::size_t size() const noexcept { return m_size; }
    std::size_t length() const noexcept { return m_size; }
    bool empty() const noexcept { return m_size == 0; }
    const char16_t* begin() const noexcept { return m_data; }
    const char16_t* end() const noexcept { return m_data + m_size; }
    char16_t operator[](std::size_t i) const noexcept { return m_data[i]; }
    char16_t front() const noexcept { return m_data[0]; }
    char16_t back() const noexcept { return m_data[m_size - 1]; }

    void clear() noexcept
    {
        Free();
        m_data = kEmpty;
        m_size = 0;
    }
    void assign(std::u16string_view chars);
    void append(std::u16string_view chars);

    std::u16string_view View() const noexcept { return std::u16string_view(m_data, m_size); }
    operator std::u16string_view() const noexcept { return View(); }
    std::u16string str() const { return std::u16string(m_data, m_size); }
    operator std::u16string() const { return str(); }

    friend bool operator==(const CXmlString& a, const CXmlString& b) noexcept { return a.View() == b.View(); }
    friend bool operator==(const CXmlString& a, std::u16string_view b) noexcept { return a.View() == b; }
    friend bool operator==(std::u16string_view a, const CXmlString& b) noexcept { return a == b.View(); }
    friend bool operator==(const CXmlString& a, const char16_t* b) noexcept { return a.View() == b; }
    friend bool operator==(const char16_t* a, const CXmlString& b) noexcept { return a == b.View(); }
    friend bool operator==(const CXmlString& a, const std::u16string& b) noexcept { return a.View() == b; }
    friend bool operator==(const std::u16string& a, const CXmlString& b) noexcept { return b.View() == a; }
    template <class T> friend bool operator!=(const CXmlString& a, const T& b) noexcept { return !(a == b); }
    template <class T, class = std::enable_if_t<!std::is_same<T, CXmlString>::value>>
    friend bool operator!=(const T& a, const CXmlString& b) noexcept
    {
        return !(a == b);
    }
    friend bool operator<(const CXmlString& a, const CXmlString& b) noexcept { return a.View() < b.View(); }

    friend std::u16string operator+(std::u16string a, const CXmlString& b) { return a.append(b.View()); }
    friend std::u16string operator+(const char16_t* a, const CXmlString& b) { return std::u16string(a) + b; }
    friend std::u16string operator+(const CXmlString& a, std::u16string_view b)
    {
        std::u16string out = a.str();
        return out.append(b);
    }
    friend std::u16string operator+(const CXmlString& a, const char16_t* b) { return a + std::u16string_view(b); }

private:
    friend class CXmlDocument;
    static constexpr const char16_t* kEmpty = u"";

    // The characters in room of the arena, which the string's node keeps alive.
    void AssignIn(CXmlArena& arena, std::u16string_view chars);
    // The characters where they are, in memory the arena keeps.
    void ViewIn(std::u16string_view chars) noexcept
    {
        Free();
        m_data = chars.empty() ? kEmpty : chars.data();
        m_size = chars.size();
    }
    void Own(std::u16string_view chars);
    void Take(CXmlString& other);
    void Free() noexcept
    {
        if (m_owned && m_data != kEmpty) // never both; said so for the compiler's sake
            delete[] m_data;
        m_owned = false;
    }

    // A parse makes a name and a text for every node: the flag shares the size's word.
    const char16_t* m_data = kEmpty;
    std::size_t m_size : sizeof(std::size_t) * 8 - 1;
    std::size_t m_owned : 1; // m_data is heap room of this string's own
};

// Room for one list of child nodes; arena null or retired gives heap room. Room from an arena
// keeps it alive until it is freed.
void* XmlChildListRoom(CXmlArena* arena, std::size_t bytes);
void FreeXmlChildListRoom(void* room) noexcept;

// The allocator of child lists: the lists of a document's nodes take their room from its
// arena, and the room goes with a list that is moved or swapped.
template <class T> class CXmlChildAllocator {
public:
    using value_type = T;
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;

    CXmlChildAllocator() noexcept = default;
    explicit CXmlChildAllocator(CXmlArena* arena) noexcept : m_arena(arena) {}
    template <class U> CXmlChildAllocator(const CXmlChildAllocator<U>& other) noexcept : m_arena(other.Arena()) {}

    T* allocate(std::size_t n)
    {
        if (n > static_cast<std::size_t>(-1) / 2 / sizeof(T))
            throw std::bad_alloc();
        return static_cast<T*>(XmlChildListRoom(m_arena, n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t) noexcept { FreeXmlChildListRoom(p); }
    CXmlArena* Arena() const noexcept { return m_arena; }

    friend bool operator==(const CXmlChildAllocator& a, const CXmlChildAllocator& b) { return a.m_arena == b.m_arena; }
    friend bool operator!=(const CXmlChildAllocator& a, const CXmlChildAllocator& b) { return a.m_arena != b.m_arena; }

private:
    CXmlArena* m_arena = nullptr;
};

class CXmlNode {
public:
    CXmlNode() = default;
    CXmlNode(const CXmlNode&) = delete;
    CXmlNode& operator=(const CXmlNode&) = delete;
    // Destroys the whole subtree without recursion, so a deep tree cannot exhaust the stack.
    ~CXmlNode();

    // Nodes come and go by the thousand with every file read: those a document makes are cut
    // from its arena (and each keeps the arena alive, so a node taken out of its tree stays
    // valid after the document); nodes made with a plain new come from the heap.
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, CXmlArena& arena);
    static void operator delete(void* node);
    static void operator delete(void* node, CXmlArena& arena);

    // The attribute's stored value, or the empty text.
    std::u16string GetAttribute(std::u16string_view attributeName) const;
    // The element's text with character references decoded.
    std::u16string GetText() const;
    // Deletes every child (and their subtrees).
    void DeleteChildren();

    CXmlString name;
    CXmlAttributes attributes;
    using ChildList = std::vector<std::unique_ptr<CXmlNode>, CXmlChildAllocator<std::unique_ptr<CXmlNode>>>;
    ChildList children;
    CXmlNode* parent = nullptr;
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    std::size_t childCursor = npos; // index of the next child of the current walk
    CXmlString text;

private:
    friend class CXmlDocument;
    // A document's node, whose child list takes its room from the document's arena.
    explicit CXmlNode(CXmlArena* arena) : children(CXmlChildAllocator<std::unique_ptr<CXmlNode>>(arena)) {}
};

inline void CXmlDocument::Store(CXmlNode& node, CXmlString& to, std::u16string_view chars)
{
    if (chars.empty()) // most texts between tags: white space only
        to.clear();
    else if (&node != &root && m_arena)
        to.AssignIn(*m_arena, chars);
    else
        to.assign(chars);
}

inline void CXmlDocument::StoreText(CXmlNode& node, CXmlString& to, std::u16string_view chars)
{
    if (m_textKept && &node != &root)
        to.ViewIn(chars);
    else
        Store(node, to, chars);
}
