// Placeholders until the icon font library is in; each moves to its own file.
#include "core/quarnel_extension.h"

CXmlNode::~CXmlNode() = default;
std::u16string CXmlNode::GetAttribute(std::u16string_view) const { return {}; }
// Gives only the node's own text; text held by children is not gathered.
std::u16string CXmlNode::GetText() const { return text; }
void CXmlNode::DeleteChildren() { children.clear(); }
CXmlDocument::CXmlDocument() = default;
CXmlDocument::~CXmlDocument() = default;
int CXmlDocument::Parse(std::u16string_view) { return 1; }
int CXmlDocument::LoadFile(std::u16string_view) { return 0; }
// Refuses every text with -2, the result the JSON reader gives for invalid input, and leaves the
// tree untouched.
int CXmlDocument::ParseJson(std::u16string_view) { return -2; }
int CXmlDocument::LoadJsonFile(std::u16string_view) { return -2; }
void CXmlDocument::Reset() {}
// Adds no node, so callers get null whatever parent they pass.
CXmlNode* CXmlDocument::AddChild(CXmlNode*, std::u16string_view, const std::u16string*, const std::u16string*) { return nullptr; }
CXmlNode* CXmlDocument::GetFirstChild(CXmlNode*) { return nullptr; }
CXmlNode* CXmlDocument::GetNextChild(CXmlNode*) { return nullptr; }
// Returns the text unchanged and ignores the flag, so markup characters pass through unescaped.
std::u16string EncodeEntities(std::u16string_view text, bool) { return std::u16string(text); }
std::u16string DecodeEntities(std::u16string_view text) { return std::u16string(text); }

// Both integers keep the values the caller gave them; only the empty result tells that no outline
// was found.
QnString CQuarnelExtension::GetFontAwesomeSVG(QnStringView, int&, int&) { return {}; }
QnString CQuarnelExtension::GetMaterialIconSVG(QnStringView, int&, int&) { return {}; }

