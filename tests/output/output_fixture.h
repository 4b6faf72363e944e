// Shared set-up of the page output tests: an object that finds the laid-out fonts.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/quarnel_extension.h"
#include "platform/text.h"

inline void UseAssetFonts(CQuarnelExtension& e)
{
    e.SetFontLibraryFolder(u"" VELQUOR_ASSET_DIR "/font-library/", u"" VELQUOR_ASSET_DIR "/fontawesome/");
}

inline CMenuItem Item(std::u16string text, std::u16string icon, std::u16string url = {})
{
    CMenuItem item;
    item.text = std::move(text);
    item.icon = std::move(icon);
    item.url = std::move(url);
    return item;
}

// UTF-8, so that failures print readably.
inline std::string U8(std::u16string_view s) { return platform::ToUtf8(s); }

// The first rule whose selector line is selector, up to and including its "}"; empty when
// there is none.
inline std::string RuleText(const std::string& css, const std::string& selector)
{
    const std::string head = selector + "\r\n{\r\n";
    std::size_t at = 0;
    if (css.compare(0, head.size(), head) != 0) {
        at = css.find("\n" + head);
        if (at == std::string::npos)
            return {};
        ++at;
    }
    return css.substr(at, css.find("}\r\n", at) + 3 - at);
}

inline std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
