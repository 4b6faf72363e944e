// Members keep their order; a value that is no code is skipped (with its nested values) and
// reported.
#include "font_import/json_icon_names.h"

#include "font_import/json_scan.h"

namespace {

// Drops the names and problems gathered so far, so a syntax error never comes with a partial list.
// The line reported is where the scanner stopped.
JsonIconNames& Fail(JsonIconNames& result, const JsonScanner& json, const char* expected)
{
    result.error = "line " + std::to_string(json.Line()) + ": not valid JSON (expected " + expected + ")";
    result.names = {};
    return result;
}

// "f101", "0xf101", "U+F101", "\f101": the digits as a code point.
bool HexCode(std::string_view text, char32_t& code)
{
    // At most one prefix is removed; what remains must be all digits.
    if (text.substr(0, 2) == "0x" || text.substr(0, 2) == "0X" || text.substr(0, 2) == "U+" ||
        text.substr(0, 2) == "u+")
        text.remove_prefix(2);
    else if (text.substr(0, 1) == "\\")
        text.remove_prefix(1);
    // Six digits are enough for 0x10FFFF and cannot overflow 32 bits. Larger values such as
    // "ffffff" pass here and are refused by IsIconCode.
    if (text.empty() || text.size() > 6)
        return false;
    code = 0;
    for (char c : text) {
        const int h = HexDigit(c);
        if (h < 0)
            return false;
        // For "f101" the value runs 15, 241, 3856, 61697.
        code = code * 16 + static_cast<char32_t>(h);
    }
    return true;
}

} // namespace

JsonIconNames ReadJsonIconNames(std::string_view text)
{
    JsonIconNames result;
    JsonScanner json(text);
    json.SkipSpace();
    if (!json.Take('{')) {
        result.error = "not a JSON object of icon names";
        return result;
    }
    json.SkipSpace();
    // An empty object is valid and gives no names and no error.
    if (!json.Take('}')) {
        do {
            json.SkipSpace();
            // Taken before the name is read, so a report points at the member even when its value
            // is on a later line.
            const int line = json.Line();
            std::string name;
            if (!json.String(name) || (json.SkipSpace(), !json.Take(':')))
                return Fail(result, json, "a member name and ':'");
            json.SkipSpace();
            char32_t code = 0;
            bool isCode = false;
            if (json.Peek() == '"') {
                std::string text;
                if (!json.String(text))
                    return Fail(result, json, "a string");
                // Text that is no code leaves isCode false and costs only this entry, while a
                // broken string ends the whole read.
                isCode = HexCode(text, code);
            } else if (json.Peek() == '-' || (json.Peek() >= '0' && json.Peek() <= '9')) {
                if (!json.Number(code, isCode))
                    return Fail(result, json, "a number");
            } else if (!json.Skip(0)) {
                // Reached for values such as true, null, arrays and objects; once skipped, they
                // are reported as not being code points.
                return Fail(result, json, "a value");
            }
            // The number 10 is refused here as a control character, while the text "41" is
            // accepted as 0x41. Repeated names are all kept, in order.
            if (isCode && IsIconCode(code))
                result.names.icons.push_back({name, code, line});
            else
                result.names.problems.push_back({line, "\"" + name + "\": not a code point"});
            json.SkipSpace();
        } while (json.Take(','));
        if (!json.Take('}'))
            return Fail(result, json, "',' or '}'");
    }
    json.SkipSpace();
    // Anything after the object fails the read, even when every member was good.
    if (!json.AtEnd())
        return Fail(result, json, "the end of the text");
    return result;
}
