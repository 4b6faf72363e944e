// The extension object: construction, defaults, the slots that only store or return a value,
// and the slots that hand the settings and the icon library to the code that does the work.
#include "core/quarnel_extension.h"

#include "core/breakpoints.h"
#include "core/object_record.h"
#include "core/properties_hook.h"
#include "core/setting_declarations.h"
#include "icons/xml_document.h"
#include "output/markup.h"
#include "output/page_script.h"
#include "output/published_files.h"
#include "output/stylesheet.h"
#include "preview/draw.h"

namespace {

struct DefaultItem {
    const char16_t* text;
    const char16_t* icon;
};

constexpr DefaultItem kDefaultItems[] = {
    {u"Email", u"envelope"},  {u"Facebook", u"facebook"}, {u"Instagram", u"instagram"}, {u"Twitter", u"twitter"},
    {u"YouTube", u"youtube"}, {u"Vimeo", u"vimeo"},       {u"Linkedin", u"linkedin"},   {u"Whatsapp", u"whatsapp"},
};

} // namespace

// currentBreakpoint starts at -1 here, not in SetDefaults.
CQuarnelExtension::CQuarnelExtension() : siteStructure(std::make_unique<CXmlDocument>()) { SetDefaults(); }

CQuarnelExtension::~CQuarnelExtension() = default;

void CQuarnelExtension::SetDefaults()
{
    // Every declared number and text takes its default (core/setting_declarations.h).
#define VELQUOR_SET_integer(member, value) member = value;
#define VELQUOR_SET_colour(member, value) member = value;
#define VELQUOR_SET_string(member, value) member = value;
#define VELQUOR_SET_items(member, value)
#define VELQUOR_SET_map(member, value)
#define VELQUOR_SET_DEFAULT(member, kind, value, range, page, stored) VELQUOR_SET_##kind(member, value)
    VELQUOR_SETTINGS(VELQUOR_SET_DEFAULT)
#undef VELQUOR_SET_DEFAULT
    fontLibraryFolder.clear();

    // The constructor is the only caller, on an empty list, so the list is not emptied.
    for (const DefaultItem& d : kDefaultItems) {
        CMenuItem item;
        item.text = d.text;
        item.icon = d.icon;
        menuItems.push_back(std::move(item));
    }
    StoreBreakpointData();
}

// Independent of the record's format version, which is 100.
int CQuarnelExtension::GetVersion() { return 11; }

void CQuarnelExtension::Properties(QWidget* parent)
{
    // Without an installed handler no sheet opens. The link numbering is dropped either way, since
    // a sheet that edits children in place would slip past the index's check of top-level address
    // and size.
    if (PropertiesHandler handler = GetPropertiesHandler())
        handler(*this, parent);
    // A confirmed sheet has replaced the items.
    MenuTreeChanged();
}

// The constant slots from here to IncludePngFix keep no state: setters drop their arguments, so
// GetUniqueName stays empty after SetUniqueName.
QnString CQuarnelExtension::GetHeaderHtml() { return {}; }
QnString CQuarnelExtension::GetUniqueName() { return {}; }
QnString CQuarnelExtension::GetBkColor() { return {}; }
QnString CQuarnelExtension::GetBeginOfBodyHTML() { return {}; }
QnString CQuarnelExtension::GetBkImage() { return {}; }
QnString CQuarnelExtension::GetEndOfBodyHTML() { return {}; }
QnString CQuarnelExtension::GetStartofPageHTML() { return {}; }
QnString CQuarnelExtension::GetTheme() { return {}; }
QnString CQuarnelExtension::GetAssetFileName(int) { return {}; }

void CQuarnelExtension::IncludeFonts(QnStringArray&) {}
void CQuarnelExtension::SetUniqueName(QnStringView) {}
void CQuarnelExtension::SetRootFolder(QnStringView) {}
void CQuarnelExtension::SetSharedFolder(QnStringView) {}
void CQuarnelExtension::SetStyleSheet(QnStringView) {}
void CQuarnelExtension::SetAssetFileName(int, QnStringView) {}

int CQuarnelExtension::GetAssetCount() { return 0; }
int CQuarnelExtension::GetDisplayMode() { return 0; }
int CQuarnelExtension::UseDIV() { return 1; }
int CQuarnelExtension::IncludePngFix() { return 0; }

void CQuarnelExtension::Move(const RECT* rect)
{
    // A null rectangle keeps the last one.
    if (rect)
        designRect = *rect;
}

void CQuarnelExtension::GetMinimumSize(int* width, int* height)
{
    if (width)
        *width = 16;
    if (height)
        *height = 16;
}

void CQuarnelExtension::SetID(int newId) { id = newId; }

void CQuarnelExtension::SetPublishFolders(const QnStringArray& folders) { publishFolders.Assign(folders); }

void CQuarnelExtension::SetFontLibraryFolder(QnStringView folder, QnStringView fontAwesomeFolder)
{
    // Owned strings are made from the views, so the caller's text need not outlive the call.
    fontLibraryFolder = QnString(folder);
    fontLibraryFolder2 = QnString(fontAwesomeFolder);
}

QnString CQuarnelExtension::GetFontLibrary()
{
    // A nonzero inlineSvgIcons gives an empty name; with the defaults the result is "Font
    // Awesome".
    if (inlineSvgIcons)
        return {};
    return iconFontName;
}

void CQuarnelExtension::SetSiteStructure(QnStringView xml) { siteStructure->Parse(xml); }

// --- the record and the breakpoints ------------------------------------------------------------

void CQuarnelExtension::Serialize(CArchive& ar)
{
    // A record being read replaces the items, also when it stops half-way.
    if (!ar.IsStoring())
        MenuTreeChanged();
    SerializeSettings(*this, ar);
}

void CQuarnelExtension::LoadBreakpointData(int breakpoint, int)
{
    currentBreakpoint = breakpoint;
    LoadBreakpointSizes(*this, breakpoint);
}

void CQuarnelExtension::StoreBreakpointData() { StoreBreakpointSizes(*this, currentBreakpoint); }

// --- links: the depth-first numbering of the item tree, through which the host reads and
// rewrites them ---------------------------------------------------------------------------------

int CQuarnelExtension::GetURLCountMenu(const CMenuItem& item)
{
    int count = static_cast<int>(item.children.size());
    for (const auto& child : item.children)
        count += GetURLCountMenu(child);
    return count;
}

// The top-level items and each one's GetURLCountMenu: the numbers in use, read from the same
// list as the numbers themselves.
int CQuarnelExtension::GetURLCount() { return static_cast<int>(linkIndex.Count(menuItems)); }

CMenuItem* CQuarnelExtension::GetMenuItem(int index, int& counter, CMenuItem* parent)
{
    std::vector<CMenuItem>& list = parent ? parent->children : menuItems.Edit();
    for (auto& item : list) {
        ++counter;
        if (counter == index)
            return &item;
        if (CMenuItem* found = GetMenuItem(index, counter, &item))
            return found;
    }
    return nullptr;
}

QnString CQuarnelExtension::GetURL(int index)
{
    const CMenuItem* item = linkIndex.Find(menuItems, index);
    return item ? item->url : QnString();
}

void CQuarnelExtension::SetURL(int index, QnStringView url)
{
    if (CMenuItem* item = linkIndex.Find(menuItems, index))
        item->url = QnString(url);
}

void CQuarnelExtension::BuildMenu(CMenuItem&, QnString&, int) {}

// --- output and preview ------------------------------------------------------------------------

QnString CQuarnelExtension::GetHtml(QnStringView) { return output::MenuMarkup(*this, *this, publishFolders); }
QnString CQuarnelExtension::GetCSS() { return output::MenuStylesheet(*this, *this); }

QnString CQuarnelExtension::GetIconCSS(QnStringArray& icons, int size, int spacing)
{
    return output::IconStylesheet(*this, *this, icons, size, spacing);
}

QnString CQuarnelExtension::GetBreakPointCSS(int, int buttonSize, int breakpoint, int)
{
    return output::BreakpointStylesheet(*this, buttonSize, breakpoint);
}

QnString CQuarnelExtension::GetEasing() { return output::EasingName(easingIndex); }
QnString CQuarnelExtension::GetDocumentReadyScript() { return output::DocumentReadyScript(); }
QnString CQuarnelExtension::GetRealURL(QnStringView url) { return output::RealUrl(publishFolders, url); }
QnString CQuarnelExtension::GetPublishSubFolder(QnStringView path) { return publishFolders.SubFolderOf(path); }

QnString CQuarnelExtension::GetIconSVG(QnStringView icon, QnStringView className)
{
    return GetInlineSvg(iconFontName, itemIconSize, icon, className);
}

void CQuarnelExtension::IncludeResource(QnStringArray& resources) { output::IncludeResources(*this, resources); }

int CQuarnelExtension::CopyFiles(QnStringView folder, QnStringView)
{
    output::CopyLinkedFiles(*this, publishFolders, folder);
    return 1;
}

void CQuarnelExtension::CopyLinkedFiles(QnStringView folder, const CMenuItem& item)
{
    output::CopyLinkedFiles(publishFolders, folder, item);
}

QnString CQuarnelExtension::PrepareImagesFolder(QnStringView folder, QnStringView path)
{
    return output::PrepareImagesFolder(publishFolders, folder, path);
}

void CQuarnelExtension::Draw(IDeviceContext* dc, const RECT* rect) { preview::DrawMenu(*this, *this, dc, rect); }
