#pragma once

#include "publish/publish.h"
#include "reopen/published_folder.h"

#include <QString>
#include <QUndoCommand>

#include <array>
#include <functional>
#include <vector>

class CListCtrl;

// The changes a person makes to the record list and the category names, each one step that can
// be undone and done again. A command does its change when it is pushed onto the undo stack.

class AddRecordCommand : public QUndoCommand
{
public:
    AddRecordCommand(CListCtrl& list, ListRow row);

    void redo() override;
    void undo() override;

private:
    CListCtrl& m_list;
    ListRow m_row;
    int m_index = 0;
};

class DeleteRecordCommand : public QUndoCommand
{
public:
    DeleteRecordCommand(CListCtrl& list, int index);

    void redo() override;
    void undo() override;

private:
    CListCtrl& m_list;
    int m_index;
    ListRow m_row;
};

// A cell of a row given a new text, as committed in its editor where it stands.
class EditCellCommand : public QUndoCommand
{
public:
    EditCellCommand(CListCtrl& list, int index, int subItem, QString text);

    void redo() override;
    void undo() override;

private:
    CListCtrl& m_list;
    int m_index;
    int m_subItem;
    QString m_text;
    QString m_before;
};

// Records as rows of the list, for appending them.
std::vector<ListRow> AsListRows(const std::vector<Record>& records);

// Rows appended after the last one in one step, as pasted or imported; text names the step.
class AppendRecordsCommand : public QUndoCommand
{
public:
    AppendRecordsCommand(CListCtrl& list, std::vector<ListRow> rows, const QString& text, QUndoCommand* parent = nullptr);

    void redo() override;
    void undo() override;

private:
    CListCtrl& m_list;
    std::vector<ListRow> m_rows;
    int m_first = 0;
};

class ClearAllCommand : public QUndoCommand
{
public:
    explicit ClearAllCommand(CListCtrl& list);

    void redo() override;
    void undo() override;

private:
    CListCtrl& m_list;
    std::vector<ListRow> m_rows;
};

// The category names as the record-entry window shows them: the names taken (which are the list's
// headings), the texts of the category display fields, and which list positions have a column.
struct CategoryState
{
    std::array<QString, 4> names;
    std::array<QString, 4> displayTexts;
    std::array<bool, 4> columns {};

    bool operator==(const CategoryState&) const = default;
};

// The state after the category dialog handed back names: every column gets its name as heading,
// display fields 1 and 2 show names 1 and 2, and a name 3 or 4 that is given gets its column and
// display field; an empty name 3 or 4 leaves both as they were, so a column once there stays.
CategoryState StateAfterNames(const CategoryState& before, const std::array<QString, 4>& names);

class ChangeCategoryCommand : public QUndoCommand
{
public:
    using Apply = std::function<void(const CategoryState&)>;

    ChangeCategoryCommand(Apply apply, CategoryState before, CategoryState after, QUndoCommand* parent = nullptr);

    void redo() override;
    void undo() override;

private:
    Apply m_apply;
    CategoryState m_before;
    CategoryState m_after;
};
