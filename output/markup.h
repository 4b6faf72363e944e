// The menu's markup, and file links rewritten to their place in the published site.
#pragma once

#include "core/menu_settings.h"
#include "icons/icon_library.h"
#include "output/publish_folders.h"
#include "quarnel/types.h"

namespace output {

// url with a linked file's folder replaced by its place beside the published page.
QnString RealUrl(const PublishFolders& folders, QnStringView url);
// The wrapper, the items' links with their icons and the toggle button.
QnString MenuMarkup(const MenuSettings& settings, const icons::IconLibrary& library, const PublishFolders& folders);

} // namespace output
