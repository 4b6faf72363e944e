// The font library: one folder per icon font, holding the font as a .ttf and a map file of its
// icon names ({"icons": {"f02dc": {"name": "home"}}}), the form the module reads.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "font_import/icon_names.h"

// One line that names the file and the problem.
struct FontLibraryError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct FontAddOptions {
    std::filesystem::path font;       // .ttf, .otf, .woff or .woff2 (told apart by their bytes)
    std::filesystem::path stylesheet; // the icon names from here, or
    std::filesystem::path nameMap;    // from a JSON of name to code, or with neither from the font
    std::optional<std::string> prefix;
    std::string name; // of the library folder; empty: the font's family name
    std::filesystem::path fontLibrary;
    bool force = false; // replace a library of that name
};

struct FontAddReport {
    std::filesystem::path folder;
    std::string source; // "the stylesheet", "the JSON map", "the font's glyph names"
    std::optional<std::string> prefix;
    std::size_t icons = 0;
    std::vector<ReadProblem> problems; // rules or entries left out, with their lines
};

// Builds the library folder in a temporary folder beside it and renames it into place, so
// that a failure leaves the font library as it was. Throws FontLibraryError.
FontAddReport AddFontLibrary(const FontAddOptions& options);

struct FontLibraryInfo {
    std::string name;
    std::string family;               // of its first .ttf; empty when it has none that opens
    std::optional<std::size_t> icons; // entries of its map; none when it has no map that reads
    bool hasMap = false;
    bool builtIn = false; // a font that comes with the module, shown with the module's own map
};

// Every library folder, by name; hidden folders (our temporary ones too) are left out.
std::vector<FontLibraryInfo> ListFontLibraries(const std::filesystem::path& fontLibrary);

// Removes one library folder. Throws FontLibraryError.
void RemoveFontLibrary(const std::filesystem::path& fontLibrary, const std::string& name);

// Why a name cannot be a new library folder's, or empty when it can: one plain folder name
// that is not hidden, which the module writes back exactly (no quote, valid UTF-8) and which
// leaves room for the hidden scratch folders named after it.
std::string LibraryNameProblem(const std::string& name);
