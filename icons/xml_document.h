// The module's small XML reader (and the tree that the JSON reader fills too).
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

// An element's attributes by name: exact, case-sensitive names, one value per name, no
// significant order. Elements hold a handful, so they live in one small array (a parse makes
// thousands of nodes); an element with many attributes gets an index, so no input makes
// storing them quadratic.
class CXmlAttributes {
public:
    using value_type = std::pair<std::u16string, std::u16string>;
    using iterator = std::vector<value_type>::iterator;
    using const_iterator = std::vector<value_type>::const_iterator;

    CXmlAttributes() = default;
    CXmlAttributes(const CXmlAttributes& other) : m_items(other.m_items) {}
    CXmlAttributes& operator=(const CXmlAttributes& other);
    CXmlAttributes(CXmlAttributes&&) noexcept = default;
    CXmlAttributes& operator=(CXmlAttributes&&) noexcept = default;

    iterator begin() { return m_items.begin(); }
    iterator end() { return m_items.end(); }
    const_iterator begin() const { return m_items.begin(); }
    const_iterator end() const { return m_items.end(); }
    std::size_t size() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }
    void clear();

    iterator find(std::u16string_view name);
    const_iterator find(std::u16string_view name) const;
    std::size_t count(std::u16string_view name) const { return find(name) == end() ? 0 : 1; }
    // The value stored under name, made empty first when there is none.
    std::u16string& operator[](std::u16string_view name);
    const std::u16string& at(std::u16string_view name) const;

private:
    std::size_t IndexOf(std::u16string_view name) const;

    static constexpr std::size_t kLinearLimit = 8;
    std::vector<value_type> m_items;
    std::unique_ptr<std::unordered_map<std::u16string, std::size_t>> m_index;  // beyond kLinearLimit
};

class CXmlNode {
public:
    CXmlNode() = default;
    CXmlNode(const CXmlNode&) = delete;
    CXmlNode& operator=(const CXmlNode&) = delete;
    // Destroys the whole subtree without recursion, so a deep tree cannot exhaust the stack.
    virtual ~CXmlNode();

    // The attribute's stored value, or the empty text.
    std::u16string GetAttribute(std::u16string_view attributeName) const;
    // The element's text with character references decoded.
    std::u16string GetText() const;
    // Deletes every child (and their subtrees).
    void DeleteChildren();

    std::u16string name;
    CXmlAttributes attributes;
    std::vector<std::unique_ptr<CXmlNode>> children;
    CXmlNode* parent = nullptr;
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    std::size_t childCursor = npos;  // index of the next child of the current walk
    std::u16string text;
};

class CXmlDocument {
public:
    CXmlDocument();
    CXmlDocument(const CXmlDocument&) = delete;
    CXmlDocument& operator=(const CXmlDocument&) = delete;
    virtual ~CXmlDocument();

    // Elements nested deeper than this below the document element are left out of the tree
    // (with their text), so that code walking the tree recursively cannot exhaust the stack.
    static constexpr std::size_t kMaxDepth = 2000;

    int Parse(std::u16string_view markup);          // always 1
    int LoadFile(std::u16string_view path);         // 0 when the file cannot be read
    int ParseJson(std::u16string_view text);        // 0, -2 or -3
    int LoadJsonFile(std::u16string_view path);     // 0, -2 or -3
    void Reset();
    CXmlNode* AddChild(CXmlNode* parent, std::u16string_view name, const std::u16string* text,
                       const std::u16string* attributeText);
    static CXmlNode* GetFirstChild(CXmlNode* node);
    static CXmlNode* GetNextChild(CXmlNode* node);

    CXmlNode root;
    CXmlNode* current = &root;
};

std::u16string EncodeEntities(std::u16string_view text, bool encodeQuotes);
std::u16string DecodeEntities(std::u16string_view text);
