// Placeholders until the icon font library is in; each moves to its own file.
#include "core/quarnel_extension.h"

CXmlNode::~CXmlNode() = default;
std::u16string CXmlNode::GetAttribute(std::u16string_view) const { return {}; }
std::u16string CXmlNode::GetText() const { return text; }
void CXmlNode::DeleteChildren() { children.clear(); }
CXmlDocument::CXmlDocument() = default;
CXmlDocument::~CXmlDocument() = default;
int CXmlDocument::Parse(std::u16string_view) { return 1; }
int CXmlDocument::LoadFile(std::u16string_view) { return 0; }
int CXmlDocument::ParseJson(std::u16string_view) { return -2; }
int CXmlDocument::LoadJsonFile(std::u16string_view) { return -2; }
void CXmlDocument::Reset() {}
CXmlNode* CXmlDocument::AddChild(CXmlNode*, std::u16string_view, const std::u16string*, const std::u16string*) { return nullptr; }
CXmlNode* CXmlDocument::GetFirstChild(CXmlNode*) { return nullptr; }
CXmlNode* CXmlDocument::GetNextChild(CXmlNode*) { return nullptr; }
std::u16string EncodeEntities(std::u16string_view text, bool) { return std::u16string(text); }
std::u16string DecodeEntities(std::u16string_view text) { return std::u16string(text); }

QnString CQuarnelExtension::GetIconFontFileName(QnStringView) { return {}; }
QnString CQuarnelExtension::GetFamilyName(QnStringView name) { return QnString(name); }
QnString CQuarnelExtension::GetFontAwesomeFileName() { return fontLibraryFolder2 + u"fontawesome-webfont.ttf"; }
void CQuarnelExtension::GetIconFontMap(QnStringView, QnStringArray&) {}
QnString CQuarnelExtension::GetIconFontGlyph(QnStringView, QnStringView) { return {}; }
QnString CQuarnelExtension::GetFontAwesomeSVG(QnStringView, int&, int&) { return {}; }
QnString CQuarnelExtension::GetMaterialIconSVG(QnStringView, int&, int&) { return {}; }

#include "icons/icon_font_discovery.h"
#include "icons/icon_tables.h"
bool IsFontAwesome(std::u16string_view name) { return name == u"Font Awesome" || name == u"FontAwesome"; }
bool IsMaterialIcons(std::u16string_view name) { return name == u"Material Icons"; }
std::u16string GetFontAwesomeGlyph(std::u16string_view) { return {}; }
std::u16string GetMaterialIconGlyph(std::u16string_view) { return std::u16string(1, char16_t(0xE88A)); }
