// Writes docs/menu.schema.json, the JSON Schema of the menu JSON that qnhost export writes and
// qnhost import reads, from the settings' declaration (core/setting_declarations.h): one
// property per stored setting in record order, its type from the setting's kind, its bounds
// from its range, a text setting's pattern from its form (core/setting_limits.h), and the item
// and breakpoint definitions from the item fields and breakpoint sizes declared there. Only the
// descriptions are written here, one per setting and item field.
//
//   menu_schema OUT            writes the schema to OUT
//   menu_schema --check FILE   fails, saying so, when FILE is not the schema it writes
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "core/setting_declarations.h"
#include "core/setting_limits.h"

namespace {

// The enumerators are spelled as the kind column of the declarations, because the macros below
// paste that column after Kind::. A kind declared there without an enumerator here does not
// compile, and a new one also needs a case in WriteType.
enum class Kind { integer, colour, string, items, map };

struct Entry {
    const char* name;
    Kind kind;
};

// The stored column completes a macro name, so the preprocessor does the choosing and a setting
// that is not stored leaves no entry. The comma inside the braces is not shielded by parentheses,
// so the entry reaches that macro as two arguments.
#define VELQUOR_STORED_ENTRY(member, kind, value, range, page, stored) VELQUOR_IF_##stored({#member, Kind::kind}, )
constexpr Entry kSettings[] = {VELQUOR_SETTINGS(VELQUOR_STORED_ENTRY)};
#undef VELQUOR_STORED_ENTRY

// Item fields have no stored column: each declared field becomes an entry.
#define VELQUOR_ITEM_ENTRY(member, kind) {#member, Kind::kind},
constexpr Entry kItemFields[] = {VELQUOR_ITEM_FIELDS(VELQUOR_ITEM_ENTRY)};
#undef VELQUOR_ITEM_ENTRY

#define VELQUOR_SIZE_NAME(member) #member,
constexpr const char* kBreakpointSizes[] = {VELQUOR_BREAKPOINT_SIZES(VELQUOR_SIZE_NAME)};
#undef VELQUOR_SIZE_NAME

// The version qnhost writes as "qnhostMenu" and the only one it reads (kMenuJsonFormat).
constexpr int kFormat = 1;

// Tied to an Entry by equal name alone. WriteProperties checks both directions, so renaming a
// setting means renaming its description too.
struct Description {
    const char* name;
    const char* text;
};

// What each setting means to someone who writes a menu by hand.
constexpr Description kSettingDescriptions[] = {
    {"id", "the object's id in the record (the host hands its own id to the object when it opens it)"},
    {"menuItems", "the top level of the menu, in display order"},
    {"buttonIcon", "icon of the toggle button, by its name in the library"},
    {"itemIconColor", "icon colour of the menu items"},
    {"itemIconHoverColor", "icon colour of a hovered menu item"},
    {"itemBackgroundColor", "background colour of the wheel"},
    {"itemBackgroundColor2", "second item background colour, kept only"},
    {"itemBorderColor", "border colour of the wheel"},
    {"itemBorderColor2", "second item border colour, kept only"},
    {"itemBorderWidth", "border width of the wheel, pixels"},
    {"itemIconSize", "size of a menu item, pixels"},
    {"wheelSize", "diameter of the opened wheel, pixels"},
    {"reservedSetting1", "kept only"},
    {"animationDuration", "duration of the open and close animation, milliseconds"},
    {"easingIndex", "the easing: 0 linear, 1 ease, 2 ease-in, 3 ease-out, 4 ease-in-out, 5 to 12 cubic-bezier 1 to 8 "
                    "(13 and 14 are easings the Style page does not offer; -1 none)"},
    {"reservedSetting2", "kept only"},
    {"buttonIconSize", "size of the toggle button's icon, pixels"},
    {"buttonBorderWidth", "border width of the toggle button, pixels"},
    {"buttonIconColor", "icon colour of the toggle button"},
    {"buttonBorderColor", "border colour of the toggle button"},
    {"buttonBackgroundColor", "background colour of the toggle button"},
    {"buttonIconHoverColor", "icon colour of the hovered toggle button"},
    {"buttonBorderHoverColor", "border colour of the hovered toggle button"},
    {"buttonBackgroundHoverColor", "background colour of the hovered toggle button"},
    {"reservedSetting3", "kept only"},
    {"zIndex", "CSS stacking order of the published menu: empty for none, auto, or a whole number"},
    {"breakpointData", "the sizes kept per breakpoint"},
    {"iconFontName", "the icon font library in use"},
    {"inlineSvgIcons", "1 publishes icons as inline SVG, 0 as icon-font characters"},
};

constexpr Description kItemDescriptions[] = {
    {"text", "caption"},
    {"url", "the link"},
    {"target", "the link's target frame"},
    {"icon", "icon, by its name in the library"},
    {"extraText", "the text shown as the link's title"},
    {"itemColor", "the item's own colour, or null for the menu's"},
    {"itemHoverColor", "the item's own hover colour, or null for the menu's"},
    {"children", "the items below this one"},
};

// Compares the characters of the names, not their addresses. Null tells WriteProperties that a
// declared name lacks its text.
template <std::size_t N> const char* DescriptionOf(const Description (&table)[N], std::string_view name)
{
    for (const Description& d : table)
        if (name == d.name)
            return d.text;
    return nullptr;
}

// A JSON string: the descriptions and patterns are ASCII, so only quotes and backslashes need
// escapes.
std::string Quoted(std::string_view text)
{
    std::string out = "\"";
    for (char c : text) {
        // The backslash goes in front and the character itself follows, so a pattern's \. is
        // written as \\. in the JSON. Control characters pass unchanged, which is why the texts
        // must not hold a line break.
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + '"';
}

// JSON written as Python's json.dumps(indent=2) writes it: each member on a line of its own.
class Writer {
public:
    // Without a key the object is the root or an element of a list. Each Open needs its Close and
    // each OpenList its CloseList, since depth is all that remembers the nesting.
    void Open(const char* key = nullptr) { Begin(key, "{"); }
    void OpenList(const char* key) { Begin(key, "["); }
    void Close() { End('}'); }
    void CloseList() { End(']'); }
    void Member(const char* key, const std::string& json)
    {
        // The json text goes out as it stands, so the caller passes a finished value such as false
        // or a quoted string. Begin treats it as an opened container; the two steps after it undo
        // that, going back to the parent's depth and noting that the parent now has a member.
        Begin(key, json);
        --depth;
        first = false;
    }
    void String(const char* key, std::string_view text) { Member(key, Quoted(text)); }
    void Number(const char* key, long long n) { Member(key, std::to_string(n)); }
    // Meant for when everything is closed again; it adds the line end of the last line.
    std::string Text() const { return out + '\n'; }

private:
    void Begin(const char* key, const std::string& json)
    {
        // The separator is written before a member, not after the one ahead of it, so no comma
        // follows the last. The root has nothing before it and gets no line break.
        if (depth > 0)
            out += first ? "\n" : ",\n";
        out += Pad();
        if (key)
            out += Quoted(key) + ": ";
        out += json;
        ++depth;
        first = true;
    }
    void End(char bracket)
    {
        // The depth drops before the bracket is padded, which lines it up with the line that
        // opened the container.
        --depth;
        out += '\n' + Pad() + bracket;
        first = false;
    }
    std::string Pad() const { return std::string(static_cast<std::size_t>(depth) * 2, ' '); }

    std::string out;
    int depth = 0;
    // True while the innermost open container has no member. One flag is enough without a stack: a
    // container that closes is itself a member of its parent, so the parent's value is then false.
    bool first = true;
};

// The name must be one of the definitions Schema writes under $defs; nothing here checks it. The
// reference stands beside a description in the same object, which the 2020-12 draft allows.
void Ref(Writer& w, const char* def) { w.String("$ref", std::string("#/$defs/") + def); }

// The property of one setting or item field, after its description.
void WriteType(Writer& w, const Entry& entry, bool ofItem)
{
    // Writes into the property object that the caller has opened and will close.
    switch (entry.kind) {
    case Kind::integer:
        // Ranges belong to settings; an item has no number fields.
        if (const SettingRange* range = ofItem ? nullptr : FindSettingRange(entry.name)) {
            // The setting's own bounds take the place of the shared definition; a setting without
            // a range may hold any 32-bit integer.
            w.String("type", "integer");
            w.Number("minimum", range->low);
            w.Number("maximum", range->high);
        } else {
            Ref(w, "integer");
        }
        break;
    case Kind::colour:
        Ref(w, "colour");
        break;
    case Kind::string:
        // The lookup goes by name alone, so ofItem keeps an item field from picking up the form of
        // a setting with the same name.
        if (const SettingTextForm* form = ofItem ? nullptr : FindSettingTextForm(entry.name)) {
            w.String("type", "string");
            w.String("pattern", form->pattern);
        } else {
            Ref(w, "string");
        }
        break;
    case Kind::items:
        w.String("type", "array");
        // Here items is the JSON Schema keyword for the elements of an array, not a name from the
        // declarations.
        w.Open("items");
        Ref(w, "item");
        w.Close();
        break;
    case Kind::map:
        Ref(w, "breakpoints");
        break;
    }
}

// Fills the properties object the caller has opened, in the order of entries. It stops at the
// first mismatch between entries and descriptions and leaves the writer half filled, so after
// false its text must not be used.
template <std::size_t N, std::size_t M>
bool WriteProperties(Writer& w, const Entry (&entries)[N], const Description (&descriptions)[M], bool ofItems)
{
    for (const Entry& entry : entries) {
        const char* description = DescriptionOf(descriptions, entry.name);
        if (!description) {
            std::fprintf(stderr, "menu_schema: %s has no description in tools/menu_schema.cpp\n", entry.name);
            return false;
        }
        w.Open(entry.name);
        w.String("description", description);
        WriteType(w, entry, ofItems);
        w.Close();
    }
    // The loop above finds entries without a description; this one finds descriptions whose
    // setting or field has been removed or renamed.
    for (const Description& d : descriptions) {
        bool declared = false;
        for (const Entry& entry : entries)
            declared = declared || std::string_view(entry.name) == d.name;
        if (!declared) {
            std::fprintf(stderr, "menu_schema: %s is described but not declared\n", d.name);
            return false;
        }
    }
    return true;
}

// Assigns text at the very end, so after false the caller's string is unchanged.
bool Schema(std::string& text)
{
    Writer w;
    w.Open();
    w.String("$schema", "https://json-schema.org/draft/2020-12/schema");
    w.String("title", "Velquor menu");
    w.String("description", "One object's settings as qnhost export writes them and qnhost import reads them. Every "
                            "key may be left out: import keeps the object's value.");
    w.String("type", "object");
    w.Member("additionalProperties", "false");
    w.Open("properties");
    // The version key is not a setting, so the table does not supply it. Since
    // additionalProperties is false, leaving it out here would make a menu that carries it
    // invalid.
    w.Open("qnhostMenu");
    w.String("description", "the format's version");
    w.Number("const", kFormat);
    w.Close();
    if (!WriteProperties(w, kSettings, kSettingDescriptions, false))
        return false;
    w.Close();

    // The definitions that Ref points to. Their names are repeated as plain strings in WriteType,
    // so a rename has to be made in both places.
    w.Open("$defs");
    w.Open("integer");
    w.String("type", "integer");
    // Written as long long because 2147483648 does not fit a 32-bit int before the minus is
    // applied.
    w.Number("minimum", -2147483648LL);
    w.Number("maximum", 2147483647LL);
    w.Close();
    w.Open("string");
    w.String("type", "string");
    w.Close();
    w.Open("colour");
    w.String("description", "\"#RRGGBB\"; null for none (no colour of its own); a number is the stored value "
                            "0x00BBGGRR itself (export writes one only for a value that is neither a colour nor none)");
    // The three alternatives have different JSON types, so a value can match one of them at most.
    w.OpenList("anyOf");
    w.Open();
    w.String("type", "null");
    w.Close();
    w.Open();
    w.String("type", "string");
    w.String("pattern", "^#[0-9A-Fa-f]{6}$");
    w.Close();
    w.Open();
    w.String("type", "integer");
    w.Number("minimum", 0);
    // The full unsigned 32-bit range, 0xFFFFFFFF included, wider than the 24 bits a colour needs.
    w.Number("maximum", 4294967295LL);
    w.Close();
    w.CloseList();
    w.Close();
    w.Open("item");
    w.String("type", "object");
    w.Member("additionalProperties", "false");
    w.Open("properties");
    // Passing true turns off the range and form lookups, which belong to settings.
    if (!WriteProperties(w, kItemFields, kItemDescriptions, true))
        return false;
    w.Close();
    w.Close();
    std::string sizes;
    // Joins the names with a bar in front of each but the first, so names a, b and c would give
    // a|b|c.
    for (const char* size : kBreakpointSizes)
        sizes += (sizes.empty() ? "" : "|") + std::string(size);
    w.Open("breakpoints");
    w.String("description", "breakpoint number (\"-1\" for the page's default layout) to " + sizes);
    w.String("type", "object");
    // As an object instead of false this keyword allows any key and requires its value to be a
    // string; the form of keys and values is told in the description alone.
    w.Open("additionalProperties");
    w.String("type", "string");
    w.Close();
    w.Close();
    w.Close();
    w.Close();
    text = w.Text();
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const bool check = argc == 3 && std::strcmp(argv[1], "--check") == 0;
    if (argc != 2 && !check) {
        std::fprintf(stderr, "usage: menu_schema OUT | menu_schema --check FILE\n");
        return 2;
    }
    // The file is the last argument in both forms.
    const char* path = argv[argc - 1];
    std::string schema;
    // The schema is complete before the output file is opened, so a failure here leaves an
    // existing file as it was.
    if (!Schema(schema))
        return 1;
    if (check) {
        // Binary mode keeps line ends as they are, for the comparison is byte by byte.
        std::ifstream in(path, std::ios::binary);
        const std::string committed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A file that cannot be opened leaves the stream failed but not at its end, and is
        // reported as unreadable instead of as different.
        if (!in.eof() && !in) {
            std::fprintf(stderr, "menu_schema: cannot read %s\n", path);
            return 1;
        }
        if (committed != schema) {
            std::fprintf(stderr,
                         "menu_schema: %s is not the schema of the declared settings; write it again with "
                         "`cmake --build BUILD --target update_menu_schema`\n",
                         path);
            return 1;
        }
        return 0;
    }
    std::ofstream out(path, std::ios::binary);
    out << schema;
    // Closing flushes the buffer, so the test after it also sees a write that fails at the last
    // moment, as on a full disk.
    out.close();
    if (!out) {
        std::fprintf(stderr, "menu_schema: cannot write %s\n", path);
        return 1;
    }
    return 0;
}
