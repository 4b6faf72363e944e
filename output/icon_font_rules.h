// Pieces that the item icons' and the button icon's stylesheets share.
#pragma once

#include <string_view>

#include "output/css_writer.h"

// The rule that puts icon elements in the icon font family.
void WriteIconFontRule(CssWriter& css, std::u16string_view selector, std::u16string_view family);
