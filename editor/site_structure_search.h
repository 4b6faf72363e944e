// The item editor's searches in the host's site structure. Free of Qt, so that they can be
// exercised on any document the host might hand over.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "icons/xml_document.h"
#include "platform/text.h"

// Depth-first, in document order, below the root (which is never tested itself). The walk
// keeps its own stack, so a deeply nested document cannot exhaust ours.
template <typename Match> CXmlNode* FindElement(CXmlDocument* document, Match match)
{
    if (!document)
        return nullptr;
    struct Frame {
        CXmlElement node;
        std::size_t next;
    };
    std::vector<Frame> stack{{document->Root(), 0}};
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next >= top.node.ChildCount()) {
            stack.pop_back();
            continue;
        }
        const CXmlElement child = top.node.Child(top.next++);
        if (!child)
            continue;
        if (match(child))
            return child.Node();
        stack.push_back({child, 0});
    }
    return nullptr;
}

// The page that the host marked as the one being edited.
inline CXmlNode* FindCurrentPage(CXmlDocument* document)
{
    return FindElement(
        document, [](CXmlElement node) { return platform::EqualsNoCase(node.GetAttribute(u"current_page"), u"true"); });
}

// The first element whose name attribute equals name without regard to case.
inline CXmlNode* FindPageByName(CXmlDocument* document, const std::u16string& name)
{
    return FindElement(document,
                       [&name](CXmlElement node) { return platform::EqualsNoCase(node.GetAttribute(u"name"), name); });
}

// The first "page" element whose url attribute is url exactly: a link to a page whose name is
// not its file name is found by its address.
inline CXmlNode* FindPageByUrl(CXmlDocument* document, const std::u16string& url)
{
    if (url.empty())
        return nullptr;
    return FindElement(document, [&url](CXmlElement node) {
        return platform::EqualsNoCase(node.Name(), u"page") && node.GetAttribute(u"url") == url;
    });
}

// The names of a page's bookmarks, sorted like a sorted combo box: without regard to case.
inline std::vector<std::u16string> BookmarkNames(CXmlElement page)
{
    std::vector<std::u16string> names;
    for (const CXmlElement child : page.Children())
        if (child && platform::EqualsNoCase(child.Name(), u"bookmark"))
            names.push_back(child.GetAttribute(u"name"));
    std::stable_sort(names.begin(), names.end(), [](const std::u16string& a, const std::u16string& b) {
        return platform::CompareNoCase(a, b) < 0;
    });
    return names;
}
