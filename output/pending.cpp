// Placeholders until the page output is in; each moves to its own file.
#include "core/quarnel_extension.h"

QnString CQuarnelExtension::GetHtml(QnStringView) { return {}; }
// Returns an owning copy, so the result stays valid after the text behind the view is gone.
QnString CQuarnelExtension::GetRealURL(QnStringView url) { return QnString(url); }
QnString CQuarnelExtension::GetCSS() { return {}; }
QnString CQuarnelExtension::GetEasing() { return {}; }
QnString CQuarnelExtension::GetIconCSS(QnStringArray&, int, int) { return {}; }
QnString CQuarnelExtension::GetBreakPointCSS(int, int, int, int) { return {}; }
QnString CQuarnelExtension::GetDocumentReadyScript() { return {}; }
// Adds nothing; entries already in the caller's array stay.
void CQuarnelExtension::IncludeResource(QnStringArray&) {}
// The result is a constant 1, whatever the folders hold.
int CQuarnelExtension::CopyFiles(QnStringView, QnStringView) { return 1; }
void CQuarnelExtension::CopyLinkedFiles(QnStringView, const CMenuItem&) {}
// Creates no folder; the empty prefix agrees with the empty subfolder that GetPublishSubFolder
// returns here.
QnString CQuarnelExtension::PrepareImagesFolder(QnStringView, QnStringView) { return {}; }
QnString CQuarnelExtension::GetPublishSubFolder(QnStringView) { return {}; }
QnString CQuarnelExtension::GetIconSVG(QnStringView, QnStringView) { return {}; }
