/*
 * Compares the window's records and captions with those last published and words the difference
 * for a question. CompareWithPublished counts the rows each side lacks as multisets, so rows that
 * differ only in order count as reordered, and DescribeUnpublished puts a heading above one bullet
 * line per kind of change.
 */
#include "unpublished_changes.h"

#include "res/resource.h"
#include "toolkit/string_resources.h"

#include <QHash>

#include <unordered_map>

namespace {

// Hashes all four cells, so rows with equal cells fall in the same bucket of the counting map.
struct RowHash
{
    std::size_t operator()(const ListRow& row) const { return qHashMulti(0, row[0], row[1], row[2], row[3]); }
};

// Counts the rows of one list that the other lacks, as multisets: a row typed twice is two rows.
qsizetype RowsMissingFrom(const std::vector<ListRow>& rows, const std::vector<ListRow>& other)
{
    std::unordered_map<ListRow, qsizetype, RowHash> counts;
    for (const ListRow& row : other)
        ++counts[row];
    qsizetype missing = 0;
    for (const ListRow& row : rows) {
        auto found = counts.find(row);
        // A count at zero means every copy in other is already matched: rows {A, A} against other
        // {A} leave the second A missing, giving 1.
        if (found == counts.end() || found->second == 0)
            ++missing;
        else
            --found->second;
    }
    return missing;
}

QString CountLine(qsizetype count, unsigned oneId, unsigned manyId)
{
    return count == 1 ? LoadString(oneId) : LoadString(manyId, {QString::number(count)});
}

} // namespace

UnpublishedChanges CompareWithPublished(const TableContents& current, const TableContents& published)
{
    UnpublishedChanges changes;
    changes.captionsChanged = current.captions != published.captions;
    // Equal lists skip the counting; the captions were compared already.
    if (current.rows == published.rows)
        return changes;
    changes.newRecords = RowsMissingFrom(current.rows, published.rows);
    changes.deletedRecords = RowsMissingFrom(published.rows, current.rows);
    // Same rows with the same counts in unequal lists can only differ in order.
    changes.reordered = changes.newRecords == 0 && changes.deletedRecords == 0;
    return changes;
}

QString DescribeUnpublished(const UnpublishedChanges& changes)
{
    QStringList lines {LoadString(IDS_UNPUBLISHED_HEAD)};
    if (changes.newRecords > 0)
        lines.append(CountLine(changes.newRecords, IDS_UNPUBLISHED_NEW_RECORD, IDS_UNPUBLISHED_NEW_RECORDS));
    if (changes.deletedRecords > 0)
        lines.append(CountLine(changes.deletedRecords, IDS_UNPUBLISHED_DELETED_RECORD, IDS_UNPUBLISHED_DELETED_RECORDS));
    if (changes.reordered)
        lines.append(LoadString(IDS_UNPUBLISHED_ORDER));
    if (changes.captionsChanged)
        lines.append(LoadString(IDS_UNPUBLISHED_CATEGORIES));
    // With no change set, the result is the heading alone.
    return lines.join(QStringLiteral("\n\u2022 "));
}
