// A WOFF2 font decoded to the TrueType/OpenType font it stands for (by the woff2 library).
#pragma once

#include <string>
#include <string_view>

// True when the bytes are a valid WOFF2 file; the sfnt in font, or a reason in error.
bool SfntFromWoff2(std::string_view woff2, std::string& font, std::string& error);
