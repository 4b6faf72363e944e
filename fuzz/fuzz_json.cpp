// The JSON reader of icon-map files on any text.
#include <cstdint>
#include <vector>

#include "fuzz_support.h"
#include "icons/xml_tree.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::u16string text = fuzz::Text(data, size);

    CXmlDocument doc;
    doc.Parse(u"<stale><x/></stale>");
    const int result = doc.ParseJson(text);
    FUZZ_CHECK(result == 0 || result == -2 || result == -3);
    if (result != 0) {
        // A failed parse leaves an empty tree, whatever the document held before.
        FUZZ_CHECK(doc.root.name.empty());
        FUZZ_CHECK(doc.root.children.empty());
        return 0;
    }
    // (A top-level key, as in "k": 1, names the root itself, so its name is not checked.)

    std::vector<CXmlNode*> pending{&doc.root};
    while (!pending.empty()) {
        CXmlNode* node = pending.back();
        pending.pop_back();
        FUZZ_CHECK(node->attributes.empty());
        (void)node->GetText();
        for (const auto& child : node->children)
            pending.push_back(child.get());
    }
    return 0;
}
