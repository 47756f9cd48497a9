#pragma once

#include "reopen/published_folder.h"

#include <QString>

#include <array>
#include <vector>

// What a window holds beside what it last published or read: the records and the captions.
struct TableContents
{
    std::vector<ListRow> rows;
    std::array<QString, 4> captions;

    bool operator==(const TableContents&) const = default;
};

// How the window's table differs from the published one. A record whose cells changed counts as
// new, and its old version as deleted.
struct UnpublishedChanges
{
    qsizetype newRecords = 0;
    qsizetype deletedRecords = 0;
    bool reordered = false;
    bool captionsChanged = false;

    bool Any() const { return newRecords > 0 || deletedRecords > 0 || reordered || captionsChanged; }
};

UnpublishedChanges CompareWithPublished(const TableContents& current, const TableContents& published);

// The changes as lines for a person: "Not published yet:" and one line for each kind of change.
QString DescribeUnpublished(const UnpublishedChanges& changes);
