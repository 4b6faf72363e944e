// A WOFF 1.0 font unpacked to the TrueType/OpenType font it wraps.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Fonts beyond this are no icon fonts; the limit bounds what a damaged or hostile file can make
// us allocate.
constexpr std::size_t kMaxFontBytes = 64 * 1024 * 1024;

// True when the bytes are a WOFF file; the sfnt in font, or a reason in error.
bool SfntFromWoff(std::string_view woff, std::string& font, std::string& error);
