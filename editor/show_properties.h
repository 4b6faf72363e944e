// Properties: the modal sheet "Velquor" over copies of an extension's settings, written back
// only when the user confirms it.
#pragma once

#include <string>

class CGeneralPage;
class CPropertySheet;
class CQuarnelExtension;
class CStylePage;
class QString;
class QUrl;
class QWidget;

// The sheet's pages: the General page, then the Style page, which takes its button icons from
// the General page's font. Both are added to the sheet and hold copies of the extension's
// settings, which WriteBackFromPages takes back.
struct PropertyPages {
    CGeneralPage* general;
    CStylePage* style;
};
PropertyPages AddPropertyPages(CPropertySheet& sheet, CQuarnelExtension& extension);

// The pages' values from the extension, and back after OK.
void CopyIntoPages(CQuarnelExtension& extension, CGeneralPage& general, CStylePage& style);
void WriteBackFromPages(const CGeneralPage& general, const CStylePage& style, CQuarnelExtension& extension);

// The manual beside the module: the module's path with ".qnx64", ".qnx" and ".uqnx" made ".pdf".
std::u16string ManualPath(std::u16string modulePath);
// The manual's address, at the chapter (a named destination) when one is given.
QUrl ManualUrl(const QString& chapter);
// Opens the manual at the chapter with its associated program; nothing is checked or reported.
void OpenManual(const QString& chapter);

// Shows the sheet modally over parent; returns when it closes.
void ShowProperties(CQuarnelExtension& extension, QWidget* parent);
