// The JSON reader: a flat token list of positions (no text copied), then the node tree.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "icons/text_scan.h"
#include "icons/xml_arena.h"
#include "icons/xml_tree.h"
#include "platform/file_search.h"
#include "platform/fresh_memory.h"
#include "platform/text.h"

namespace {

enum JsonType : std::int32_t { undefinedType = 0, objectType = 1, arrayType = 2, stringType = 3, primitiveType = 4 };

struct JsonToken {
    std::int32_t type = undefinedType;
    std::int32_t start = -1;
    std::int32_t end = -1;
    std::int32_t size = 0;
    std::int32_t parent = -1;
};

// Far more values than an icon map can hold (a font has at most 65 536 glyphs, a map entry
// takes four tokens): such a text is refused as invalid, so that the token list and the tree,
// and with them the memory a hostile file can take, stay bounded.
constexpr std::size_t kMaxTokens = 1 << 21;

// What tokenising a text gives; the values are ParseJson's results.
enum JsonResult : int {
    jsonComplete = 0,  // every container closed (an unterminated string ends the text)
    jsonInvalid = -2,  // a character or escape no JSON text has, a mismatched close, too many values
    jsonLeftOpen = -3, // the text ends inside a container
};

bool IsHexDigit(char16_t c) { return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f'); }

enum class StringScan { closed, unterminated, invalid };

// The string whose opening quote is at text[quote]: end gets the position of its closing
// quote. Escapes are checked, not decoded; "\u" takes up to four hex digits.
StringScan ScanString(std::u16string_view text, std::int32_t quote, std::int32_t& end)
{
    const std::int32_t n = static_cast<std::int32_t>(text.size());
    for (std::int32_t j = quote + 1; j < n; ++j) {
        j = static_cast<std::int32_t>(icons::FindEither(text.data() + j, text.data() + n, u'"', u'\\') - text.data());
        if (j >= n)
            break;
        const char16_t s = text[static_cast<std::size_t>(j)];
        if (s == u'"') {
            end = j;
            return StringScan::closed;
        }
        if (j + 1 >= n)
            continue;
        ++j;
        switch (text[static_cast<std::size_t>(j)]) {
        case u'"':
        case u'/':
        case u'\\':
        case u'b':
        case u'f':
        case u'n':
        case u'r':
        case u't':
            break;
        case u'u':
            for (int k = 0; k < 4 && j + 1 < n; ++k) {
                if (!IsHexDigit(text[static_cast<std::size_t>(j + 1)]))
                    return StringScan::invalid;
                ++j;
            }
            break;
        default:
            return StringScan::invalid;
        }
    }
    return StringScan::unterminated;
}

// The primitive (number, true, false, null, or any other printable run) starting at
// text[start]: end gets the position after it; false when it holds a character that no
// primitive may.
bool ScanPrimitive(std::u16string_view text, std::int32_t start, std::int32_t& end)
{
    const std::int32_t n = static_cast<std::int32_t>(text.size());
    std::int32_t j = start;
    for (; j < n; ++j) {
        const char16_t p = text[static_cast<std::size_t>(j)];
        if (p == u'\t' || p == u'\r' || p == u'\n' || p == u' ' || p == u',' || p == u']' || p == u'}')
            break;
        if (p < 0x20 || p > 0x7E)
            return false;
    }
    end = j;
    return true;
}

JsonResult Tokenise(std::u16string_view text, std::vector<JsonToken>& tokens)
{
    const std::int32_t n = static_cast<std::int32_t>(text.size());
    std::int32_t toksuper = -1;
    bool inComment = false;
    std::vector<std::int32_t> open; // containers not yet closed, outermost first
    std::int32_t lastTopLevel = -1;

    auto make = [&tokens, &lastTopLevel](std::int32_t type, std::int32_t start, std::int32_t end, std::int32_t parent) {
        JsonToken t;
        t.type = type;
        t.start = start;
        t.end = end;
        t.parent = parent;
        tokens.push_back(t);
        if (parent == -1)
            lastTopLevel = static_cast<std::int32_t>(tokens.size()) - 1;
        if (parent != -1)
            ++tokens[static_cast<std::size_t>(parent)].size;
    };

    for (std::int32_t i = 0; i < n; ++i) {
        const char16_t c = text[static_cast<std::size_t>(i)];
        if (inComment) {
            if (c == u'\r' || c == u'\n')
                inComment = false;
            continue;
        }
        switch (c) {
        case u'{':
        case u'[':
            make(c == u'{' ? objectType : arrayType, i, -1, toksuper);
            if (tokens.size() > kMaxTokens)
                return jsonInvalid;
            toksuper = static_cast<std::int32_t>(tokens.size()) - 1;
            open.push_back(toksuper);
            break;
        case u'}':
        case u']': {
            // The walk up from the last token stops at the innermost open container, which
            // is always the latest one opened (open containers all enclose the last token),
            // or else at the last token's top-level ancestor: both are kept at hand, so deep
            // nesting does not make every close walk the whole chain again.
            const std::int32_t wanted = c == u'}' ? objectType : arrayType;
            if (tokens.empty())
                return jsonInvalid;
            if (!open.empty()) {
                JsonToken& tok = tokens[static_cast<std::size_t>(open.back())];
                if (tok.type != wanted)
                    return jsonInvalid;
                tok.end = i + 1;
                toksuper = tok.parent;
                open.pop_back();
            } else if (tokens[static_cast<std::size_t>(lastTopLevel)].type != wanted || toksuper == -1) {
                return jsonInvalid;
            }
            break;
        }
        case u'"': {
            std::int32_t j = i;
            const StringScan scan = ScanString(text, i, j);
            if (scan == StringScan::invalid)
                return jsonInvalid;
            if (scan == StringScan::unterminated) // dropped, and it ends the text
                return open.empty() ? jsonComplete : jsonLeftOpen;
            make(stringType, i + 1, j, toksuper);
            if (tokens.size() > kMaxTokens)
                return jsonInvalid;
            i = j;
            break;
        }
        case u'\t':
        case u'\r':
        case u'\n':
        case u' ':
            break;
        case u':':
            toksuper = static_cast<std::int32_t>(tokens.size()) - 1;
            break;
        case u',':
            if (toksuper != -1) {
                const JsonToken& sup = tokens[static_cast<std::size_t>(toksuper)];
                if (sup.type != objectType && sup.type != arrayType)
                    toksuper = sup.parent;
            }
            break;
        case u'/':
            inComment = true;
            break;
        default: {
            std::int32_t j = i;
            if (!ScanPrimitive(text, i, j))
                return jsonInvalid;
            make(primitiveType, i, j, toksuper);
            if (tokens.size() > kMaxTokens)
                return jsonInvalid;
            i = j - 1;
            break;
        }
        }
    }
    return open.empty() ? jsonComplete : jsonLeftOpen;
}

} // namespace

namespace icons {

// Builds the tree from token 0 the way a recursive walk over the token sizes would, with
// an explicit stack: token sizes of malformed input can chain siblings into any depth.
class JsonTreeBuilder {
public:
    JsonTreeBuilder(CXmlDocument& doc, std::u16string_view text, const std::vector<JsonToken>& tokens)
        : m_doc(doc), m_text(text), m_tokens(tokens), m_count(static_cast<std::int32_t>(tokens.size()))
    {
    }

    void Build(CXmlNode* node)
    {
        if (Enter(0, node) >= 0 || m_stack.empty())
            return;
        std::int32_t returned = -1;
        while (!m_stack.empty()) {
            const std::size_t top = m_stack.size() - 1;
            std::int32_t r;
            {
                // Enter may grow the stack: f is not used after it.
                Frame& f = m_stack[top];
                if (returned >= 0) {
                    f.consumed += returned;
                    returned = -1;
                }
                const JsonToken& tok = m_tokens[static_cast<std::size_t>(f.token)];
                const std::int32_t next = f.token + 1 + f.consumed;
                if (f.step == stepMember) {
                    if (f.member >= tok.size || next >= m_count) {
                        returned = f.consumed + 1;
                        m_stack.pop_back();
                        continue;
                    }
                    ++f.member;
                    if (tok.type == arrayType) {
                        CXmlNode* child = m_doc.AddChild(f.node, ElementName(tok), nullptr, nullptr);
                        r = Enter(next, child);
                    } else if (next + 1 < m_count && m_tokens[static_cast<std::size_t>(next + 1)].type == arrayType) {
                        // An array value gets no node: its elements join the object's node.
                        f.consumed += 1;
                        r = Enter(next + 1, f.node);
                    } else {
                        CXmlNode* child = m_doc.AddChild(f.node, std::u16string_view(), nullptr, nullptr);
                        f.child = child;
                        f.step = stepValue;
                        r = Enter(next, child);
                    }
                } else { // the key is built; now the value, into the same child
                    f.step = stepMember;
                    r = Enter(next, f.child);
                }
            }
            if (r >= 0)
                m_stack[top].consumed += r;
        }
    }

private:
    enum Step { stepMember, stepValue };
    struct Frame {
        std::int32_t token;
        CXmlNode* node;
        std::int32_t member;
        std::int32_t consumed;
        Step step;
        CXmlNode* child;
    };

    std::u16string_view Chars(const JsonToken& tok) const
    {
        return m_text.substr(static_cast<std::size_t>(tok.start), static_cast<std::size_t>(tok.end - tok.start));
    }

    std::u16string_view ElementName(const JsonToken& array) const
    {
        if (array.parent != -1) {
            const JsonToken& p = m_tokens[static_cast<std::size_t>(array.parent)];
            if (p.type == stringType)
                return Chars(p);
        }
        return u"unknown";
    }

    // Builds a leaf at once and gives the tokens it consumed; a container is pushed (-1).
    std::int32_t Enter(std::int32_t index, CXmlNode* node)
    {
        if (index >= m_count)
            return 0;
        const JsonToken& tok = m_tokens[static_cast<std::size_t>(index)];
        switch (tok.type) {
        case primitiveType:
            if (tok.size == 0 && node)
                m_doc.StoreText(*node, node->text, Chars(tok));
            return 1;
        case stringType:
            if (node)
                m_doc.StoreText(*node, tok.size > 0 ? node->name : node->text, Chars(tok));
            return 1;
        case objectType:
        case arrayType:
            // Sizes count real tokens, so this never asks for more than the text holds.
            if (node && node->children.empty())
                node->children.reserve(static_cast<std::size_t>(tok.size));
            m_stack.push_back(Frame{index, node, 0, 0, stepMember, nullptr});
            return -1;
        default:
            return 0;
        }
    }

    CXmlDocument& m_doc;
    std::u16string_view m_text;
    const std::vector<JsonToken>& m_tokens;
    const std::int32_t m_count;
    std::vector<Frame> m_stack;
};

// The common case in one pass, with no token list: plain JSON (values where JSON has them,
// separated and closed as JSON separates and closes them, no comments, nothing after the
// first value) builds the tree straight from the text, the tree the token walk builds from
// it. Any other text gives false, with part of a tree built: the caller drops that and takes
// the token list, whose walk gives every other text its tree and result.
class JsonDirectBuilder {
public:
    JsonDirectBuilder(CXmlDocument& doc, std::u16string_view text)
        : m_doc(doc), m_text(text), m_size(static_cast<std::int32_t>(text.size()))
    {
    }

    bool Build(CXmlNode* root)
    {
        SkipSpace();
        if (m_at >= m_size || !StartValue(root))
            return false;
        while (!m_open.empty()) {
            SkipSpace();
            if (m_at >= m_size)
                return false;
            const char16_t c = m_text[static_cast<std::size_t>(m_at)];
            Open& top = m_open.back();
            if (c == (top.array ? u']' : u'}')) {
                ++m_at;
                m_open.pop_back();
                continue;
            }
            if (!top.first) {
                if (c != u',')
                    return false;
                ++m_at;
                SkipSpace();
            }
            top.first = false;
            if (top.array) {
                // Each element is a child named after the array's key ("unknown" without one).
                CXmlNode* child = NewChild(top.node, top.elementName);
                if (!StartValue(child))
                    return false;
                continue;
            }
            std::u16string_view key;
            if (!String(key))
                return false;
            SkipSpace();
            if (m_at >= m_size || m_text[static_cast<std::size_t>(m_at)] != u':')
                return false;
            ++m_at;
            SkipSpace();
            if (m_at < m_size && m_text[static_cast<std::size_t>(m_at)] == u'[') {
                // An array value gets no node: its elements join the object's node.
                CXmlNode* node = top.node;
                ++m_at;
                m_open.push_back(Open{node, true, true, key});
                continue;
            }
            CXmlNode* child = NewMember(top.node, key);
            if (!StartValue(child))
                return false;
        }
        SkipSpace();
        return m_at == m_size;
    }

private:
    static constexpr std::u16string_view kUnknown = u"unknown";

    struct Open {
        CXmlNode* node; // where members go, or the node whose children the elements become
        bool array;
        bool first; // nothing read inside yet
        std::u16string_view elementName;
    };

    // Most nodes of a map get one child: the room for the first is taken straight, which costs
    // less than push_back's general growth and gives the same capacity.
    static void RoomForFirstChild(CXmlNode* node)
    {
        if (node->children.capacity() == 0)
            node->children.reserve(1);
    }

    // A child of node, for an array's element.
    CXmlNode* NewChild(CXmlNode* node, std::u16string_view name)
    {
        RoomForFirstChild(node);
        return m_doc.AddChild(node, name, nullptr, nullptr);
    }

    // The child of an object's node for a member: named by its key as it stands.
    CXmlNode* NewMember(CXmlNode* node, std::u16string_view key)
    {
        RoomForFirstChild(node);
        CXmlNode* child = m_doc.NewChild(node);
        m_doc.StoreText(*child, child->name, key);
        return child;
    }

    void SkipSpace()
    {
        while (m_at < m_size) {
            const char16_t c = m_text[static_cast<std::size_t>(m_at)];
            if (c != u' ' && c != u'\n' && c != u'\r' && c != u'\t')
                return;
            ++m_at;
        }
    }

    // The string at m_at, without its quotes and with its escapes as they stand.
    bool String(std::u16string_view& chars)
    {
        std::int32_t end = m_at;
        if (m_at >= m_size || m_text[static_cast<std::size_t>(m_at)] != u'"' ||
            ScanString(m_text, m_at, end) != StringScan::closed)
            return false;
        chars = m_text.substr(static_cast<std::size_t>(m_at + 1), static_cast<std::size_t>(end - m_at - 1));
        m_at = end + 1;
        return true;
    }

    // The value at m_at for node: a string or primitive is its text, a container is opened
    // (the elements of an array that is no member's value are named "unknown").
    bool StartValue(CXmlNode* node)
    {
        if (m_at >= m_size)
            return false;
        const char16_t c = m_text[static_cast<std::size_t>(m_at)];
        switch (c) {
        case u'{':
        case u'[':
            ++m_at;
            m_open.push_back(Open{node, c == u'[', true, kUnknown});
            return true;
        case u'"': {
            std::u16string_view chars;
            if (!String(chars))
                return false;
            m_doc.StoreText(*node, node->text, chars);
            return true;
        }
        case u'}':
        case u']':
        case u':':
        case u',':
        case u'/':
        case u' ':
        case u'\t':
        case u'\r':
        case u'\n':
            return false;
        default: {
            std::int32_t end = m_at;
            if (!ScanPrimitive(m_text, m_at, end))
                return false;
            m_doc.StoreText(*node, node->text,
                            m_text.substr(static_cast<std::size_t>(m_at), static_cast<std::size_t>(end - m_at)));
            m_at = end;
            return true;
        }
        }
    }

    CXmlDocument& m_doc;
    std::u16string_view m_text;
    const std::int32_t m_size;
    std::int32_t m_at = 0;
    std::vector<Open> m_open;
};

} // namespace icons

int CXmlDocument::ParseJson(std::u16string_view text) { return ParseJsonText(text, false); }

int CXmlDocument::ParseJsonText(std::u16string_view text, bool kept)
{
    Reset();
    // kept: the names and texts are views of the text, which the caller gives to the arena.
    struct KeptText {
        bool& flag;
        ~KeptText() { flag = false; }
    } keptText{m_textKept = kept};
    text = text.substr(0, static_cast<std::size_t>(
                              icons::FindEither(text.data(), text.data() + text.size(), u'\0', u'\0') - text.data()));
    // Token positions are 32-bit, as in the token record; longer text cannot be indexed.
    if (text.size() > static_cast<std::size_t>(INT32_MAX - 1))
        return -2;

    // Every value takes at least one character, so a text this short cannot hold more values
    // than the token list allows, and the one pass needs no count. A longer one is left to the
    // token list, which refuses too many values before any tree is built.
    if (text.size() <= kMaxTokens) {
        root.name = u"JSON";
        if (icons::JsonDirectBuilder(*this, text).Build(&root))
            return 0;
        Reset();
    }

    std::vector<JsonToken> tokens;
    tokens.reserve(std::min(text.size() / 6, kMaxTokens) + 16); // about what icon maps need
    const int result = Tokenise(text, tokens);
    if (result != 0)
        return result;

    root.name = u"JSON";
    icons::JsonTreeBuilder(*this, text, tokens).Build(&root);
    return 0;
}

int CXmlDocument::LoadJsonFile(std::u16string_view path)
{
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
    if (!platform::ReadWholeFile(path, bytes, size))
        return -2;
    std::string_view view(bytes.get(), size);
    view = view.substr(0, view.find('\0'));
    // Not zeroed first: DecodeBytes writes every unit it gives, and UTF-8 never gives more
    // units than bytes. The tree's names and texts point into it, and it stays with the tree.
    std::unique_ptr<char[]> room(new char[view.size() * sizeof(char16_t)]);
    auto* text = reinterpret_cast<char16_t*>(room.get());
    platform::MakePresent(text, view.size() * sizeof(char16_t));
    const char16_t* end = icons::DecodeBytes(view, false, text);
    // The bytes are done with: the token list may take their room.
    bytes.reset();
    const int result = ParseJsonText(std::u16string_view(text, static_cast<std::size_t>(end - text)), true);
    if (m_arena)
        m_arena->Keep(std::move(room));
    return result;
}
