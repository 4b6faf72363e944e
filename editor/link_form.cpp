#include "editor/link_form.h"

#include "core/menu_item.h"
#include "editor/site_structure_search.h"
#include "platform/text.h"

const char16_t* const kPagePrompt = u"Click 'Select' to choose a page";

namespace {

bool Contains(const std::u16string& text, std::u16string_view part) { return text.find(part) != std::u16string::npos; }

std::u16string Before(const std::u16string& text, char16_t c) { return text.substr(0, text.find(c)); }

// The link's page name: the text after the last "/", without its extension (./index.html: index).
std::u16string PageNameOf(const std::u16string& url)
{
    std::u16string name = url.substr(url.rfind(u'/') + 1);
    const auto dot = name.rfind(u'.');
    if (dot != std::u16string::npos)
        name.resize(dot);
    return name;
}

// The entry of the bookmarks of page equal to anchor without regard to case, as the list spells it.
bool FindBookmark(CXmlElement page, const std::u16string& anchor, std::u16string& entry)
{
    if (!page)
        return false;
    // The list's empty entry counts too: "./a.html#" selects it.
    if (anchor.empty()) {
        entry.clear();
        return true;
    }
    for (const auto& name : BookmarkNames(page))
        if (platform::EqualsNoCase(name, anchor)) {
            entry = name;
            return true;
        }
    return false;
}

void ReadSchemeLink(const std::u16string& url, std::size_t colon, LinkForm& form)
{
    const std::u16string scheme = platform::ToLower(std::u16string_view(url).substr(0, colon));
    if (scheme == u"mailto") {
        form.kind = EmailLink;
    } else if (scheme == u"file") {
        form.kind = FileLink;
        // The path follows the scheme's two slashes; "file:x" has none to show.
        const auto at = url.find(kFileScheme);
        if (at != std::u16string::npos)
            form.file = url.substr(at + kFileScheme.size());
    } else if (scheme == u"smartlink") {
        form.kind = SmartLink;
    } else {
        form.kind = ExternalLink;
    }
}

} // namespace

LinkForm ReadLink(const std::u16string& url, CXmlDocument* site)
{
    LinkForm form;
    form.address = url;
    form.bookmarksOf = FindCurrentPage(site);
    const auto colon = url.find(u':');
    if (colon != std::u16string::npos) {
        ReadSchemeLink(url, colon, form);
        return form;
    }

    form.kind = url.empty() ? PageLink : PlainLink;
    form.page = kPagePrompt;
    if (Contains(url, u"./")) {
        const std::u16string name = PageNameOf(url);
        if (CXmlNode* page = FindPageByName(site, name)) {
            form.kind = PageLink;
            form.page = name;
            form.bookmarksOf = page;
        } else if (CXmlNode* byUrl = FindPageByUrl(site, Before(url, u'#'))) {
            // A page named otherwise than its file ("About us" at ./about.html).
            form.kind = PageLink;
            form.page = CXmlElement(byUrl).GetAttribute(u"name");
            form.bookmarksOf = byUrl;
        }
    }
    // A bookmark of the page (or of the current page) makes it a page link; any other anchor an
    // address.
    const auto hash = url.find(u'#');
    if (hash != std::u16string::npos)
        form.kind =
            FindBookmark(CXmlElement(form.bookmarksOf), url.substr(hash + 1), form.bookmark) ? PageLink : ExternalLink;
    return form;
}

std::u16string WriteLink(const LinkForm& form)
{
    return form.kind == FileLink ? std::u16string(kFileScheme) + form.file : form.address;
}

LinkForm ChangeLinkKind(LinkForm form, LinkKind kind)
{
    form.kind = kind;
    switch (kind) {
    case ExternalLink:
        // A page link typed as a relative address is kept for the user to finish.
        if (!Contains(form.address, u"./"))
            form.address = u"http://";
        break;
    case PageLink:
        form.address.clear();
        form.page = kPagePrompt;
        break;
    case EmailLink:
        form.address = u"mailto:";
        break;
    case FileLink:
        form.address = kFileScheme;
        break;
    default:
        break;
    }
    return form;
}

std::u16string WithBookmark(const std::u16string& url, const std::u16string& bookmark, LinkKind kind)
{
    if (bookmark.empty())
        return Before(url, u'#');
    if (kind == PageLink)
        return Before(url, u'#') + u"#" + bookmark;
    return url;
}
