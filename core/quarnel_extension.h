// The extension object: one per placed menu, the adapter between the host's interface and the
// layers below it. It is the menu's settings (MenuSettings) and its icon library
// (icons::IconLibrary), holds what the host tells it besides (the design rectangle, the site
// structure, the publish folders, the breakpoint in use), and answers each slot by handing
// these to the code that does the work:
//   core/      the record (SerializeSettings), the breakpoint sizes, the link numbering
//   output/    markup, stylesheets, script, resources and linked files
//   preview/   Draw
//   editor/    Properties (registered at load time, see core/properties_hook.h)
// Nothing below includes this header.
#pragma once

#include <memory>

#include "core/menu_item.h"
#include "core/menu_links.h"
#include "core/menu_settings.h"
#include "icons/icon_library.h"
#include "output/publish_folders.h"
#include "quarnel/extension.h"

class CXmlDocument;

class CQuarnelExtension : public IQuarnelExtension, public MenuSettings, public icons::IconLibrary {
public:
    CQuarnelExtension();
    ~CQuarnelExtension() override;

    // --- the host interface, in slot order ------------------------------------------------
    int GetVersion() override;
    void Draw(IDeviceContext* dc, const RECT* rect) override;
    void Properties(QWidget* parent) override;
    QnString GetHtml(QnStringView unused) override;
    QnString GetHeaderHtml() override;
    int CopyFiles(QnStringView folder, QnStringView unused) override;
    void Move(const RECT* rect) override;
    void Serialize(CArchive& ar) override;
    int UseDIV() override;
    void GetMinimumSize(int* width, int* height) override;
    QnString GetBkColor() override;
    QnString GetBeginOfBodyHTML() override;
    QnString GetUniqueName() override;
    void IncludeFonts(QnStringArray& fonts) override;
    void SetSiteStructure(QnStringView xml) override;
    void SetID(int id) override;
    int IncludePngFix() override;
    int GetURLCount() override;
    QnString GetURL(int index) override;
    void SetURL(int index, QnStringView url) override;
    QnString GetBkImage() override;
    int GetAssetCount() override;
    QnString GetAssetFileName(int index) override;
    void SetAssetFileName(int index, QnStringView name) override;
    QnString GetDocumentReadyScript() override;
    void IncludeResource(QnStringArray& resources) override;
    QnString GetTheme() override;
    void SetPublishFolders(const QnStringArray& folders) override;
    void SetRootFolder(QnStringView folder) override;
    void SetSharedFolder(QnStringView folder) override;
    void SetStyleSheet(QnStringView styleSheet) override;
    QnString GetEndOfBodyHTML() override;
    QnString GetStartofPageHTML() override;
    QnString GetCSS() override;
    void SetUniqueName(QnStringView name) override;
    int GetDisplayMode() override;
    void LoadBreakpointData(int breakpoint, int unused) override;
    QnString GetBreakPointCSS(int a, int buttonSize, int breakpoint, int d) override;
    void SetFontLibraryFolder(QnStringView folder, QnStringView fontAwesomeFolder) override;
    QnString GetFontLibrary() override;

    // --- the module's own operations ------------------------------------------------------
    void SetDefaults();

    // The link numbering is walked again after any change made through menuItems; this says
    // so for a change it cannot see (the property sheet's OK, which the host drives).
    void MenuTreeChanged() { linkIndex.Clear(); }

    CMenuItem* GetMenuItem(int index, int& counter, CMenuItem* parent);
    int GetURLCountMenu(const CMenuItem& item);
    void BuildMenu(CMenuItem& item, QnString& text, int level);

    void StoreBreakpointData();

    QnString GetRealURL(QnStringView url);
    QnString GetEasing();
    QnString GetIconCSS(QnStringArray& icons, int size, int spacing);

    void CopyLinkedFiles(QnStringView folder, const CMenuItem& item);
    QnString PrepareImagesFolder(QnStringView folder, QnStringView path);
    QnString GetPublishSubFolder(QnStringView path);

    // The font discovery, icon maps, glyphs and SVG-font outlines are icons::IconLibrary's:
    // GetIconFontFileName, GetFamilyName, GetFontAwesomeFileName, GetIconFontMap,
    // SharedIconFontMap, GetIconFontGlyph, GetFontAwesomeSVG, GetMaterialIconSVG.

    // The icon as an inline SVG element of the menu's library, at the items' icon size.
    QnString GetIconSVG(QnStringView icon, QnStringView className);

    // --- what the host tells the object besides the settings --------------------------------
    // The settings are MenuSettings' members, the two font folders IconLibrary's; the settings
    // take their defaults from SetDefaults, which the constructor calls.
    RECT designRect;
    // The project's site structure, as last given by SetSiteStructure; never null.
    std::unique_ptr<CXmlDocument> siteStructure;
    output::PublishFolders publishFolders;
    int currentBreakpoint = -1;

private:
    CLinkIndex linkIndex;
};
