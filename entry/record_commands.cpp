/*
 * Each command holds a reference to the list and changes it in redo, keeping in its own fields
 * what undo needs to put back. That saved state is read at redo time, not at construction, so the
 * list's contents when the step is done or redone are what undo restores. Undo relies on the undo
 * stack replaying steps in reverse, so the row indices saved at redo still point at the same rows.
 * Category changes hand whole before and after states to a callback.
 */
#include "record_commands.h"

#include "res/resource.h"
#include "toolkit/list_control.h"
#include "toolkit/string_resources.h"

#include <utility>

namespace {

// Column 0 creates the row; sub-items 1 to 3 are then set on it.
void InsertRow(CListCtrl& list, int index, const ListRow& row)
{
    list.InsertItem(index, row[0]);
    for (int subItem = 1; subItem < 4; ++subItem)
        list.SetItemText(index, subItem, row[subItem]);
}

ListRow ReadRow(const CListCtrl& list, int index)
{
    ListRow row;
    for (int subItem = 0; subItem < 4; ++subItem)
        row[subItem] = list.GetItemText(index, subItem);
    return row;
}

} // namespace

AddRecordCommand::AddRecordCommand(CListCtrl& list, ListRow row)
    : QUndoCommand(LoadString(IDS_ACTION_ADD))
    , m_list(list)
    , m_row(std::move(row))
{
}

// The new row comes into view but is not selected.
void AddRecordCommand::redo()
{
    // The row goes after the last one: with 5 rows it lands at index 5, and undo deletes index 5.
    m_index = m_list.GetItemCount();
    InsertRow(m_list, m_index, m_row);
    m_list.EnsureVisible(m_index);
}

void AddRecordCommand::undo()
{
    m_list.DeleteItem(m_index);
}

DeleteRecordCommand::DeleteRecordCommand(CListCtrl& list, int index)
    : QUndoCommand(LoadString(IDS_ACTION_DELETE))
    , m_list(list)
    , m_index(index)
{
}

void DeleteRecordCommand::redo()
{
    // The row is read again at each redo, so undo reinserts it at the same index with the text it
    // had then.
    m_row = ReadRow(m_list, m_index);
    m_list.DeleteItem(m_index);
}

void DeleteRecordCommand::undo()
{
    InsertRow(m_list, m_index, m_row);
    m_list.EnsureVisible(m_index);
}

EditCellCommand::EditCellCommand(CListCtrl& list, int index, int subItem, QString text)
    : QUndoCommand(LoadString(IDS_ACTION_EDIT))
    , m_list(list)
    , m_index(index)
    , m_subItem(subItem)
    , m_text(std::move(text))
{
}

void EditCellCommand::redo()
{
    // The old text is kept at each redo, so undo restores what the cell held just before.
    m_before = m_list.GetItemText(m_index, m_subItem);
    m_list.SetItemText(m_index, m_subItem, m_text);
    m_list.EnsureVisible(m_index);
}

void EditCellCommand::undo()
{
    m_list.SetItemText(m_index, m_subItem, m_before);
    m_list.EnsureVisible(m_index);
}

std::vector<ListRow> AsListRows(const std::vector<Record>& records)
{
    std::vector<ListRow> rows;
    rows.reserve(records.size());
    for (const Record& record : records) {
        ListRow& row = rows.emplace_back();
        for (std::size_t position = 0; position < row.size(); ++position)
            row[position] = QString::fromStdString(record[position]);
    }
    return rows;
}

AppendRecordsCommand::AppendRecordsCommand(CListCtrl& list, std::vector<ListRow> rows, const QString& text, QUndoCommand* parent)
    : QUndoCommand(text, parent)
    , m_list(list)
    , m_rows(std::move(rows))
{
}

// The rows are handed to the list and taken back from it on undo, so that a large table is
// never held twice.
void AppendRecordsCommand::redo()
{
    // With 10 rows and 3 appended, the new rows are 10 to 12, and undo takes back everything from
    // 10.
    m_first = m_list.GetItemCount();
    // The exchange leaves m_rows empty while the list owns the rows.
    m_list.AppendItems(std::exchange(m_rows, {}));
    m_list.EnsureVisible(m_first);
}

void AppendRecordsCommand::undo()
{
    m_rows = m_list.TakeItemsFrom(m_first);
}

ClearAllCommand::ClearAllCommand(CListCtrl& list)
    : QUndoCommand(LoadString(IDS_ACTION_CLEAR_ALL))
    , m_list(list)
{
}

void ClearAllCommand::redo()
{
    // The rows are copied out before deleting, and undo appends them back into the empty list in
    // the same order.
    m_rows = m_list.GetAllItems();
    m_list.DeleteAllItems();
}

void ClearAllCommand::undo()
{
    m_list.AppendItems(std::exchange(m_rows, {}));
}

CategoryState StateAfterNames(const CategoryState& before, const std::array<QString, 4>& names)
{
    // Copying before keeps the column flags of positions 0 and 1, and any position left empty, as
    // they were. With names A, B, empty, D, position 3 gets a column and shows D, while position 2
    // stays unchanged.
    CategoryState after = before;
    after.names = names;
    after.displayTexts[0] = names[0];
    after.displayTexts[1] = names[1];
    for (std::size_t position = 2; position < names.size(); ++position) {
        if (names[position].isEmpty())
            continue;
        after.columns[position] = true;
        after.displayTexts[position] = names[position];
    }
    return after;
}

ChangeCategoryCommand::ChangeCategoryCommand(Apply apply, CategoryState before, CategoryState after, QUndoCommand* parent)
    : QUndoCommand(LoadString(IDS_ACTION_CHANGE_CATEGORY), parent)
    , m_apply(std::move(apply))
    , m_before(std::move(before))
    , m_after(std::move(after))
{
}

void ChangeCategoryCommand::redo()
{
    m_apply(m_after);
}

void ChangeCategoryCommand::undo()
{
    m_apply(m_before);
}
