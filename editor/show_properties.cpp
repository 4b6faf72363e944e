/*
 * Opens the properties dialog for an extension and carries its settings there and back.
 * ShowProperties builds the sheet, CopyIntoPages fills the pages' members, and only after OK does
 * WriteBackFromPages return them and StoreBreakpointData run, so Cancel skips both. The Help
 * button opens the manual, a PDF named after the module file, at the active page's chapter.
 */
#include "editor/show_properties.h"

#include <QApplication>
#include <QDesktopServices>
#include <QUrl>

#include "core/quarnel_extension.h"
#include "core/style_settings.h"
#include "editor/general_page.h"
#include "editor/icon_list.h"
#include "editor/property_page.h"
#include "editor/property_sheet.h"
#include "editor/qt_clipboard.h"
#include "editor/style_page.h"
#include "platform/module_path.h"
#include "platform/text.h"

void CopyIntoPages(CQuarnelExtension& extension, CGeneralPage& general, CStylePage& style)
{
    general.items = extension.menuItems;
    // Only lent: the extension keeps ownership, so it has to outlive the pages' use of it.
    general.siteStructure = extension.siteStructure.get();
    general.iconFontName = extension.iconFontName;
    general.fontLibraryFolder = extension.fontLibraryFolder;
    general.inlineSvgIcons = extension.inlineSvgIcons;
    general.itemIconColor = extension.itemIconColor;
    general.itemBackgroundColor = extension.itemBackgroundColor;

    CopyStyleSettings(extension, style);
    style.iconFontName = extension.iconFontName;
    style.fontLibraryFolder = extension.fontLibraryFolder;
}

// The icon font name is taken from the General page, though both pages received it.
void WriteBackFromPages(const CGeneralPage& general, const CStylePage& style, CQuarnelExtension& extension)
{
    // Sized first, so that surplus items drop off the end and added ones have a slot: 5 items cut
    // to 3 leave 3.
    extension.menuItems.resize(general.items.size());
    for (std::size_t i = 0; i < general.items.size(); ++i)
        extension.menuItems[i] = general.items[i];
    extension.iconFontName = general.iconFontName;
    extension.inlineSvgIcons = general.inlineSvgIcons;

    CopyStyleSettings(style, extension);
}

PropertyPages AddPropertyPages(CPropertySheet& sheet, CQuarnelExtension& extension)
{
    auto* general = new CGeneralPage;
    auto* style = new CStylePage;
    style->generalPage = general;
    sheet.AddPage(general);
    sheet.AddPage(style);
    // Has to happen before the sheet is shown, as the first showing initialises a page.
    CopyIntoPages(extension, *general, *style);
    return {general, style};
}

std::u16string ManualPath(std::u16string modulePath)
{
    // The longer ending goes first: with .qnx replaced before it, Velquor.qnx64 would become
    // Velquor.pdf64.
    platform::ReplaceAll(modulePath, u".qnx64", u".pdf");
    platform::ReplaceAll(modulePath, u".qnx", u".pdf");
    platform::ReplaceAll(modulePath, u".uqnx", u".pdf");
    return modulePath;
}

QUrl ManualUrl(const QString& chapter)
{
    QUrl url = QUrl::fromLocalFile(QString::fromStdU16String(ManualPath(platform::ModuleFilePath())));
    // The PDF open parameter that viewers (browsers' PDF viewers, Okular, Evince) read: the
    // manual's chapters are its named destinations.
    if (!chapter.isEmpty())
        url.setFragment(QStringLiteral("nameddest=") + chapter);
    return url;
}

void OpenManual(const QString& chapter) { QDesktopServices::openUrl(ManualUrl(chapter)); }

void ShowProperties(CQuarnelExtension& extension, QWidget* parent)
{
    // A host without a widget application cannot show dialogs; nothing happens then.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    CQtClipboard::InstallIfNone();
    CPropertySheet sheet(QStringLiteral("Velquor"), parent);
    // The tab widget takes the pages as children, so they live as long as the sheet and can still
    // be read after exec returns.
    const PropertyPages pages = AddPropertyPages(sheet, extension);
    sheet.onHelp = [&sheet] {
        const CPropertyPage* page = sheet.ActivePage();
        OpenManual(page ? page->ManualChapter() : QString());
    };
    if (sheet.exec() != QDialog::Accepted)
        return;
    WriteBackFromPages(*pages.general, *pages.style, extension);
    extension.StoreBreakpointData();
}
