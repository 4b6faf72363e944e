// The clipboard as the menu transfer sees it: bytes under a registered format name.
//
// The editor supplies a QClipboard implementation; tests may use a small in-memory one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class IClipboard {
public:
    virtual ~IClipboard() = default;

    // Whether the clipboard currently offers data under the format.
    virtual bool HasFormat(const std::string& format) const = 0;
    // The data under the format; false when there is none.
    virtual bool GetData(const std::string& format, std::vector<std::uint8_t>& bytes) const = 0;
    // Replaces the clipboard's whole content with bytes under the format.
    virtual void SetData(const std::string& format, const std::vector<std::uint8_t>& bytes) = 0;
};

// The clipboard the module uses; null until the editor (or a test) installs one.
IClipboard* GetClipboard();
void SetClipboard(IClipboard* clipboard);

} // namespace platform
