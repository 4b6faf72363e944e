/*
 * Writes the icon map as JSON text and counts the names in such a text. Writing first groups the
 * icons by code, then prints one object per code. Counting walks the same three levels with one
 * scanner, so each step must consume exactly its own value.
 */
#include "font_import/icon_map_file.h"

#include <cstdio>
#include <unordered_map>

#include "font_import/json_scan.h"
#include "font_import/utf8.h"

namespace {

void AppendJsonString(std::string& out, std::string_view s)
{
    out += '"';
    for (const char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", u);
            out += buf;
        } else {
            out += c;
        }
    }
    out += '"';
}

// Four digits are a minimum, not a limit: 0x41 gives "0041" and 0xF02DC gives "f02dc".
std::string CodeKey(char32_t code)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04x", static_cast<unsigned>(code));
    return buf;
}

} // namespace

std::string IconMapText(const std::vector<IconName>& icons)
{
    // One member per code, in the order codes first appear.
    std::vector<std::pair<char32_t, std::vector<const std::string*>>> codes;
    // Holds each code's index in codes; an index stays valid when the vector grows.
    std::unordered_map<char32_t, std::size_t> slot;
    for (const IconName& icon : icons) {
        const auto [it, added] = slot.emplace(icon.code, codes.size());
        if (added)
            codes.push_back({icon.code, {}});
        // Points into the caller's icons, which outlive this call.
        codes[it->second].second.push_back(&icon.name);
    }
    std::string out = "{\n  \"icons\": {";
    for (std::size_t c = 0; c < codes.size(); ++c) {
        out += c == 0 ? "\n    " : ",\n    ";
        AppendJsonString(out, CodeKey(codes[c].first));
        out += ": {";
        const auto& names = codes[c].second;
        for (std::size_t n = 0; n < names.size(); ++n) {
            // Aliases count from 2: home and house on 0xF015 give "f015": {"name": "home",
            // "name2": "house"}.
            out += n == 0 ? "\"name\": " : ", \"name" + std::to_string(n + 1) + "\": ";
            AppendJsonString(out, *names[n]);
        }
        out += '}';
    }
    out += "\n  }\n}\n";
    return out;
}

std::optional<std::size_t> CountIconMapNames(std::string_view text)
{
    JsonScanner json(text);
    std::size_t count = 0;
    // Members of an object, each handed to member() with the scanner before its value.
    const auto members = [&json](auto&& member) {
        json.SkipSpace();
        if (!json.Take('{'))
            return false;
        json.SkipSpace();
        if (json.Take('}'))
            return true;
        // A comma must be followed by another member, so a trailing comma makes the text invalid.
        do {
            json.SkipSpace();
            std::string name;
            if (!json.String(name) || (json.SkipSpace(), !json.Take(':')))
                return false;
            json.SkipSpace();
            if (!member(name))
                return false;
            json.SkipSpace();
        } while (json.Take(','));
        return json.Take('}');
    };
    // The nested calls go from the top object to the codes and then to their properties. Values of
    // another shape are skipped and add nothing.
    const bool valid = members([&](const std::string& top) {
        if (!utf8::EqualsKeyword(top, "icons") || json.Peek() != '{')
            return json.Skip();
        return members([&](const std::string&) {
            if (json.Peek() != '{')
                return json.Skip();
            return members([&](const std::string&) {
                // A property whose value holds other values names no icon.
                count += json.Peek() != '{' && json.Peek() != '[';
                // The value's first character is tested before this call moves past it.
                return json.Skip();
            });
        });
    });
    json.SkipSpace();
    // Text after the closing brace also voids the count.
    if (!valid || !json.AtEnd())
        return std::nullopt;
    return count;
}
