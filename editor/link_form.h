// The item editor's link rules: how a stored url opens as a kind of link with its inputs, how
// the inputs change with the kind and the bookmark, and how they become a url again. Free of Qt,
// so that the rules are tested on their own.
#pragma once

#include <string>

class CXmlDocument;
class CXmlNode;

// The first four are the entries of the Link To list, in its order.
enum LinkKind {
    ExternalLink = 0,
    PageLink = 1,
    EmailLink = 2,
    FileLink = 3,
    // "smartlink:" actions, which the dialog shows but cannot edit.
    SmartLink = 4,
    // No scheme, and no page or bookmark found in it: the url stays in the URL box as it is.
    PlainLink = 5,
};

// What the page field shows until a page is chosen.
extern const char16_t* const kPagePrompt; // "Click 'Select' to choose a page"

struct LinkForm {
    LinkKind kind = ExternalLink;
    std::u16string page;             // the page field
    CXmlNode* bookmarksOf = nullptr; // whose bookmarks the list offers; none leaves the list as it is
    std::u16string bookmark;         // the entry of that list to select; empty for the empty entry
    std::u16string address;          // the URL box: an address, or a page link's url
    std::u16string file;             // the file-name field
};

// The form a stored url opens as, with the pages and bookmarks of site (which may be null).
LinkForm ReadLink(const std::u16string& url, CXmlDocument* site);

// The url the form stands for.
std::u16string WriteLink(const LinkForm& form);

// The form after the user picks another kind in the Link To list.
LinkForm ChangeLinkKind(LinkForm form, LinkKind kind);

// The url after the user picks bookmark (empty: the empty entry) for a link of the given kind.
std::u16string WithBookmark(const std::u16string& url, const std::u16string& bookmark, LinkKind kind);
