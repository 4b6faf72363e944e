// The sub-folders of the publish folder by file extension.
#include "output/publish_folders.h"

#include "core/text_helpers.h"
#include "output/output_helpers.h"
#include "platform/file_search.h"
#include "platform/text.h"

namespace output {

void PublishFolders::Assign(const QnStringArray& folders)
{
    entries.assign(folders.begin(), folders.end());
    index.clear();
    indexBuilt = false;
}

QnString PublishFolders::SubFolderOf(QnStringView path) const
{
    const std::size_t sep = FindLastPathSeparator(path);
    const QnStringView component = sep == QnStringView::npos ? path : path.substr(sep + 1);
    const std::size_t stop = component.rfind(u'.');
    if (stop == QnStringView::npos)
        return {};
    QnString extension = platform::ToLower(component.substr(stop + 1));
    platform::ReplaceAll(extension, u".", u"");

    if (!indexBuilt) {
        index.clear();
        for (const QnString& entry : entries) {
            const QnString lower = platform::ToLower(entry);
            index[ExtractField(lower, 0, u'|')] = ExtractField(lower, 1, u'|');
        }
        indexBuilt = true;
    }
    const auto found = index.find(extension);
    const QnString folder = found == index.end() ? QnString() : found->second;
    // A folder entry is one name inside the publish folder; anything that would climb out of
    // it or into another tree publishes the file beside the page instead.
    if (!folder.empty() && !platform::IsPlainName(folder))
        return {};
    return folder;
}

} // namespace output
