// Properties: the modal sheet "Velquor" over copies of an extension's settings, written back
// only when the user confirms it.
#pragma once

#include <string>

class CGeneralPage;
class CQuarnelExtension;
class CStylePage;
class QWidget;

// The pages' values from the extension, and back after OK.
void CopyIntoPages(CQuarnelExtension& extension, CGeneralPage& general, CStylePage& style);
void WriteBackFromPages(const CGeneralPage& general, const CStylePage& style, CQuarnelExtension& extension);

// The manual beside the module: the module's path with ".qnx64", ".qnx" and ".uqnx" made ".pdf".
std::u16string ManualPath(std::u16string modulePath);
// Opens the manual with its associated program; nothing is checked or reported.
void OpenManual();

// Shows the sheet modally over parent; returns when it closes.
void ShowProperties(CQuarnelExtension& extension, QWidget* parent);
