// The module's small XML reader (and the tree that the JSON reader fills too), as its users
// see it: the document and CXmlElement, a handle to one of its nodes. The node's layout, its
// strings and attribute sets, and the arena they are cut from belong to the readers
// (icons/xml_tree.h), so that a change to them rebuilds the readers and nothing else.
#pragma once

#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>

class CXmlArena;
class CXmlAttributes;
class CXmlNode;
class CXmlString;

namespace icons {
class JsonTreeBuilder;
class JsonDirectBuilder;
} // namespace icons

class CXmlChildRange;

// One element of a document's tree, or none. A handle is a plain link: it stays valid as long
// as its node, that is until the document is reset, re-parsed or destroyed. Every read of an
// empty handle gives the empty answer (no name, no text, no children), so that searches chain.
class CXmlElement {
public:
    CXmlElement() noexcept = default;
    explicit CXmlElement(CXmlNode* node) noexcept : m_node(node) {}

    explicit operator bool() const noexcept { return m_node != nullptr; }
    // The node itself, for callers that keep a link to it (a chosen page, a tree item's data).
    CXmlNode* Node() const noexcept { return m_node; }

    // The element name as written in the tag; for JSON content, the member key.
    std::u16string_view Name() const noexcept;
    // The element's text as stored, character references undecoded.
    std::u16string_view Text() const noexcept;
    // The element's text with character references decoded.
    std::u16string GetText() const;
    // The attribute's stored value, or the empty text.
    std::u16string GetAttribute(std::u16string_view attributeName) const;
    // The enclosing element; none for the root and for nodes no parse linked.
    CXmlElement Parent() const noexcept;
    std::size_t ChildCount() const noexcept;
    // The child at index (below ChildCount()).
    CXmlElement Child(std::size_t index) const noexcept;
    // The children in document order.
    CXmlChildRange Children() const noexcept;
    // The first child of that name, or none.
    CXmlElement FirstChildNamed(std::u16string_view name) const noexcept;

    friend bool operator==(CXmlElement a, CXmlElement b) noexcept { return a.m_node == b.m_node; }
    friend bool operator!=(CXmlElement a, CXmlElement b) noexcept { return a.m_node != b.m_node; }

private:
    CXmlNode* m_node = nullptr;
};

// The children of one element, as handles.
class CXmlChildRange {
public:
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = CXmlElement;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = CXmlElement;

        CXmlElement operator*() const noexcept { return m_parent.Child(m_index); }
        const_iterator& operator++() noexcept
        {
            ++m_index;
            return *this;
        }
        bool operator==(const const_iterator& other) const noexcept { return m_index == other.m_index; }
        bool operator!=(const const_iterator& other) const noexcept { return m_index != other.m_index; }

    private:
        friend class CXmlChildRange;
        const_iterator(CXmlElement parent, std::size_t index) noexcept : m_parent(parent), m_index(index) {}
        CXmlElement m_parent;
        std::size_t m_index;
    };

    explicit CXmlChildRange(CXmlElement parent) noexcept : m_parent(parent), m_size(parent.ChildCount()) {}
    const_iterator begin() const noexcept { return const_iterator(m_parent, 0); }
    const_iterator end() const noexcept { return const_iterator(m_parent, m_size); }
    std::size_t size() const noexcept { return m_size; }
    bool empty() const noexcept { return m_size == 0; }

private:
    CXmlElement m_parent;
    std::size_t m_size;
};

inline CXmlChildRange CXmlElement::Children() const noexcept { return CXmlChildRange(*this); }

class CXmlDocument {
public:
    CXmlDocument();
    CXmlDocument(const CXmlDocument&) = delete;
    CXmlDocument& operator=(const CXmlDocument&) = delete;
    virtual ~CXmlDocument();

    // Elements nested deeper than this below the document element are left out of the tree
    // (with their text), so that code walking the tree recursively cannot exhaust the stack.
    static constexpr std::size_t kMaxDepth = 2000;

    int Parse(std::u16string_view markup);      // always 1
    int LoadFile(std::u16string_view path);     // 0 when the file cannot be read
    int ParseJson(std::u16string_view text);    // 0, -2 or -3
    int LoadJsonFile(std::u16string_view path); // 0, -2 or -3
    void Reset();
    CXmlNode* AddChild(CXmlNode* parent, std::u16string_view name, const std::u16string* text,
                       const std::u16string* attributeText);
    static CXmlNode* GetFirstChild(CXmlNode* node);
    static CXmlNode* GetNextChild(CXmlNode* node);

    // The whole tree as a handle.
    CXmlElement Root() const noexcept { return CXmlElement(&root); }

    // The document element (or the JSON root), held in room of the document's own below.
    CXmlNode& root;
    CXmlNode* current;

private:
    friend class icons::JsonTreeBuilder;
    friend class icons::JsonDirectBuilder;
    friend class CXmlAttributes;

    template <class Source> void ParseFrom(const Source& source);
    CXmlArena& Arena();
    // Stores chars as one of node's strings: in the arena for a node of the current tree, on
    // the heap for the root.
    inline void Store(CXmlNode& node, CXmlString& to, std::u16string_view chars);
    // Stores chars of the JSON text being read as one of node's strings: where they stand when
    // the arena keeps that text.
    inline void StoreText(CXmlNode& node, CXmlString& to, std::u16string_view chars);
    int ParseJsonText(std::u16string_view text, bool kept);
    CXmlNode* NewChild(CXmlNode* parent);
    static void ParseAttributes(std::u16string_view text, CXmlAttributes& attributes, CXmlArena* arena);
    // attributes (of a new element) keep [begin, end) of a file's bytes, which the arena
    // keeps; the decoder may read up to limit.
    static void KeepRawAttributes(CXmlAttributes& attributes, const char* begin, const char* end, const char* limit,
                                  CXmlArena& arena);
    // The same over [begin, end) of any source, each name and value written by put(to, from,
    // till) straight into the block, which gives the end of the units it wrote.
    template <class Char, class Put>
    static void ParseAttributes(const Char* begin, const Char* end, CXmlAttributes& attributes, CXmlArena* arena,
                                Put put);

    CXmlArena* m_arena = nullptr; // of the current tree; made at its first node
    bool m_textKept = false;      // the JSON text being read stays with the arena
    // Room for root: big enough for the node's layout, which the source checks.
    static constexpr std::size_t kRootRoom = 96;
    alignas(std::max_align_t) unsigned char m_rootRoom[kRootRoom];
};

std::u16string EncodeEntities(std::u16string_view text, bool encodeQuotes);
std::u16string DecodeEntities(std::u16string_view text);
