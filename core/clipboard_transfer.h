// The menu's clipboard transfer: the top-level items' five strings travel as a record list
// under the format "QNL_MENU_DATA", so any program that writes the same bytes can exchange
// menus with us. Colours and children stay behind.
#pragma once

#include <vector>

#include "core/menu_item.h"
#include "platform/clipboard.h"

// Puts the records on the clipboard, replacing its content. Does nothing without a
// clipboard or before the format is registered.
void CopyMenuToClipboard(const std::vector<CMenuBarItem>& records,
                         platform::IClipboard* clipboard = platform::GetClipboard());

// Loads the records from the clipboard when it offers the format; true when at least one
// was loaded, and only then are records replaced. A malformed payload throws
// CArchiveException and leaves records unchanged.
bool PasteMenuFromClipboard(std::vector<CMenuBarItem>& records,
                            platform::IClipboard* clipboard = platform::GetClipboard());

// Whether the clipboard currently offers the format.
bool IsMenuOnClipboard(const platform::IClipboard* clipboard = platform::GetClipboard());

// One record per top-level item, without children.
std::vector<CMenuBarItem> MenuToClipboardRecords(const std::vector<CMenuItem>& items);
// One top-level item per record, without colours of its own and without children.
std::vector<CMenuItem> MenuFromClipboardRecords(const std::vector<CMenuBarItem>& records);
