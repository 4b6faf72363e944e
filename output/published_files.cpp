// Resource names, and the linked files copied into the published site.
#include "output/published_files.h"

#include <filesystem>
#include <system_error>

#include "core/text_helpers.h"
#include "icons/icon_font_discovery.h"
#include "output/output_helpers.h"
#include "platform/file_search.h"
#include "platform/safe_output.h"
#include "platform/text.h"

namespace output {

void IncludeResources(const MenuSettings& settings, QnStringArray& resources)
{
    AddUnique(resources, u"jquery-1.12.4.min.js");
    if (!settings.inlineSvgIcons && IsFontAwesome(settings.iconFontName))
        AddUnique(resources, u"fontawesome-webfont.ttf");
}

void CopyLinkedFiles(const MenuSettings& settings, const PublishFolders& folders, QnStringView folder)
{
    for (const CMenuItem& item : settings.menuItems)
        CopyLinkedFiles(folders, folder, item);
}

void CopyLinkedFiles(const PublishFolders& folders, QnStringView folder, const CMenuItem& item)
{
    const std::size_t at = item.url.find(kFileScheme);
    if (at != QnString::npos) {
        const QnString source = item.url.substr(at + kFileScheme.size());
        const QnString name = FileNameFromPath(source);
        // The name comes from the project: it must not lead out of the publish folder.
        if (platform::IsPlainName(name)) {
            const QnString prefix = PrepareImagesFolder(folders, folder, source);
            // Written below the publish folder without following a link found there, so a
            // link planted in the folder never leads the copy elsewhere.
            platform::OutputFolder out(platform::ToFsPath(folder));
            out.CopyFile(platform::ToFsPath(prefix + name).string(), platform::ToFsPath(source));
        }
    }
    for (const CMenuItem& child : item.children)
        CopyLinkedFiles(folders, folder, child);
}

QnString PrepareImagesFolder(const PublishFolders& folders, QnStringView folder, QnStringView path)
{
    const QnString sub = folders.SubFolderOf(path);
    CreateFolderPath(QnString(folder) + sub);
    return sub.empty() ? QnString() : sub + u"/";
}

} // namespace output

bool CreateFolderPath(std::u16string_view path)
{
    std::error_code ec;
    for (std::size_t i = 1; i < path.size(); ++i)
        if (IsPathSeparator(path[i]))
            std::filesystem::create_directory(platform::ToFsPath(path.substr(0, i)), ec);
    return std::filesystem::create_directory(platform::ToFsPath(path), ec);
}

std::u16string FileNameFromPath(std::u16string_view path)
{
    const std::size_t sep = FindLastPathSeparator(path);
    return std::u16string(sep == std::u16string_view::npos ? path : path.substr(sep + 1));
}
