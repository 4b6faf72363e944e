// The XML reader (site structures, SVG fonts) and the entity codec on any text, and the
// file reader on the same bytes, which must build the tree that the text gives once it is
// cut at the first zero byte and stripped of line breaks and tabs.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "icons/xml_tree.h"

namespace {

// Walks the whole tree without recursion, checking the links Parse sets and the walk
// operations against the child lists.
void CheckTree(CXmlDocument& doc)
{
    FUZZ_CHECK(doc.root.parent == nullptr);
    std::vector<CXmlNode*> pending{&doc.root};
    while (!pending.empty()) {
        CXmlNode* node = pending.back();
        pending.pop_back();
        (void)node->GetText();
        for (const auto& [name, value] : node->attributes)
            FUZZ_CHECK(node->GetAttribute(name) == value);
        std::size_t walked = 0;
        for (CXmlNode* child = CXmlDocument::GetFirstChild(node); child; child = CXmlDocument::GetNextChild(node)) {
            FUZZ_CHECK(walked < node->children.size());
            FUZZ_CHECK(child == node->children[walked].get());
            FUZZ_CHECK(child->parent == node);
            ++walked;
            pending.push_back(child);
        }
        FUZZ_CHECK(walked == node->children.size());
    }
}

bool SameTree(const CXmlNode& a, const CXmlNode& b)
{
    std::vector<std::pair<const CXmlNode*, const CXmlNode*>> pending{{&a, &b}};
    while (!pending.empty()) {
        const auto [x, y] = pending.back();
        pending.pop_back();
        if (x->name != y->name || x->text != y->text || x->children.size() != y->children.size())
            return false;
        // y's values read by name first: a file's element answers those from the file's bytes.
        for (const auto& [name, value] : x->attributes)
            if (y->GetAttribute(name) != value)
                return false;
        if (x->attributes.size() != y->attributes.size())
            return false;
        for (std::size_t i = 0; i < x->children.size(); ++i)
            pending.push_back({x->children[i].get(), y->children[i].get()});
    }
    return true;
}

void CheckFileReader(const std::uint8_t* data, std::size_t size)
{
    const std::filesystem::path path = fuzz::ScratchDir() / "document.svg";
    fuzz::WriteFile(path, data, size);
    CXmlDocument fromFile;
    FUZZ_CHECK(fromFile.LoadFile(fuzz::ModuleFolder(path.parent_path()) + u"document.svg") == 1);

    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::u16string text =
        fuzz::Text(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.substr(0, bytes.find('\0')).size());
    text.erase(
        std::remove_if(text.begin(), text.end(), [](char16_t c) { return c == u'\n' || c == u'\r' || c == u'\t'; }),
        text.end());
    CXmlDocument fromText;
    fromText.Parse(text);
    FUZZ_CHECK(SameTree(fromText.root, fromFile.root));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::u16string text = fuzz::Text(data, size);

    CXmlDocument doc;
    FUZZ_CHECK(doc.Parse(text) == 1);
    CheckTree(doc);
    // A document is reused for the next site structure.
    FUZZ_CHECK(doc.Parse(text.substr(text.size() / 2)) == 1);
    CheckTree(doc);

    // A reference never decodes to more than it took.
    FUZZ_CHECK(DecodeEntities(text).size() <= text.size());
    for (bool quotes : {false, true})
        FUZZ_CHECK(DecodeEntities(EncodeEntities(text, quotes)) == text);

    CheckFileReader(data, size);
    return 0;
}
