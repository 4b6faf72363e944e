// Resource names, and the linked files copied into the published site.
#include <filesystem>
#include <system_error>

#include "core/quarnel_extension.h"
#include "core/text_helpers.h"
#include "icons/icon_font_discovery.h"
#include "output/output_helpers.h"
#include "platform/file_search.h"
#include "platform/safe_output.h"
#include "platform/text.h"

void CQuarnelExtension::IncludeResource(QnStringArray& resources)
{
    AddUnique(resources, u"jquery-1.12.4.min.js");
    if (!inlineSvgIcons && IsFontAwesome(iconFontName))
        AddUnique(resources, u"fontawesome-webfont.ttf");
}

int CQuarnelExtension::CopyFiles(QnStringView folder, QnStringView)
{
    for (const CMenuItem& item : menuItems)
        CopyLinkedFiles(folder, item);
    return 1;
}

void CQuarnelExtension::CopyLinkedFiles(QnStringView folder, const CMenuItem& item)
{
    const std::size_t at = item.url.find(kFileScheme);
    if (at != QnString::npos) {
        const QnString source = item.url.substr(at + kFileScheme.size());
        const QnString name = FileNameFromPath(source);
        // The name comes from the project: it must not lead out of the publish folder.
        if (platform::IsPlainName(name)) {
            const QnString prefix = PrepareImagesFolder(folder, source);
            // Written below the publish folder without following a link found there, so a
            // link planted in the folder never leads the copy elsewhere.
            platform::OutputFolder out(platform::ToFsPath(folder));
            out.CopyFile(platform::ToFsPath(prefix + name).string(), platform::ToFsPath(source));
        }
    }
    for (const CMenuItem& child : item.children)
        CopyLinkedFiles(folder, child);
}

QnString CQuarnelExtension::GetPublishSubFolder(QnStringView path)
{
    const std::size_t sep = FindLastPathSeparator(path);
    const QnStringView component = sep == QnStringView::npos ? path : path.substr(sep + 1);
    const std::size_t stop = component.rfind(u'.');
    if (stop == QnStringView::npos)
        return {};
    QnString extension = platform::ToLower(component.substr(stop + 1));
    platform::ReplaceAll(extension, u".", u"");

    if (!publishFolderIndexBuilt) {
        publishFolderIndex.clear();
        for (const QnString& entry : publishFolders) {
            const QnString lower = platform::ToLower(entry);
            publishFolderIndex[ExtractField(lower, 0, u'|')] = ExtractField(lower, 1, u'|');
        }
        publishFolderIndexBuilt = true;
    }
    const auto found = publishFolderIndex.find(extension);
    const QnString folder = found == publishFolderIndex.end() ? QnString() : found->second;
    // A folder entry is one name inside the publish folder; anything that would climb out of
    // it or into another tree publishes the file beside the page instead.
    if (!folder.empty() && !platform::IsPlainName(folder))
        return {};
    return folder;
}

QnString CQuarnelExtension::PrepareImagesFolder(QnStringView folder, QnStringView path)
{
    const QnString sub = GetPublishSubFolder(path);
    CreateFolderPath(QnString(folder) + sub);
    return sub.empty() ? QnString() : sub + u"/";
}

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
