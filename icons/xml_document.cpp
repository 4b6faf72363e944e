// The forgiving XML reader: one pass over the text, tags and text taken as slices of it.
#include "icons/xml_document.h"

#include "platform/file_search.h"
#include "platform/text.h"

namespace {

bool IsTrimSpace(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

std::u16string_view TrimView(std::u16string_view s)
{
    std::size_t b = 0, e = s.size();
    while (b < e && IsTrimSpace(s[b]))
        ++b;
    while (e > b && IsTrimSpace(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

// Splits attribute text into name="value" pairs; only double quotes delimit values and
// values keep their entity references.
void ParseAttributes(std::u16string_view text, std::unordered_map<std::u16string, std::u16string>& attributes)
{
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t eq = text.find(u'=', pos);
        if (eq == std::u16string_view::npos)
            return;
        std::u16string name(TrimView(text.substr(pos, eq - pos)));
        const std::size_t open = text.find(u'"', eq);
        if (open == std::u16string_view::npos) {
            attributes[std::move(name)].clear();
            return;
        }
        const std::size_t close = text.find(u'"', open + 1);
        std::u16string_view value =
            close == std::u16string_view::npos ? text.substr(open + 1) : text.substr(open + 1, close - open - 1);
        while (!value.empty() && value.front() == u'"')
            value.remove_prefix(1);
        while (!value.empty() && value.back() == u'"')
            value.remove_suffix(1);
        attributes[std::move(name)].assign(value);
        if (close == std::u16string_view::npos)
            return;
        pos = close + 1;
    }
}

enum class TagKind { skip, open, close, selfClosing };

// Classifies one tag buffer (always ending with '>') and gives its tag string. The common
// tag, "<" ... ">" with no other "<", is answered with a slice of the buffer; anything else
// goes through the character rule, which scratch holds the result of.
TagKind ClassifyTag(std::u16string_view tag, std::u16string& scratch, std::u16string_view& tagString)
{
    if (tag.empty())
        return TagKind::skip;
    const std::size_t n = tag.size();
    if (tag[0] == u'<' && tag.find(u'<', 1) == std::u16string_view::npos && tag[n - 1] == u'>') {
        if (n >= 2 && (tag[1] == u'!' || tag[1] == u'?'))
            return TagKind::skip;
        TagKind kind = TagKind::open;
        std::size_t begin = 1;
        if (n >= 2 && tag[1] == u'/') {
            kind = TagKind::close;
            begin = 2;
        }
        std::size_t end = n - 1;
        if (n >= 2 && tag[n - 2] == u'/') {
            kind = TagKind::selfClosing;
            if (end > begin)
                --end;  // the '/' itself, unless it was the dropped one after '<'
        }
        tagString = tag.substr(begin, end - begin);
        return kind;
    }

    TagKind kind = TagKind::open;
    scratch.clear();
    char16_t previous = u' ';
    for (const char16_t c : tag) {
        if (previous == u'<') {
            if (c == u'!' || c == u'?')
                return TagKind::skip;
            if (c == u'/')
                kind = TagKind::close;
            else if (c != u'<' && c != u'>')
                scratch.push_back(c);
        } else if (c == u'>' && previous == u'/') {
            if (!scratch.empty())
                scratch.pop_back();
            kind = TagKind::selfClosing;
        } else if (c != u'<' && c != u'>') {
            scratch.push_back(c);
        }
        previous = c;
    }
    tagString = scratch;
    return kind;
}

// Decodes file bytes as the system code page, dropping line feeds, carriage returns and
// tabs after decoding (so they never join the bytes around them into one character).
std::u16string DecodeFileText(const std::string& bytes)
{
    const std::size_t size = bytes.find('\0') == std::string::npos ? bytes.size() : bytes.find('\0');
    std::u16string out;
    out.resize(size);
    char16_t* o = out.data();
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t i = 0;
    while (i < size) {
        const unsigned char b = s[i];
        if (b < 0x80) {
            if (b != '\n' && b != '\r' && b != '\t')
                *o++ = b;
            ++i;
            continue;
        }
        // A run of non-ASCII bytes decodes the same on its own: no sequence spans an ASCII byte.
        std::size_t j = i + 1;
        while (j < size && s[j] >= 0x80)
            ++j;
        const std::u16string run = platform::FromSystem(std::string_view(bytes.data() + i, j - i));
        for (const char16_t c : run)
            *o++ = c;
        i = j;
    }
    out.resize(static_cast<std::size_t>(o - out.data()));
    return out;
}

}  // namespace

CXmlNode::~CXmlNode()
{
    // Take the subtree apart level by level instead of recursing through the destructors.
    std::vector<std::unique_ptr<CXmlNode>> pending = std::move(children);
    while (!pending.empty()) {
        std::unique_ptr<CXmlNode> node = std::move(pending.back());
        pending.pop_back();
        for (auto& child : node->children)
            pending.push_back(std::move(child));
        node->children.clear();
    }
}

std::u16string CXmlNode::GetAttribute(std::u16string_view attributeName) const
{
    const auto it = attributes.find(std::u16string(attributeName));
    return it == attributes.end() ? std::u16string() : it->second;
}

std::u16string CXmlNode::GetText() const { return DecodeEntities(text); }

void CXmlNode::DeleteChildren()
{
    std::vector<std::unique_ptr<CXmlNode>> doomed = std::move(children);
    children.clear();
    childCursor = npos;
    // doomed's nodes are destroyed here, each without recursion
}

CXmlDocument::CXmlDocument() = default;
CXmlDocument::~CXmlDocument() = default;

void CXmlDocument::Reset()
{
    root.DeleteChildren();
    root.name.clear();
    root.text.clear();
    // A reused document keeps nothing of the previous one.
    root.attributes.clear();
    root.parent = nullptr;
    root.childCursor = CXmlNode::npos;
    current = &root;
}

int CXmlDocument::Parse(std::u16string_view markup)
{
    Reset();
    const char16_t* const data = markup.data();
    const std::size_t size = markup.size();

    bool insideTag = false;
    std::size_t tagStart = 0;   // the '<' that opened the tag buffer
    std::size_t textStart = 0;  // where the text buffer's current slice begins
    std::u16string strayText;   // text before a '>' outside any tag (rare)
    bool hasStrayText = false;
    std::u16string scratch;
    std::size_t depth = 0;      // of current below root
    std::size_t skipped = 0;    // open elements left out below the depth bound

    for (std::size_t i = 0; i < size; ++i) {
        const char16_t c = data[i];
        if (c != u'<' && c != u'>')
            continue;
        if (c == u'<') {
            if (skipped == 0) {
                if (insideTag) {
                    current->text.clear();
                } else if (hasStrayText) {
                    strayText.append(data + textStart, i - textStart);
                    current->text.assign(TrimView(strayText));
                } else {
                    current->text.assign(TrimView(std::u16string_view(data + textStart, i - textStart)));
                }
            }
            hasStrayText = false;
            strayText.clear();
            if (!insideTag)
                tagStart = i;
            insideTag = true;
            continue;
        }

        // '>': the tag buffer runs from its '<' (or is this '>' alone outside a tag).
        std::u16string_view tagString;
        const std::u16string_view tag =
            insideTag ? std::u16string_view(data + tagStart, i + 1 - tagStart) : std::u16string_view(data + i, 1);
        if (!insideTag) {
            strayText.append(data + textStart, i - textStart);
            hasStrayText = true;
        }
        textStart = i + 1;
        insideTag = false;

        const TagKind kind = ClassifyTag(tag, scratch, tagString);
        if (kind == TagKind::skip)
            continue;
        if (kind == TagKind::open || kind == TagKind::selfClosing) {
            if (skipped > 0 || (depth >= kMaxDepth && !root.name.empty())) {
                if (kind == TagKind::open)
                    ++skipped;
                continue;
            }
            const std::size_t space = tagString.find(u' ');
            const std::u16string_view name = tagString.substr(0, space);
            CXmlNode* element;
            if (root.name.empty()) {
                element = &root;
            } else {
                auto node = std::make_unique<CXmlNode>();
                node->parent = current;
                element = node.get();
                current->children.push_back(std::move(node));
                current = element;
                ++depth;
            }
            element->name.assign(name);
            if (space != std::u16string_view::npos)
                ParseAttributes(TrimView(tagString.substr(space + 1)), element->attributes);
            if (kind == TagKind::open)
                continue;
        } else if (skipped > 0) {
            --skipped;
            continue;
        }
        // close and self-closing: any close tag ends the current element
        if (current->parent) {
            current = current->parent;
            --depth;
        }
    }
    return 1;
}

int CXmlDocument::LoadFile(std::u16string_view path)
{
    std::string bytes;
    if (!platform::ReadWholeFile(path, bytes))
        return 0;
    return Parse(DecodeFileText(bytes));
}

CXmlNode* CXmlDocument::AddChild(CXmlNode* parent, std::u16string_view name, const std::u16string* text,
                                 const std::u16string* attributeText)
{
    if (!parent)
        parent = &root;
    auto node = std::make_unique<CXmlNode>();
    node->name.assign(TrimView(name));
    if (text)
        node->text = EncodeEntities(*text, false);
    if (attributeText)
        ParseAttributes(*attributeText, node->attributes);
    parent->children.push_back(std::move(node));
    return parent->children.back().get();
}

CXmlNode* CXmlDocument::GetFirstChild(CXmlNode* node)
{
    if (!node)
        return nullptr;
    if (node->children.empty()) {
        node->childCursor = CXmlNode::npos;
        return nullptr;
    }
    node->childCursor = node->children.size() > 1 ? 1 : CXmlNode::npos;
    return node->children.front().get();
}

CXmlNode* CXmlDocument::GetNextChild(CXmlNode* node)
{
    if (!node || node->childCursor == CXmlNode::npos || node->childCursor >= node->children.size()) {
        if (node)
            node->childCursor = CXmlNode::npos;
        return nullptr;
    }
    CXmlNode* child = node->children[node->childCursor].get();
    ++node->childCursor;
    if (node->childCursor >= node->children.size())
        node->childCursor = CXmlNode::npos;
    return child;
}
