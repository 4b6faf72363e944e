/*
 * Runs the properties dialog for one extension object. The settings are copied into two pages, the
 * sheet runs modally, and the pages' fields are copied back only when it ends with OK, so Cancel
 * leaves the extension's copied settings as they were. The Help button opens a PDF whose path is
 * derived from the module's own path.
 */
#include "editor/properties_sheet.h"

#include <QApplication>
#include <QDesktopServices>
#include <QUrl>

#include "core/quarnel_extension.h"
#include "editor/general_page.h"
#include "editor/icon_list.h"
#include "editor/property_sheet.h"
#include "editor/qt_clipboard.h"
#include "editor/style_page.h"
#include "platform/module_path.h"
#include "platform/text.h"

// Must run before the sheet is shown, because showing it activates the first page. A setting
// edited on a page needs a line both here and in WriteBackFromPages: without this one, OK would
// overwrite the stored setting with the page's own initial value.
void CopyIntoPages(CQuarnelExtension& extension, CGeneralPage& general, CStylePage& style)
{
    general.items = extension.menuItems;
    // The site structure is handed over as a pointer into the extension, not as a copy, so the
    // extension has to outlive the pages.
    general.siteStructure = &extension.siteStructure;
    general.iconFontName = extension.iconFontName;
    general.fontLibraryFolder = extension.fontLibraryFolder;
    general.inlineSvgIcons = extension.inlineSvgIcons;

    style.buttonBackgroundColor = extension.buttonBackgroundColor;
    style.buttonBackgroundHoverColor = extension.buttonBackgroundHoverColor;
    style.buttonIconColor = extension.buttonIconColor;
    style.buttonIconHoverColor = extension.buttonIconHoverColor;
    style.buttonBorderColor = extension.buttonBorderColor;
    style.buttonBorderHoverColor = extension.buttonBorderHoverColor;
    style.buttonBorderWidth = extension.buttonBorderWidth;
    style.buttonIcon = extension.buttonIcon;
    style.buttonIconSize = extension.buttonIconSize;
    style.itemBackgroundColor = extension.itemBackgroundColor;
    style.itemBackgroundAlpha = extension.itemBackgroundAlpha;
    style.itemIconColor = extension.itemIconColor;
    style.itemIconHoverColor = extension.itemIconHoverColor;
    style.itemBorderColor = extension.itemBorderColor;
    style.itemIconSize = extension.itemIconSize;
    style.itemBorderWidth = extension.itemBorderWidth;
    style.zIndex = extension.zIndex;
    style.wheelSize = extension.wheelSize;
    style.easingIndex = extension.easingIndex;
    style.animationDuration = extension.animationDuration;
    style.itemBackgroundColor2 = extension.itemBackgroundColor2;
    style.iconFontName = extension.iconFontName;
    style.fontLibraryFolder = extension.fontLibraryFolder;
}

// Copies both pages whole, whether or not the user opened them, and so relies on CopyIntoPages
// having filled both. The site structure and the font library folder only go in and are not copied
// back.
void WriteBackFromPages(const CGeneralPage& general, const CStylePage& style, CQuarnelExtension& extension)
{
    // Matching the size first drops the entries left over after deletions and makes room for added
    // ones: with 5 stored items and 3 on the page, the list ends up with 3.
    extension.menuItems.resize(general.items.size());
    for (std::size_t i = 0; i < general.items.size(); ++i)
        extension.menuItems[i] = general.items[i];
    // Both pages receive the icon font name, but the general page's copy is the one that is kept.
    extension.iconFontName = general.iconFontName;
    extension.inlineSvgIcons = general.inlineSvgIcons;

    extension.buttonBackgroundColor = style.buttonBackgroundColor;
    extension.buttonBackgroundHoverColor = style.buttonBackgroundHoverColor;
    extension.buttonIconColor = style.buttonIconColor;
    extension.buttonIconHoverColor = style.buttonIconHoverColor;
    extension.buttonBorderColor = style.buttonBorderColor;
    extension.buttonBorderHoverColor = style.buttonBorderHoverColor;
    extension.buttonBorderWidth = style.buttonBorderWidth;
    extension.buttonIcon = style.buttonIcon;
    extension.buttonIconSize = style.buttonIconSize;
    extension.itemBackgroundColor = style.itemBackgroundColor;
    extension.itemBackgroundAlpha = style.itemBackgroundAlpha;
    extension.itemIconColor = style.itemIconColor;
    extension.itemIconHoverColor = style.itemIconHoverColor;
    extension.itemBorderColor = style.itemBorderColor;
    extension.itemIconSize = style.itemIconSize;
    extension.itemBorderWidth = style.itemBorderWidth;
    extension.zIndex = style.zIndex;
    extension.wheelSize = style.wheelSize;
    extension.easingIndex = style.easingIndex;
    extension.animationDuration = style.animationDuration;
    extension.itemBackgroundColor2 = style.itemBackgroundColor2;
}

std::u16string ManualPath(std::u16string modulePath)
{
    // The longer extension has to go first. If ".qnx" were replaced before it, "menu.qnx64" would
    // become "menu.pdf64" instead of "menu.pdf". A path with none of these extensions comes back
    // unchanged.
    platform::ReplaceAll(modulePath, u".qnx64", u".pdf");
    platform::ReplaceAll(modulePath, u".qnx", u".pdf");
    platform::ReplaceAll(modulePath, u".uqnx", u".pdf");
    return modulePath;
}

void OpenManual()
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(ToQString(ManualPath(platform::ModuleFilePath()))));
}

void ShowProperties(CQuarnelExtension& extension, QWidget* parent)
{
    // A host without a widget application cannot show dialogs; nothing happens then.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    CQtClipboard::InstallIfNone();
    CPropertySheet sheet(QStringLiteral("Velquor"), parent);
    // The pages are created without a parent; adding them to the sheet's tab widget reparents
    // them, so they are destroyed together with the sheet.
    auto* general = new CGeneralPage;
    auto* style = new CStylePage;
    style->generalPage = general;
    sheet.AddPage(general);
    sheet.AddPage(style);
    sheet.onHelp = &OpenManual;
    CopyIntoPages(extension, *general, *style);
    if (sheet.exec() != QDialog::Accepted)
        return;
    // The pages live only as long as the local sheet, so their values have to be taken before this
    // function returns. The breakpoint data is stored after that, when the extension already holds
    // the new settings.
    WriteBackFromPages(*general, *style, extension);
    extension.StoreBreakpointData();
}
