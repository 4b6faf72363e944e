// Where linked files go in the published site: the host's entries "extension|sub-folder"
// (the last entry of an extension counts) and the sub-folder of a file's path.
#pragma once

#include <unordered_map>

#include "quarnel/types.h"

namespace output {

class PublishFolders {
public:
    // Replaces the entries whole.
    void Assign(const QnStringArray& folders);
    const QnStringArray& Entries() const { return entries; }
    bool operator==(const QnStringArray& other) const { return entries == other; }
    bool operator!=(const QnStringArray& other) const { return entries != other; }

    // The sub-folder of the publish folder that a file of path's extension goes to (the
    // extension compared in lower case); empty when there is none or when the entry is not one
    // plain name inside the publish folder.
    QnString SubFolderOf(QnStringView path) const;

private:
    QnStringArray entries;
    // Each lower-case extension's folder, made when a linked file first asks, so that a link
    // finds its folder without a walk over the list and objects without linked files never
    // index it.
    mutable std::unordered_map<QnString, QnString> index;
    mutable bool indexBuilt = false;
};

} // namespace output
