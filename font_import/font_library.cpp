// Adding, listing and removing library folders. Every input is read whole under a size limit and
// checked before anything is written; the folder is made beside its place and renamed into it.
#include "font_import/font_library.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <signal.h>
#include <system_error>
#include <unistd.h>
#include <unordered_set>

#include "font_import/font_face.h"
#include "font_import/icon_map_file.h"
#include "font_import/json_icon_names.h"
#include "font_import/sfnt_from_woff.h"
#include "font_import/sfnt_from_woff2.h"
#include "font_import/stylesheet_icons.h"
#include "font_import/utf8.h"
#include "platform/std_streams.h"

namespace fs = std::filesystem;

namespace {

// The stylesheets and name lists of real icon fonts take well under 1 MB (Material Design
// Icons, 7 000 icons: 420 KB); a text beyond this is not one.
constexpr std::uintmax_t kMaxTextBytes = 16 * 1024 * 1024;

[[noreturn]] void Fail(const fs::path& file, const std::string& problem)
{
    throw FontLibraryError(file.string() + ": " + problem);
}

std::string ReadInput(const fs::path& path, std::uintmax_t limit, const char* what)
{
    if (platform::MeansStandardInput(path)) {
        std::string bytes, error;
        if (!platform::ReadStandardInput(limit, bytes, error))
            Fail("standard input", error.rfind("is too large", 0) == 0
                                       ? std::string(what) + " larger than " + std::to_string(limit >> 20) + " MB"
                                       : "cannot read: " + error);
        return bytes;
    }
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (ec || !fs::exists(status))
        Fail(path, "no such file");
    if (!fs::is_regular_file(status))
        Fail(path, "not a regular file");
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec)
        Fail(path, "cannot read: " + ec.message());
    if (size > limit)
        Fail(path,
             std::string(what) + " larger than " + std::to_string(limit >> 20) + " MB; no icon font's comes near it");
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof())
        Fail(path, "cannot read");
    if (bytes.size() > limit)
        Fail(path, std::string(what) + " larger than " + std::to_string(limit >> 20) + " MB");
    return bytes;
}

// The font as TrueType/OpenType bytes, whatever form it came in.
std::string SfntOf(const fs::path& path)
{
    std::string bytes = ReadInput(path, kMaxFontBytes, "a font");
    const std::string_view tag = std::string_view(bytes).substr(0, 4);
    std::string font, error;
    if (tag == "wOFF") {
        if (!SfntFromWoff(bytes, font, error))
            Fail(path, error);
        return font;
    }
    if (tag == "wOF2") {
        if (!SfntFromWoff2(bytes, font, error))
            Fail(path, error);
        return font;
    }
    if (tag == "ttcf")
        Fail(path, "a font collection; give one font of it");
    // Embedded OpenType, which icon packages ship beside their WOFF files for old browsers: its
    // header holds the magic number 0x504C at byte 34.
    if (bytes.size() >= 36 && bytes[34] == 'L' && bytes[35] == 'P')
        Fail(path, "an Embedded OpenType (.eot) font; give the .woff2, .woff or .ttf that ships beside it");
    if (tag != std::string_view("\0\1\0\0", 4) && tag != "OTTO" && tag != "true")
        Fail(path, "not a font (TrueType, OpenType, WOFF or WOFF2)");
    return bytes;
}

// File names inside the folder: the font's own stem, or a plain stand-in.
std::string Stem(const fs::path& font)
{
    const std::string stem = font.stem().string();
    bool plain = !stem.empty() && stem.front() != '.' && stem.size() < 200;
    for (const char c : stem)
        plain = plain && static_cast<unsigned char>(c) >= 0x20 && c != 0x7F;
    return plain ? stem : "font";
}

void WriteFile(const fs::path& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out)
        Fail(path, "cannot write");
}

// A folder that is removed unless it is kept.
class ScratchFolder {
public:
    explicit ScratchFolder(fs::path path) : m_path(std::move(path)) {}
    ~ScratchFolder()
    {
        std::error_code ec;
        if (!m_path.empty())
            fs::remove_all(m_path, ec);
    }
    const fs::path& path() const { return m_path; }
    void Keep() { m_path.clear(); }

private:
    fs::path m_path;
};

// The module reads a map file's strings without decoding their escapes and decodes character
// references ("&amp;") in them, so a name must need no escape and hold no '&' to be read back
// as it was written.
bool NameReadsBack(const std::string& name)
{
    return std::none_of(name.begin(), name.end(), [](char c) {
        return c == '"' || c == '\\' || c == '&' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
    });
}

// The entries of the map: names that the module can hold, each once with its first code, on a
// glyph of the font. What is left out is told with its line.
std::vector<IconName> MapEntries(const IconNames& names, const FontFace& face, bool reportRepeats,
                                 std::vector<ReadProblem>& problems)
{
    std::vector<IconName> kept;
    std::unordered_set<std::string> seen;
    for (const IconName& icon : names.icons) {
        const std::string quoted = "\"" + icon.name + "\"";
        if (icon.name.empty()) {
            problems.push_back({icon.line, "an empty name"});
        } else if (icon.name.find('|') != std::string::npos) {
            problems.push_back({icon.line, quoted + ": a name cannot hold a vertical bar"});
        } else if (!NameReadsBack(icon.name)) {
            problems.push_back(
                {icon.line, quoted + ": a name cannot hold a quote, a backslash, an ampersand or a control character"});
        } else if (seen.count(icon.name)) {
            if (reportRepeats)
                problems.push_back({icon.line, quoted + " appears again; its first code is kept"});
        } else if (!face.HasGlyph(icon.code)) {
            problems.push_back({icon.line, quoted + ": the font has no glyph for " + CodeText(icon.code)});
        } else {
            seen.insert(icon.name);
            kept.push_back(icon);
        }
    }
    return kept;
}

constexpr const char* kBuiltIn = "a font that comes with the module goes by that name";

std::string ProcessTag() { return std::to_string(::getpid()); }

// The hidden folders beside a library while it is written, replaced or removed:
// ".NAME.adding-PID", ".NAME.replaced-PID", ".NAME.removing-PID".
constexpr const char* kScratchKinds[] = {".adding-", ".replaced-", ".removing-"};
// The longest such name takes this many bytes beyond NAME (a pid has at most ten digits).
constexpr std::size_t kScratchOverhead = 1 + 10 + 10;
// A folder name takes at most 255 bytes, so a library's name leaves room for its scratch names.
constexpr std::size_t kMaxLibraryNameBytes = 255 - kScratchOverhead;

fs::path ScratchPath(const fs::path& library, const std::string& name, const char* kind)
{
    return library / ("." + name + kind + ProcessTag());
}

bool ProcessEnded(long pid) { return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH; }

// Scratch folders of font commands that were killed before they finished: a library that a
// replacement moved aside is put back when nothing took its place, the rest is removed.
void RemoveStaleScratch(const fs::path& library)
{
    std::error_code ec;
    std::vector<std::pair<fs::path, std::string>> stale; // the folder, and NAME when it was replaced
    for (const fs::directory_entry& e : fs::directory_iterator(library, ec)) {
        const std::string file = e.path().filename().string();
        if (file.size() < 2 || file.front() != '.')
            continue;
        for (const char* kind : kScratchKinds) {
            const std::size_t at = file.rfind(kind);
            if (at == std::string::npos || at < 2)
                continue;
            const std::string digits = file.substr(at + std::char_traits<char>::length(kind));
            if (digits.empty() || digits.size() > 10 ||
                !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
                continue;
            if (ProcessEnded(std::stol(digits)))
                stale.emplace_back(e.path(),
                                   std::string(kind) == ".replaced-" ? file.substr(1, at - 1) : std::string());
            break;
        }
    }
    for (const auto& [folder, replaced] : stale) {
        if (!replaced.empty() && !fs::exists(fs::symlink_status(library / replaced, ec))) {
            fs::rename(folder, library / replaced, ec);
            if (!ec)
                continue;
        }
        fs::remove_all(folder, ec);
    }
}

// rename(2) that never replaces what is at to: false with errno EEXIST when something is.
bool RenameNoReplace(const fs::path& from, const fs::path& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return false;
    // A file system without the flag: a folder renamed onto a folder that holds anything
    // fails with ENOTEMPTY, which counts as the same.
    if (::rename(from.c_str(), to.c_str()) == 0)
        return true;
    if (errno == ENOTEMPTY)
        errno = EEXIST;
    return false;
}

// The fonts that come with the module go by these names, whatever folder holds them: a
// library of such a name would be shown with the module's own font and map, never its own.
bool IsBuiltInFontName(const std::string& name)
{
    std::string lower = name;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name == "Font Awesome" || name == "FontAwesome" || name == "Material Icons" ||
           lower == "glyphicons halflings";
}

// Why a name cannot be one library folder's at all, or empty.
std::string FolderNameProblem(const std::string& name)
{
    if (name.empty())
        return "an empty name";
    if (name == "." || name == "..")
        return "not a folder name";
    for (const char c : name)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return "not one plain folder name";
    if (name.front() == '.')
        return "a hidden folder name";
    return {};
}

} // namespace

std::string LibraryNameProblem(const std::string& name)
{
    if (std::string problem = FolderNameProblem(name); !problem.empty())
        return problem;
    // The module writes the name into the menus' stylesheet as a quoted string as it is, and
    // reads a folder name that is not UTF-8 as Latin-1: either would name another family.
    if (name.find('"') != std::string::npos)
        return "a name cannot hold a quote (\"): the menus' stylesheet writes it unescaped";
    for (std::size_t i = 0; i < name.size();)
        if (utf8::Next(name, i) == 0xFFFD)
            return "not valid UTF-8 (the module would read it as another name)";
    if (name.size() > kMaxLibraryNameBytes)
        return "longer than " + std::to_string(kMaxLibraryNameBytes) +
               " bytes (a folder name takes at most 255, and the hidden folders a library is built in add " +
               std::to_string(kScratchOverhead) + " to it)";
    // The property sheet lists a folder by its name up to the last dot and leaves out names that
    // begin with "_": such a library could not be chosen there.
    if (name.find('.') != std::string::npos)
        return "the editor would list it without the part after its last dot";
    if (name.front() == '_')
        return "the editor leaves out folders whose names begin with \"_\"";
    return {};
}

FontAddReport AddFontLibrary(const FontAddOptions& options)
{
    if (!options.name.empty()) {
        const std::string problem = LibraryNameProblem(options.name);
        if (!problem.empty())
            throw FontLibraryError("\"" + options.name + "\" cannot name a library folder: " + problem);
        if (IsBuiltInFontName(options.name))
            throw FontLibraryError("\"" + options.name + "\" cannot name a library folder: " + kBuiltIn);
    }

    if (!options.stylesheet.empty() && !options.nameMap.empty())
        throw FontLibraryError("the icon names come from a stylesheet or from a JSON map, not from both");

    const std::string sfnt = SfntOf(options.font);
    FontFace face;
    std::string error;
    if (!face.Open(sfnt, error))
        Fail(options.font, error);
    std::string name = options.name;
    if (name.empty()) {
        name = face.FamilyName();
        const std::string problem = IsBuiltInFontName(name) ? kBuiltIn : LibraryNameProblem(name);
        if (!problem.empty())
            Fail(options.font,
                 "its family name \"" + name + "\" cannot name a library folder (" + problem + "); give --name");
    }

    FontAddReport report;
    IconNames names;
    fs::path source = options.font;
    if (!options.stylesheet.empty()) {
        source = options.stylesheet;
        StylesheetIcons css = ReadStylesheetIcons(ReadInput(source, kMaxTextBytes, "a stylesheet"), options.prefix);
        if (!css.error.empty())
            Fail(source, css.error);
        names = std::move(css.names);
        report.source = "the stylesheet";
        report.prefix = css.prefix;
    } else if (!options.nameMap.empty()) {
        source = options.nameMap;
        JsonIconNames json = ReadJsonIconNames(ReadInput(source, kMaxTextBytes, "a JSON file"));
        if (!json.error.empty())
            Fail(source, json.error);
        names = std::move(json.names);
        report.source = "the JSON map";
    } else {
        if (!face.GlyphNames(names))
            Fail(options.font, "the font has no glyph names; give its stylesheet (--css) or a JSON of names (--map)");
        report.source = "the font's glyph names";
    }
    report.problems = names.problems;
    // One glyph under several codes is no repeat worth telling.
    const bool fromGlyphNames = options.stylesheet.empty() && options.nameMap.empty();
    const std::vector<IconName> entries = MapEntries(names, face, !fromGlyphNames, report.problems);
    std::stable_sort(report.problems.begin(), report.problems.end(),
                     [](const ReadProblem& a, const ReadProblem& b) { return a.line < b.line; });
    if (entries.empty()) {
        // Names whose codes the font lacks, every one, come from another font's package.
        const bool noneInFont =
            !names.icons.empty() && std::none_of(names.icons.begin(), names.icons.end(),
                                                 [&face](const IconName& icon) { return face.HasGlyph(icon.code); });
        if (noneInFont)
            Fail(source, "no icons: the font has a glyph for none of its " + std::to_string(names.icons.size()) +
                             " icon codes (are they another font's names?)");
        if (report.prefix && names.icons.empty())
            Fail(source, "no icons: no rule \"." + *report.prefix + "NAME::before\" gives one character");
        if (names.icons.empty())
            Fail(source, "no icons: no entry gives a code point");
        const ReadProblem& first = report.problems.front();
        Fail(source, "no icons: every name was left out (" +
                         (first.line > 0 ? "line " + std::to_string(first.line) + ": " : std::string()) + first.what +
                         ")");
    }
    report.icons = entries.size();

    const fs::path library = options.fontLibrary;
    const fs::path target = library / name;
    report.folder = target;
    std::error_code ec;
    const bool replacing = fs::exists(fs::symlink_status(target, ec));
    if (replacing && !options.force)
        Fail(target, "already exists; give --force to replace it");
    fs::create_directories(library, ec);
    if (!fs::is_directory(library, ec))
        Fail(library, "cannot make the font-library folder");
    RemoveStaleScratch(library);

    ScratchFolder scratch(ScratchPath(library, name, ".adding-"));
    fs::remove_all(scratch.path(), ec);
    if (!fs::create_directory(scratch.path(), ec))
        Fail(scratch.path(), "cannot make a folder: " + ec.message());
    // A font read from standard input has no file name of its own: its library's stands in.
    const std::string stem = platform::MeansStandardInput(options.font) ? name : Stem(options.font);
    WriteFile(scratch.path() / (stem + ".ttf"), sfnt);
    WriteFile(scratch.path() / (stem + ".json"), IconMapText(entries));

    // The new folder and the library trade places in one step, so the library is whole at
    // every moment, whenever the command is killed; the old one is then removed as scratch.
    if (replacing && ::renameat2(AT_FDCWD, scratch.path().c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0)
        return report;
    if (replacing && errno != ENOENT) {
        if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
            Fail(target, std::string("cannot replace: ") + std::strerror(errno));
        // A file system that cannot exchange: aside, then in. A command killed between the two
        // leaves the old library aside, which the next font command puts back.
        ScratchFolder old(ScratchPath(library, name, ".replaced-"));
        fs::remove_all(old.path(), ec);
        fs::rename(target, old.path(), ec);
        if (ec)
            Fail(target, "cannot replace: " + ec.message());
        if (!RenameNoReplace(scratch.path(), target)) {
            const int error = errno;
            std::error_code back;
            fs::rename(old.path(), target, back);
            if (!back)
                old.Keep();
            Fail(target, std::string("cannot replace: ") + std::strerror(error));
        }
    } else if (!RenameNoReplace(scratch.path(), target)) {
        // Another font add of the same name finished first.
        if (errno == EEXIST)
            Fail(target, "already exists; give --force to replace it");
        Fail(target, std::string("cannot write: ") + std::strerror(errno));
    }
    scratch.Keep();
    return report;
}

std::vector<FontLibraryInfo> ListFontLibraries(const fs::path& fontLibrary)
{
    std::vector<FontLibraryInfo> libraries;
    std::error_code ec;
    if (!fs::is_directory(fontLibrary, ec))
        throw FontLibraryError(fontLibrary.string() + ": no such folder");
    std::vector<fs::path> folders;
    for (const fs::directory_entry& e : fs::directory_iterator(fontLibrary, ec))
        if (e.is_directory(ec) && e.path().filename().string().front() != '.')
            folders.push_back(e.path());
    std::sort(folders.begin(), folders.end());
    for (const fs::path& folder : folders) {
        FontLibraryInfo info;
        info.name = folder.filename().string();
        info.builtIn = IsBuiltInFontName(info.name);
        // As the module finds them: the first .ttf and the first .json (else .ijmap), by name.
        std::vector<fs::path> files;
        for (const fs::directory_entry& e : fs::directory_iterator(folder, ec))
            if (e.is_regular_file(ec))
                files.push_back(e.path());
        std::sort(files.begin(), files.end());
        const auto first = [&files](const char* extension) -> fs::path {
            for (const fs::path& f : files) {
                std::string ext = f.extension().string();
                for (char& c : ext)
                    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                if (ext == extension)
                    return f;
            }
            return {};
        };
        if (const fs::path ttf = first(".ttf"); !ttf.empty()) {
            try {
                FontFace face;
                std::string error;
                if (face.Open(ReadInput(ttf, kMaxFontBytes, "a font"), error))
                    info.family = face.FamilyName();
            } catch (const FontLibraryError&) {
            }
        }
        fs::path map = first(".json");
        if (map.empty())
            map = first(".ijmap");
        if (!map.empty()) {
            info.hasMap = true;
            try {
                info.icons = CountIconMapNames(ReadInput(map, kMaxTextBytes * 4, "a map"));
            } catch (const FontLibraryError&) {
            }
        }
        libraries.push_back(info);
    }
    return libraries;
}

void RemoveFontLibrary(const fs::path& fontLibrary, const std::string& name)
{
    // Any library folder goes, also one that an older qnhost made under a name add now refuses.
    const std::string problem = FolderNameProblem(name);
    if (!problem.empty())
        throw FontLibraryError("\"" + name + "\" cannot name a library folder: " + problem);
    const fs::path target = fontLibrary / name;
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(target, ec);
    if (!fs::exists(status))
        Fail(target, "no such library");
    if (!fs::is_directory(status))
        Fail(target, "not a library folder");
    RemoveStaleScratch(fontLibrary);
    // Out of sight first, so that the library never shows a half-removed folder.
    const fs::path gone = ScratchPath(fontLibrary, name, ".removing-");
    fs::rename(target, gone, ec);
    if (ec)
        Fail(target, "cannot remove: " + ec.message());
    fs::remove_all(gone, ec);
}
