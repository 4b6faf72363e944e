// The extension object: one per placed menu. It holds every setting of the menu and answers
// the host's interface. The operations with real work live in the files of their subsystem:
//   core/      construction, simple slots, links, breakpoints, the persisted record
//   output/    GetHtml, GetCSS, GetIconCSS, GetBreakPointCSS, script, resources, CopyFiles
//   icons/     font discovery, icon maps and glyphs, SVG-font glyphs, inline SVG
//   preview/   Draw
//   editor/    Properties (registered at load time, see core/properties_hook.h)
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/menu_item.h"
#include "core/menu_item_list.h"
#include "core/menu_links.h"
#include "core/setting_declarations.h"
#include "icons/icon_map_cache.h"
#include "icons/xml_document.h"
#include "quarnel/extension.h"

class CQuarnelExtension : public IQuarnelExtension {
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

    QnString GetIconFontFileName(QnStringView name);
    QnString GetFamilyName(QnStringView name);
    QnString GetFontAwesomeFileName();

    void GetIconFontMap(QnStringView name, QnStringArray& list);
    // The entries GetIconFontMap lists for name (into an empty list), indexed by name and
    // shared: a library's map file is read again only when it changed.
    std::shared_ptr<const icons::IconMap> SharedIconFontMap(QnStringView name);
    QnString GetIconFontGlyph(QnStringView name, QnStringView icon);

    QnString GetFontAwesomeSVG(QnStringView icon, int& emSize, int& advance);
    QnString GetMaterialIconSVG(QnStringView icon, int& emSize, int& advance);

    QnString GetIconSVG(QnStringView icon, QnStringView className);

    // --- members, in declaration order ----------------------------------------------------
    // The settings, one member each as core/setting_declarations.h declares them; they take
    // their defaults from SetDefaults, which the constructor calls.
#define VELQUOR_TYPE_integer int
#define VELQUOR_TYPE_colour COLORREF
#define VELQUOR_TYPE_string QnString
#define VELQUOR_TYPE_items CMenuItemList
#define VELQUOR_TYPE_map QnStringMap
#define VELQUOR_DECLARE_MEMBER(member, kind, value, range, page, stored) VELQUOR_TYPE_##kind member{};
    VELQUOR_SETTINGS(VELQUOR_DECLARE_MEMBER)
#undef VELQUOR_DECLARE_MEMBER

    RECT designRect;
    CXmlDocument siteStructure;
    QnStringArray publishFolders;
    // Each lower-case extension's folder (the last entry of an extension counts), made from
    // publishFolders when a linked file first asks, so that a link finds its folder without a
    // walk over the list and objects without linked files never index it.
    std::unordered_map<QnString, QnString> publishFolderIndex;
    bool publishFolderIndexBuilt = false;
    int currentBreakpoint = -1;
    QnString fontLibraryFolder;
    QnString fontLibraryFolder2;
    QnStringMap glyphCache;
    // While GetHtml runs, the icon map that inline SVG uses, with the library folder and name
    // it is of: looked for once for the whole menu, not once per item, and looked for afresh
    // by the next call, so a map changed on the disk is seen.
    bool inlineSvgMapHeld = false;
    QnString inlineSvgMapKey;
    std::shared_ptr<const icons::IconMap> inlineSvgMap;

private:
    CLinkIndex linkIndex;
};
