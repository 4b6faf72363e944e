// The host's site-structure text, parsed as the extension object keeps it, and the item
// editor's searches in it: the current page, pages by name and their bookmarks.
#include <cstdint>
#include <string>
#include <vector>

#include "core/quarnel_extension.h"
#include "editor/site_structure_search.h"
#include "fuzz_support.h"
#include "icons/xml_tree.h"

namespace {

// Names worth looking up: those of the first elements, and the page name a link would give.
std::vector<std::u16string> NamesToFind(CXmlNode& root)
{
    std::vector<std::u16string> names{u"index", u""};
    std::vector<CXmlNode*> pending{&root};
    while (!pending.empty() && names.size() < 8) {
        CXmlNode* node = pending.back();
        pending.pop_back();
        const std::u16string name = node->GetAttribute(u"name");
        if (!name.empty())
            names.push_back(platform::ToUpper(name));
        const std::u16string url = node->GetAttribute(u"url");
        if (url.find(u"./") != std::u16string::npos) {
            std::u16string fromUrl = url.substr(url.rfind(u'/') + 1);
            const auto dot = fromUrl.rfind(u'.');
            if (dot != std::u16string::npos)
                fromUrl.resize(dot);
            names.push_back(fromUrl);
        }
        for (const auto& child : node->children)
            pending.push_back(child.get());
    }
    return names;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CQuarnelExtension ext;
    ext.SetSiteStructure(u"<site><page name=\"stale\" current_page=\"true\"/></site>");
    ext.SetSiteStructure(fuzz::Text(data, size));
    CXmlDocument* site = ext.siteStructure.get();

    if (CXmlNode* current = FindCurrentPage(site)) {
        FUZZ_CHECK(current != &site->root);
        FUZZ_CHECK(platform::EqualsNoCase(current->GetAttribute(u"current_page"), u"true"));
        (void)BookmarkNames(CXmlElement(current));
    }
    for (const std::u16string& name : NamesToFind(site->root)) {
        CXmlNode* page = FindPageByName(site, name);
        if (!page)
            continue;
        FUZZ_CHECK(page != &site->root);
        FUZZ_CHECK(platform::EqualsNoCase(page->GetAttribute(u"name"), name));
        const std::vector<std::u16string> bookmarks = BookmarkNames(CXmlElement(page));
        for (std::size_t i = 1; i < bookmarks.size(); ++i)
            FUZZ_CHECK(platform::CompareNoCase(bookmarks[i - 1], bookmarks[i]) <= 0);
    }
    return 0;
}
