// What a published page needs besides its markup: the module's resources and the files the
// items link to, copied into the publish folder.
#pragma once

#include "core/menu_item.h"
#include "core/menu_settings.h"
#include "output/publish_folders.h"
#include "quarnel/types.h"

namespace output {

// Adds the names of the resources the menu's page needs (each once) to resources.
void IncludeResources(const MenuSettings& settings, QnStringArray& resources);
// Copies the files linked by the items, and their children's, into folder.
void CopyLinkedFiles(const MenuSettings& settings, const PublishFolders& folders, QnStringView folder);
// Copies the file item links to (and its children's) into folder.
void CopyLinkedFiles(const PublishFolders& folders, QnStringView folder, const CMenuItem& item);
// Creates the sub-folder of folder that a file of path goes to; its name and "/", or empty.
QnString PrepareImagesFolder(const PublishFolders& folders, QnStringView folder, QnStringView path);

} // namespace output
