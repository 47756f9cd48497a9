#pragma once

#include <QPointer>
#include <QString>

#include <array>
#include <functional>
#include <vector>

class QWidget;
class ReportListView;

enum class ColumnFormat
{
    Left,
};

// The record list control by id. Its columns sit at fixed list positions 0 to 3: a column is
// placed at the position asked for, also beyond the last existing one, and a position that is
// taken refuses a second column. Every row keeps the item text and sub-items 1 to 3, also those
// of positions that have no column yet.
class CListCtrl
{
public:
    void Attach(QWidget* control);

    // subItem -1 makes the column show the item text. Returns the position, or -1 if refused.
    int InsertColumn(int column, const QString& heading, ColumnFormat format = ColumnFormat::Left,
                     int width = -1, int subItem = -1);
    // Replaces the heading only; a position without a column is left alone.
    bool SetColumnHeading(int column, const QString& heading);
    // Hides the column; the rows keep their cells, which a column added there later shows again.
    bool DeleteColumn(int column);
    bool HasColumn(int column) const;

    int GetItemCount() const;
    // Inserts a row with its label at the index (past the end: appended); returns its index or -1.
    int InsertItem(int item, const QString& label);
    bool SetItemText(int item, int subItem, const QString& text);
    // Appends rows of item text and sub-items 1 to 3 in one step, as if each had been inserted.
    bool AppendItems(std::vector<std::array<QString, 4>> rows);
    QString GetItemText(int item, int subItem) const;
    // Every row's item text and sub-items 1 to 3, in display order.
    std::vector<std::array<QString, 4>> GetAllItems() const;
    // The lowest-numbered selected row, or -1 when none is selected.
    int GetFirstSelectedItem() const;
    bool DeleteItem(int item);
    bool DeleteAllItems();
    // Removes the rows from item on in one step and hands them back.
    std::vector<std::array<QString, 4>> TakeItemsFrom(int item);
    // Scrolls the list, if need be, so that the row is in view; the selection stays as it is.
    bool EnsureVisible(int item);
    // Called with the text a person commits in a cell's editor; the cell keeps its text until
    // the handler sets it.
    void OnCellEdited(std::function<void(int item, int subItem, const QString& text)> handler);
    // Called when the copy key is pressed in the list.
    void OnCopy(std::function<void()> handler);
    // The selected rows, lowest first.
    std::vector<int> GetSelectedItems() const;

private:
    QPointer<ReportListView> m_view;
};
