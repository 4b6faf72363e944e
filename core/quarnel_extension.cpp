// Construction, defaults and the interface slots that only store or return a value.
#include "core/quarnel_extension.h"

#include "core/properties_hook.h"
#include "core/setting_declarations.h"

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
CQuarnelExtension::CQuarnelExtension() { SetDefaults(); }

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

int CQuarnelExtension::GetVersion() { return 11; }

void CQuarnelExtension::Properties(QWidget* parent)
{
    if (PropertiesHandler handler = GetPropertiesHandler())
        handler(*this, parent);
    // A confirmed sheet has replaced the items.
    MenuTreeChanged();
}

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

void CQuarnelExtension::SetPublishFolders(const QnStringArray& folders)
{
    publishFolders.assign(folders.begin(), folders.end());
    publishFolderIndex.clear();
    publishFolderIndexBuilt = false;
}

void CQuarnelExtension::SetFontLibraryFolder(QnStringView folder, QnStringView fontAwesomeFolder)
{
    fontLibraryFolder = QnString(folder);
    fontLibraryFolder2 = QnString(fontAwesomeFolder);
}

QnString CQuarnelExtension::GetFontLibrary()
{
    if (inlineSvgIcons)
        return {};
    return iconFontName;
}

void CQuarnelExtension::SetSiteStructure(QnStringView xml) { siteStructure.Parse(xml); }
