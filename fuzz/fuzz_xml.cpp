// The XML reader (site structures, SVG fonts) and the entity codec on any text.
#include <cstdint>
#include <vector>

#include "fuzz_support.h"
#include "icons/xml_document.h"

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

}  // namespace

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
    return 0;
}
