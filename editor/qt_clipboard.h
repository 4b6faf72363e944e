// The clipboard interface over the system clipboard (QClipboard), each format name used as
// the QMimeData format, so that other programs see "QNL_MENU_DATA" by its own name.
#pragma once

#include "platform/clipboard.h"

class CQtClipboard : public platform::IClipboard {
public:
    bool HasFormat(const std::string& format) const override;
    bool GetData(const std::string& format, std::vector<std::uint8_t>& bytes) const override;
    void SetData(const std::string& format, const std::vector<std::uint8_t>& bytes) override;

    // Installs one process-wide instance unless a clipboard is installed already.
    static void InstallIfNone();
};
