// The module's small XML reader (and the tree that the JSON reader fills too).
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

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
    std::unordered_map<std::u16string, std::u16string> attributes;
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
