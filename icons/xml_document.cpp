// The forgiving XML reader: one pass over the text, tags and text taken as slices of it.
#include "icons/xml_tree.h"

#include <cstring>
#include <iterator>
#include <new>
#include <type_traits>

#include "icons/text_scan.h"
#include "icons/xml_arena.h"
#include "platform/file_search.h"
#include "platform/text.h"

namespace {

inline bool IsTrimSpace(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

inline char16_t UnitOf(char16_t c) { return c; }
inline char16_t UnitOf(char c) { return static_cast<unsigned char>(c); }

// [begin, end) without white space at its ends. Over a file's bytes this gives what trimming
// the decoded characters gives: white space bytes decode to white space or to nothing, and
// every other byte to a character that is not white space.
template <class Char> inline void Trim(const Char*& begin, const Char*& end)
{
    while (begin < end && IsTrimSpace(UnitOf(*begin)))
        ++begin;
    while (end > begin && IsTrimSpace(UnitOf(end[-1])))
        --end;
}

inline std::u16string_view TrimView(std::u16string_view s)
{
    std::size_t b = 0, e = s.size();
    while (b < e && IsTrimSpace(s[b]))
        ++b;
    while (e > b && IsTrimSpace(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

// Units a decoder may write past the end of a piece: room for them is kept after every piece.
constexpr std::size_t kDecodeSlack = 16;

enum class TagKind { skip, open, close, selfClosing };

// Classifies one tag buffer (always ending with '>') and gives its tag string. A plain tag,
// "<" ... ">" with no other "<", is answered with a slice of the buffer; anything else goes
// through the character rule, which scratch holds the result of.
TagKind ClassifyTag(std::u16string_view tag, bool plain, std::u16string& scratch, std::u16string_view& tagString)
{
    if (tag.empty())
        return TagKind::skip;
    const std::size_t n = tag.size();
    if (plain) {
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
                --end; // the '/' itself, unless it was the dropped one after '<'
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

} // namespace

namespace {

// Splits attribute text into name="value" pairs; only double quotes delimit values and
// values keep their entity references. Gives each pair to entry(nameBegin, nameEnd,
// valueBegin, valueEnd), names trimmed, in the order of the text.
template <class Char, class Entry> void SplitAttributes(const Char* begin, const Char* end, Entry entry)
{
    const Char* p = begin;
    while (p < end) {
        const Char* eq = icons::FindUnit(p, end, Char('='));
        if (eq == end)
            return;
        const Char* nameBegin = p;
        const Char* nameEnd = eq;
        Trim(nameBegin, nameEnd);
        // Without an opening quote the value is empty, and without a closing one it runs to
        // the end.
        const Char* open = eq + 1 < end && eq[1] == Char('"') ? eq + 1 : icons::FindUnit(eq, end, Char('"'));
        const Char* valueBegin = open == end ? end : open + 1;
        const Char* close = icons::FindUnit(valueBegin, end, Char('"'));
        entry(nameBegin, nameEnd, valueBegin, close);
        if (close == end)
            return;
        p = close + 1;
    }
}

} // namespace

// Each name and value is written once, straight into the attribute block.
template <class Char, class Put>
void CXmlDocument::ParseAttributes(const Char* begin, const Char* end, CXmlAttributes& attributes, CXmlArena* arena,
                                   Put put)
{
    // Each entry takes two units more than its text ('=' and two quotes against a five-unit
    // header), so this holds the attributes of most tags.
    attributes.Reserve(static_cast<std::size_t>(end - begin) + 16 + kDecodeSlack, arena);
    SplitAttributes(
        begin, end, [&](const Char* nameBegin, const Char* nameEnd, const Char* valueBegin, const Char* close) {
            char16_t* to = attributes.Room(static_cast<std::size_t>((nameEnd - nameBegin) + (close - valueBegin)));
            char16_t* nameStop = put(to, nameBegin, nameEnd);
            char16_t* valueStop = put(nameStop, valueBegin, close);
            attributes.Commit(static_cast<std::size_t>(nameStop - to), static_cast<std::size_t>(valueStop - nameStop));
        });
}

namespace {

char16_t* CopyUnits(char16_t* to, const char16_t* begin, const char16_t* end)
{
    if (begin != end)
        std::memcpy(to, begin, static_cast<std::size_t>(end - begin) * sizeof(char16_t));
    return to + (end - begin);
}

#if defined(__SSE2__)
// Widens the n < 16 (or = 16) bytes at begin in one step when they are all plain (sixteen bytes
// readable from begin), writing up to kDecodeSlack units past the end; null when they are not.
inline char16_t* WidenShort(char16_t* to, const char* begin, std::size_t n)
{
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(begin));
    // Compared as signed bytes, every byte of 0x80 and above and every control byte up to
    // '\r' (line breaks and tabs among them) is below 0x0E: those need the full decoder.
    const unsigned special = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmplt_epi8(v, _mm_set1_epi8('\x0E'))));
    if ((special & ((1u << n) - 1)) != 0)
        return nullptr;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_unpacklo_epi8(v, _mm_setzero_si128()));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 8), _mm_unpackhi_epi8(v, _mm_setzero_si128()));
    return to + n;
}
#endif

// A file's bytes decode as the whole file would: every piece begins and ends beside an ASCII
// byte, and no multi-byte character spans one. Most pieces of a tag (names, short values) are
// a few plain bytes: with sixteen bytes readable from begin (up to limit), such a piece is
// widened in one step, which writes up to kDecodeSlack units past its end. A longer piece is
// decoded in whole sixteens and its last few bytes in that one step, instead of one by one,
// when the split falls beside an ASCII byte (a run of other bytes decodes the same on its own).
inline char16_t* DecodeUnits(char16_t* to, const char* begin, const char* end, const char* limit)
{
    const std::size_t n = static_cast<std::size_t>(end - begin);
#if defined(__SSE2__)
    if (n <= 16) {
        if (limit - begin >= 16)
            if (char16_t* done = WidenShort(to, begin, n))
                return done;
    } else if (n % 16 != 0 && limit - (end - n % 16) >= 16) {
        const char* split = end - n % 16;
        if (static_cast<unsigned char>(split[-1]) < 0x80 || static_cast<unsigned char>(split[0]) < 0x80) {
            char16_t* o =
                icons::DecodeBytes(std::string_view(begin, static_cast<std::size_t>(split - begin)), true, to);
            if (char16_t* done = WidenShort(o, split, n % 16))
                return done;
            return icons::DecodeBytes(std::string_view(split, static_cast<std::size_t>(end - split)), true, o);
        }
    }
#else
    (void)limit;
#endif
    return icons::DecodeBytes(std::string_view(begin, n), true, to);
}

} // namespace

void CXmlDocument::ParseAttributes(std::u16string_view text, CXmlAttributes& attributes, CXmlArena* arena)
{
    ParseAttributes(text.data(), text.data() + text.size(), attributes, arena,
                    [](char16_t* to, const char16_t* begin, const char16_t* end) { return CopyUnits(to, begin, end); });
}

// What a file's element keeps of its attribute text until it is asked for: the bytes, and
// the end of the file's bytes, up to which the decoder may read ahead.
struct CXmlAttributes::Raw {
    const char* begin;
    const char* end;
    const char* limit;
};

// No entry read from a file is beyond what a length field holds, which the reads from the
// bytes below rely on.
static_assert(platform::kMaxReadFileSize <= 0xFFFFFFFFu, "attribute lengths of a file");

void CXmlAttributes::Decode() const
{
    const Raw raw = RawText();
    m_block = nullptr; // room of the arena, which the node keeps
    // The block comes from the heap: the document may be gone, or be reading another file.
    CXmlDocument::ParseAttributes(
        raw.begin, raw.end, const_cast<CXmlAttributes&>(*this), nullptr,
        [&raw](char16_t* to, const char* from, const char* till) { return DecodeUnits(to, from, till, raw.limit); });
}

void CXmlDocument::KeepRawAttributes(CXmlAttributes& attributes, const char* begin, const char* end, const char* limit,
                                     CXmlArena& arena)
{
    // No reference of its own: the node holds one for all its parts.
    auto* raw = new (arena.Allocate(sizeof(CXmlAttributes::Raw), false)) CXmlAttributes::Raw{begin, end, limit};
    attributes.m_block =
        reinterpret_cast<CXmlAttributes::Block*>(reinterpret_cast<std::uintptr_t>(raw) | CXmlAttributes::kRawTag);
}

std::u16string CXmlAttributes::Value(std::u16string_view name) const
{
    if (!IsRaw())
        return std::u16string(Get(name));
    // The names are decoded one by one and compared; the value of the last one that matches
    // is decoded alone, as the whole set would store it.
    const Raw& raw = RawText();
    // Room for the decoded name or value: most fit the one on the stack.
    char16_t local[64];
    std::u16string buffer;
    const auto room = [&](const char* begin, const char* end) {
        const std::size_t units = static_cast<std::size_t>(end - begin) + kDecodeSlack;
        if (units <= std::size(local))
            return local;
        if (buffer.size() < units)
            buffer.resize(units);
        return &buffer[0];
    };
    const char* valueBegin = nullptr;
    const char* valueEnd = nullptr;
    SplitAttributes(raw.begin, raw.end,
                    [&](const char* nameBegin, const char* nameEnd, const char* from, const char* till) {
                        if (static_cast<std::size_t>(nameEnd - nameBegin) < name.size()) // no byte gives two units
                            return;
                        char16_t* to = room(nameBegin, nameEnd);
                        const char16_t* stop = DecodeUnits(to, nameBegin, nameEnd, raw.limit);
                        if (std::u16string_view(to, static_cast<std::size_t>(stop - to)) == name) {
                            valueBegin = from;
                            valueEnd = till;
                        }
                    });
    if (!valueBegin)
        return std::u16string();
    const std::size_t units = static_cast<std::size_t>(valueEnd - valueBegin) + kDecodeSlack;
    if (units <= std::size(local))
        return std::u16string(local,
                              static_cast<std::size_t>(DecodeUnits(local, valueBegin, valueEnd, raw.limit) - local));
    std::u16string value(units, u'\0'); // decoded straight into the string it is returned in
    value.resize(static_cast<std::size_t>(DecodeUnits(&value[0], valueBegin, valueEnd, raw.limit) - value.data()));
    return value;
}

void CXmlString::Own(std::u16string_view chars)
{
    if (chars.empty()) {
        m_data = kEmpty;
        m_size = 0;
        return;
    }
    auto* room = new char16_t[chars.size()];
    std::memcpy(room, chars.data(), chars.size() * sizeof(char16_t));
    m_data = room;
    m_size = chars.size();
    m_owned = true;
}

void CXmlString::assign(std::u16string_view chars)
{
    // chars may lie in this string's own room: that goes only after the copy.
    CXmlString copy(chars);
    Free();
    Take(copy);
}

void CXmlString::append(std::u16string_view chars)
{
    if (chars.empty())
        return;
    std::u16string joined;
    joined.reserve(m_size + chars.size());
    joined.append(View()).append(chars);
    assign(joined);
}

void CXmlString::Take(CXmlString& other)
{
    if (!other.m_owned) {
        // Characters in an arena stay with the node that keeps it alive: this one gets a copy.
        Own(other.View());
    } else {
        m_data = other.m_data;
        m_size = other.m_size;
        m_owned = true;
        other.m_owned = false;
    }
    other.m_data = kEmpty;
    other.m_size = 0;
}

void CXmlString::AssignIn(CXmlArena& arena, std::u16string_view chars)
{
    Free();
    if (chars.empty()) {
        m_data = kEmpty;
        m_size = 0;
        return;
    }
    // No reference of its own: the node holds one for all its parts.
    auto* room = static_cast<char16_t*>(arena.Allocate(chars.size() * sizeof(char16_t), false));
    std::memcpy(room, chars.data(), chars.size() * sizeof(char16_t));
    m_data = room;
    m_size = chars.size();
}

CXmlAttributes::CXmlAttributes(const CXmlAttributes& other) { *this = other; }

CXmlAttributes& CXmlAttributes::operator=(const CXmlAttributes& other)
{
    if (this == &other)
        return *this;
    other.Ready();
    clear();
    if (other.m_block) {
        Reserve(other.m_block->used);
        if (other.m_block->used > 0)
            std::memcpy(m_block->Data(), other.m_block->Data(), other.m_block->used * sizeof(char16_t));
        m_block->used = other.m_block->used;
        m_block->count = other.m_block->count;
        m_block->entries = other.m_block->entries;
        if (other.m_block->index)
            BuildIndex();
    }
    return *this;
}

CXmlAttributes::CXmlAttributes(CXmlAttributes&& other) { *this = std::move(other); }

CXmlAttributes& CXmlAttributes::operator=(CXmlAttributes&& other)
{
    if (this == &other)
        return *this;
    other.Ready();
    if (other.m_block && other.m_block->inArena) {
        *this = other;
    } else {
        clear();
        m_block = other.m_block;
        other.m_block = nullptr;
    }
    other.clear();
    return *this;
}

void CXmlAttributes::Free()
{
    if (IsRaw()) { // room of the arena, which the node keeps
        m_block = nullptr;
        return;
    }
    delete m_block->index;
    if (!m_block->inArena)
        ::operator delete(m_block);
    m_block = nullptr;
}

void CXmlAttributes::Reserve(std::size_t units, CXmlArena* arena)
{
    if (m_block && m_block->capacity >= units)
        return;
    std::size_t capacity = m_block ? m_block->capacity * 2 : 0;
    if (capacity < units)
        capacity = units;
    const std::size_t bytes = sizeof(Block) + capacity * sizeof(char16_t);
    const bool inArena = arena && !m_block;
    auto* grown = static_cast<Block*>(inArena ? arena->Allocate(bytes, false) : ::operator new(bytes));
    if (m_block) {
        *grown = *m_block;
        if (m_block->used > 0)
            std::memcpy(grown->Data(), m_block->Data(), m_block->used * sizeof(char16_t));
        if (!m_block->inArena)
            ::operator delete(m_block);
    } else {
        *grown = Block{0, 0, 0, 0, nullptr, false};
    }
    grown->capacity = capacity;
    grown->inArena = inArena;
    m_block = grown;
}

namespace {

std::size_t ReadLength(const char16_t* p) { return (std::size_t(p[0]) << 16) | p[1]; }

} // namespace

std::size_t CXmlAttributes::NextEntry(std::size_t offset) const
{
    const char16_t* p = Data() + offset;
    return offset + kHeader + ReadLength(p + 1) + ReadLength(p + 3);
}

std::size_t CXmlAttributes::NextLive(std::size_t offset) const
{
    const std::size_t used = Used();
    while (offset < used && Data()[offset] == 0)
        offset = NextEntry(offset);
    return offset;
}

CXmlAttributes::value_type CXmlAttributes::EntryAt(std::size_t offset) const
{
    const char16_t* p = Data() + offset;
    const std::size_t nameSize = ReadLength(p + 1);
    return {std::u16string_view(p + kHeader, nameSize), std::u16string_view(p + kHeader + nameSize, ReadLength(p + 3))};
}

std::size_t CXmlAttributes::OffsetOf(std::u16string_view name) const
{
    const std::size_t used = Used();
    if (m_block && m_block->index) {
        const auto it = m_block->index->find(std::u16string(name));
        return it == m_block->index->end() ? used : it->second;
    }
    // Names of one element mostly differ in length, so most entries are passed over on that.
    const char16_t* data = Data();
    for (std::size_t offset = 0; offset < used;) {
        const char16_t* p = data + offset;
        const std::size_t nameSize = ReadLength(p + 1);
        if (p[0] != 0 && nameSize == name.size() && std::u16string_view(p + kHeader, nameSize) == name)
            return offset;
        offset += kHeader + nameSize + ReadLength(p + 3);
    }
    return used;
}

std::u16string_view CXmlAttributes::Get(std::u16string_view name) const
{
    Ready();
    const std::size_t offset = OffsetOf(name);
    return offset == Used() ? std::u16string_view() : EntryAt(offset).second;
}

void CXmlAttributes::Set(std::u16string_view name, std::u16string_view value)
{
    if (name.size() > 0xFFFFFFFFu || value.size() > 0xFFFFFFFFu)
        return; // beyond what a length field holds; no text of the module comes near
    Ready();
    char16_t* to = Room(name.size() + value.size());
    if (!name.empty())
        std::memcpy(to, name.data(), name.size() * sizeof(char16_t));
    if (!value.empty())
        std::memcpy(to + name.size(), value.data(), value.size() * sizeof(char16_t));
    Commit(name.size(), value.size());
}

inline char16_t* CXmlAttributes::Room(std::size_t maxUnits)
{
    static_assert(kRoomSlack >= kDecodeSlack, "room for the decoder's last step");
    const std::size_t needed = Used() + kHeader + maxUnits + kRoomSlack;
    if (!m_block || m_block->capacity < needed)
        Reserve(needed);
    return m_block->Data() + m_block->used + kHeader;
}

void CXmlAttributes::Index(std::size_t offset)
{
    if (m_block->index)
        (*m_block->index)[std::u16string(EntryAt(offset).first)] = offset;
    else
        BuildIndex();
}

void CXmlAttributes::BuildIndex()
{
    delete m_block->index;
    m_block->index = nullptr;
    auto index = std::make_unique<std::unordered_map<std::u16string, std::size_t>>();
    for (std::size_t offset = NextLive(0); offset < Used(); offset = NextLive(NextEntry(offset)))
        index->emplace(std::u16string(EntryAt(offset).first), offset);
    m_block->index = index.release();
}

namespace {

// Every node (and every child list) begins with the arena it was cut from, or none for one
// from the heap; the header keeps it aligned for its members.
constexpr std::size_t kNodeHeader = sizeof(CXmlArena*);
static_assert(kNodeHeader % alignof(CXmlNode) == 0 && kNodeHeader % alignof(std::unique_ptr<CXmlNode>) == 0,
              "node header");

CXmlArena*& ArenaOf(void* node) { return *reinterpret_cast<CXmlArena**>(static_cast<char*>(node) - kNodeHeader); }

// The arena references of destroyed nodes, given back in one step per run of nodes from the
// same arena rather than one shared count change per node.
class ArenaReleases {
public:
    ArenaReleases() = default;
    ArenaReleases(const ArenaReleases&) = delete;
    ArenaReleases& operator=(const ArenaReleases&) = delete;
    ~ArenaReleases() { Flush(); }

    void Destroy(std::unique_ptr<CXmlNode>& owner)
    {
        CXmlNode* node = owner.release();
        CXmlArena* arena = ArenaOf(node);
        if (!arena) {
            delete node;
            return;
        }
        node->CXmlNode::~CXmlNode(); // only the document makes arena nodes, all of them plain CXmlNode
        if (arena != m_arena) {
            Flush();
            m_arena = arena;
        }
        ++m_count;
    }

private:
    void Flush()
    {
        if (m_count > 0)
            m_arena->Release(m_count);
        m_count = 0;
    }

    CXmlArena* m_arena = nullptr;
    std::size_t m_count = 0;
};

// Takes the trees of a child list apart with a list of its own instead of recursing through
// the destructors, so a deep tree cannot exhaust the stack; only nodes with children of their
// own wait in the list.
void ReleaseTrees(CXmlNode::ChildList& children)
{
    ArenaReleases releases;
    std::vector<std::unique_ptr<CXmlNode>> pending;
    const auto release = [&pending, &releases](CXmlNode::ChildList& list) {
        for (auto& child : list) {
            if (!child)
                continue;
            if (child->children.empty())
                releases.Destroy(child);
            else
                pending.push_back(std::move(child));
        }
    };
    release(children);
    while (!pending.empty()) {
        std::unique_ptr<CXmlNode> node = std::move(pending.back());
        pending.pop_back();
        release(node->children);
        node->children.clear(); // only empty places left: its destructor has no list to walk
        releases.Destroy(node);
    }
    children.clear();
}

} // namespace

CXmlNode::~CXmlNode()
{
    if (!children.empty())
        ReleaseTrees(children);
}

void* XmlChildListRoom(CXmlArena* arena, std::size_t bytes)
{
    if (arena && arena->Retired())
        arena = nullptr;
    char* raw = static_cast<char*>(arena ? arena->Allocate(kNodeHeader + bytes) : ::operator new(kNodeHeader + bytes));
    ArenaOf(raw + kNodeHeader) = arena;
    return raw + kNodeHeader;
}

void FreeXmlChildListRoom(void* room) noexcept
{
    if (CXmlArena* arena = ArenaOf(room))
        arena->Release();
    else
        ::operator delete(static_cast<char*>(room) - kNodeHeader);
}

void* CXmlNode::operator new(std::size_t size)
{
    char* raw = static_cast<char*>(::operator new(kNodeHeader + size));
    ArenaOf(raw + kNodeHeader) = nullptr;
    return raw + kNodeHeader;
}

void* CXmlNode::operator new(std::size_t size, CXmlArena& arena)
{
    char* raw = static_cast<char*>(arena.Allocate(kNodeHeader + size));
    ArenaOf(raw + kNodeHeader) = &arena;
    return raw + kNodeHeader;
}

void CXmlNode::operator delete(void* node)
{
    if (!node)
        return;
    if (CXmlArena* arena = ArenaOf(node))
        arena->Release();
    else
        ::operator delete(static_cast<char*>(node) - kNodeHeader);
}

void CXmlNode::operator delete(void* node, CXmlArena&) { operator delete(node); }

std::u16string CXmlNode::GetAttribute(std::u16string_view attributeName) const
{
    return attributes.Value(attributeName);
}

std::u16string CXmlNode::GetText() const { return DecodeEntities(text); }

void CXmlNode::DeleteChildren()
{
    ReleaseTrees(children);
    childCursor = npos;
}

CXmlDocument::CXmlDocument() : root(*::new(static_cast<void*>(m_rootRoom)) CXmlNode()), current(&root)
{
    static_assert(sizeof(CXmlNode) <= kRootRoom && alignof(CXmlNode) <= alignof(std::max_align_t),
                  "the document's room for its root");
}

CXmlDocument::~CXmlDocument()
{
    root.DeleteChildren();
    if (m_arena)
        m_arena->Retire();
    root.~CXmlNode();
}

CXmlArena& CXmlDocument::Arena()
{
    if (!m_arena)
        m_arena = CXmlArena::Create();
    return *m_arena;
}

CXmlNode* CXmlDocument::NewChild(CXmlNode* parent)
{
    CXmlArena& arena = Arena();
    parent->children.push_back(std::unique_ptr<CXmlNode>(new (arena) CXmlNode(&arena)));
    return parent->children.back().get();
}

void CXmlDocument::Reset()
{
    root.DeleteChildren();
    // The nodes of the earlier tree that are still alive elsewhere keep its arena.
    if (m_arena) {
        m_arena->Retire();
        m_arena = nullptr;
    }
    root.name.clear();
    root.text.clear();
    // A reused document keeps nothing of the previous one.
    root.attributes.clear();
    root.parent = nullptr;
    root.childCursor = CXmlNode::npos;
    current = &root;
}

namespace {

// Where the reader takes its characters from. Text handed to Parse is used as it stands.
class TextSource {
public:
    explicit TextSource(std::u16string_view text) : m_text(text) {}
    std::size_t size() const { return m_text.size(); }
    // The next '<' or '>' at or after i; size() when there is none.
    std::size_t FindTagMark(std::size_t i) const
    {
        return static_cast<std::size_t>(
            icons::FindEither(m_text.data() + i, m_text.data() + m_text.size(), u'<', u'>') - m_text.data());
    }
    bool IsOpen(std::size_t i) const { return m_text[i] == u'<'; }
    std::u16string_view Slice(std::size_t begin, std::size_t end, std::vector<char16_t>&) const
    {
        return m_text.substr(begin, end - begin);
    }
    // The slice without white space at its ends.
    std::u16string_view TrimmedSlice(std::size_t begin, std::size_t end, std::vector<char16_t>& buffer) const
    {
        return TrimView(Slice(begin, end, buffer));
    }

    using Unit = char16_t;
    const char16_t* Units() const { return m_text.data(); }
    static char16_t* Put(char16_t* to, const char16_t* begin, const char16_t* end) { return CopyUnits(to, begin, end); }
    // Classifies the plain tag from the '<' at open to the '>' at close and gives where its
    // tag string lies.
    TagKind ClassifyPlain(std::size_t open, std::size_t close, std::size_t& begin, std::size_t& end) const
    {
        std::u16string scratch; // not used: the tag is plain
        std::u16string_view tagString;
        const TagKind kind = ClassifyTag(m_text.substr(open, close + 1 - open), true, scratch, tagString);
        if (kind == TagKind::skip)
            return kind;
        begin = static_cast<std::size_t>(tagString.data() - m_text.data());
        end = begin + tagString.size();
        return kind;
    }

private:
    std::u16string_view m_text;
};

// A file's bytes (up to the first zero byte) are scanned as they are, and each tag or text is
// decoded, line breaks and tabs deleted, only when it is reached, into a buffer that stays
// small. This gives the same characters as decoding the whole file first: every slice begins
// and ends beside a '<' or '>', and no multi-byte character spans an ASCII byte.
class FileSource {
public:
    explicit FileSource(std::string_view bytes) : m_bytes(bytes) {}
    std::size_t size() const { return m_bytes.size(); }
    std::size_t FindTagMark(std::size_t i) const
    {
        return static_cast<std::size_t>(
            icons::FindEither(m_bytes.data() + i, m_bytes.data() + m_bytes.size(), '<', '>') - m_bytes.data());
    }
    bool IsOpen(std::size_t i) const { return m_bytes[i] == '<'; }
    // The buffer only grows, to the longest slice: it is written, never cleared.
    std::u16string_view Slice(std::size_t begin, std::size_t end, std::vector<char16_t>& buffer) const
    {
        if (buffer.size() < end - begin + kDecodeSlack)
            buffer.resize(end - begin + kDecodeSlack);
        const char16_t* last = Put(buffer.data(), m_bytes.data() + begin, m_bytes.data() + end);
        return std::u16string_view(buffer.data(), static_cast<std::size_t>(last - buffer.data()));
    }
    // The slice without white space at its ends. White space bytes decode to white space or
    // to nothing, so those at the ends are passed over before decoding: the text between two
    // tags is mostly only white space, which then needs no decoding at all.
    std::u16string_view TrimmedSlice(std::size_t begin, std::size_t end, std::vector<char16_t>& buffer) const
    {
        while (begin < end && IsTrimSpace(static_cast<unsigned char>(m_bytes[begin])))
            ++begin;
        while (end > begin && IsTrimSpace(static_cast<unsigned char>(m_bytes[end - 1])))
            --end;
        return begin == end ? std::u16string_view() : TrimView(Slice(begin, end, buffer));
    }

    using Unit = char;
    const char* Units() const { return m_bytes.data(); }

    // Writes up to kDecodeSlack units past the end of the piece.
    char16_t* Put(char16_t* to, const char* begin, const char* end) const
    {
        return DecodeUnits(to, begin, end, m_bytes.data() + m_bytes.size());
    }
    // Classifies the plain tag from the '<' at open to the '>' at close as ClassifyTag
    // classifies its decoded characters, without decoding it, and gives the bytes of its tag
    // string. Only the bytes that decode to nothing (line breaks and tabs) are passed over to
    // find the characters beside the '<' and the '>'.
    TagKind ClassifyPlain(std::size_t open, std::size_t close, std::size_t& begin, std::size_t& end) const
    {
        const char* s = m_bytes.data();
        std::size_t first = open + 1;
        while (first < close && IsDropped(s[first]))
            ++first;
        if (s[first] == '!' || s[first] == '?')
            return TagKind::skip;
        TagKind kind = TagKind::open;
        begin = open + 1;
        if (s[first] == '/') {
            kind = TagKind::close;
            begin = first + 1;
        }
        end = close;
        std::size_t last = close - 1;
        while (last > open && IsDropped(s[last]))
            --last;
        if (s[last] == '/') { // never the '<' itself
            kind = TagKind::selfClosing;
            end = last < begin ? begin : last; // "</>": the same '/' after '<' and before '>'
        }
        return kind;
    }

private:
    static bool IsDropped(char c) { return c == '\n' || c == '\r' || c == '\t'; }

    std::string_view m_bytes;
};

} // namespace

template <class Source> void CXmlDocument::ParseFrom(const Source& source)
{
    Reset();
    const std::size_t size = source.size();

    bool insideTag = false;
    std::size_t tagStart = 0;  // the '<' that opened the tag buffer
    std::size_t textStart = 0; // where the text buffer's current slice begins
    std::u16string strayText;  // text before a '>' outside any tag (rare)
    bool hasStrayText = false;
    std::u16string scratch;
    std::vector<char16_t> textBuffer, tagBuffer; // decoded slices of a file
    std::size_t depth = 0;                       // of current below root
    std::size_t skipped = 0;                     // open elements left out below the depth bound
    bool plainTag = false;                       // the tag buffer holds no '<' but its first

    for (std::size_t i = 0;; ++i) {
        i = source.FindTagMark(i);
        if (i >= size)
            break;
        if (source.IsOpen(i)) {
            if (skipped == 0) {
                if (insideTag) {
                    current->text.clear();
                } else if (hasStrayText) {
                    strayText.append(source.Slice(textStart, i, textBuffer));
                    Store(*current, current->text, TrimView(strayText));
                } else {
                    Store(*current, current->text, source.TrimmedSlice(textStart, i, textBuffer));
                }
            }
            hasStrayText = false;
            strayText.clear();
            plainTag = !insideTag;
            if (!insideTag)
                tagStart = i;
            insideTag = true;
            continue;
        }

        // '>': the tag buffer runs from its '<' (or is this '>' alone outside a tag). A plain
        // tag is read where it stands; any other goes through the character rule.
        std::u16string_view tagString;
        std::size_t plainBegin = 0, plainEnd = 0; // of a plain tag's tag string in the source
        const bool plain = insideTag && plainTag;
        TagKind kind;
        if (plain) {
            kind = source.ClassifyPlain(tagStart, i, plainBegin, plainEnd);
        } else {
            const std::u16string_view tag =
                insideTag ? source.Slice(tagStart, i + 1, tagBuffer) : std::u16string_view(u">", 1);
            kind = ClassifyTag(tag, false, scratch, tagString);
        }
        if (!insideTag) {
            strayText.append(source.Slice(textStart, i, textBuffer));
            hasStrayText = true;
        }
        textStart = i + 1;
        insideTag = false;
        plainTag = false;
        if (kind == TagKind::skip)
            continue;
        if (kind == TagKind::open || kind == TagKind::selfClosing) {
            if (skipped > 0 || (depth >= kMaxDepth && !root.name.empty())) {
                if (kind == TagKind::open)
                    ++skipped;
                continue;
            }
            CXmlNode* element;
            if (root.name.empty()) {
                element = &root;
            } else {
                element = NewChild(current);
                element->parent = current;
                current = element;
                ++depth;
            }
            CXmlArena* arena = element == &root ? nullptr : m_arena;
            // The name runs to the first space; the attributes follow it. The element's name
            // is still empty: a new node, or the root before its name.
            if (plain) {
                using Unit = typename Source::Unit;
                const Unit* units = source.Units();
                const Unit* end = units + plainEnd;
                const Unit* space = icons::FindUnit(units + plainBegin, end, Unit(' '));
                Store(*element, element->name,
                      source.Slice(plainBegin, static_cast<std::size_t>(space - units), tagBuffer));
                if (space != end) {
                    const Unit* begin = space + 1;
                    Trim(begin, end);
                    // An element of a file's tree keeps its attribute text as the file's
                    // bytes (which the arena keeps with the tree) until it is asked for.
                    bool kept = false;
                    if constexpr (std::is_same<Unit, char>::value) {
                        if (arena) {
                            KeepRawAttributes(element->attributes, begin, end, units + size, *arena);
                            kept = true;
                        }
                    }
                    if (!kept)
                        ParseAttributes(begin, end, element->attributes, arena,
                                        [&source](char16_t* to, const Unit* from, const Unit* till) {
                                            return source.Put(to, from, till);
                                        });
                }
            } else {
                const std::size_t space = tagString.find(u' ');
                Store(*element, element->name, tagString.substr(0, space));
                if (space != std::u16string_view::npos)
                    ParseAttributes(TrimView(tagString.substr(space + 1)), element->attributes, arena);
            }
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
}

int CXmlDocument::Parse(std::u16string_view markup)
{
    ParseFrom(TextSource(markup));
    return 1;
}

int CXmlDocument::LoadFile(std::u16string_view path)
{
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
    if (!platform::ReadWholeFile(path, bytes, size))
        return 0;
    std::string_view text(bytes.get(), size);
    text = text.substr(0, text.find('\0'));
    ParseFrom(FileSource(text));
    // The elements' attributes point into the bytes.
    if (m_arena)
        m_arena->Keep(std::move(bytes));
    return 1;
}

CXmlNode* CXmlDocument::AddChild(CXmlNode* parent, std::u16string_view name, const std::u16string* text,
                                 const std::u16string* attributeText)
{
    if (!parent)
        parent = &root;
    CXmlNode* node = NewChild(parent);
    const std::u16string_view trimmed = TrimView(name);
    if (!trimmed.empty()) // a new node's name is empty already; the JSON reader names it later
        Store(*node, node->name, trimmed);
    if (text)
        Store(*node, node->text, EncodeEntities(*text, false));
    if (attributeText)
        ParseAttributes(*attributeText, node->attributes, m_arena);
    return node;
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

std::u16string_view CXmlElement::Name() const noexcept { return m_node ? m_node->name.View() : std::u16string_view(); }

std::u16string_view CXmlElement::Text() const noexcept { return m_node ? m_node->text.View() : std::u16string_view(); }

std::u16string CXmlElement::GetText() const { return m_node ? m_node->GetText() : std::u16string(); }

std::u16string CXmlElement::GetAttribute(std::u16string_view attributeName) const
{
    return m_node ? m_node->GetAttribute(attributeName) : std::u16string();
}

CXmlElement CXmlElement::Parent() const noexcept { return CXmlElement(m_node ? m_node->parent : nullptr); }

std::size_t CXmlElement::ChildCount() const noexcept { return m_node ? m_node->children.size() : 0; }

CXmlElement CXmlElement::Child(std::size_t index) const noexcept { return CXmlElement(m_node->children[index].get()); }

CXmlElement CXmlElement::FirstChildNamed(std::u16string_view name) const noexcept
{
    if (m_node)
        for (const auto& child : m_node->children)
            if (child->name == name)
                return CXmlElement(child.get());
    return CXmlElement();
}
