/*
 * CListCtrl forwards to the attached ReportListView: cell data goes to its items() model, and
 * column visibility to its header, which is kept in step with the model's columns. Every call made
 * without an attached view returns -1, false, 0 or an empty result. Handlers are connected with
 * the view as context, so they end when the view does.
 */
#include "list_control.h"

#include "report_list_view.h"

#include <QHeaderView>
#include <QItemSelectionModel>

#include <algorithm>

void CListCtrl::Attach(QWidget* control)
{
    m_view = qobject_cast<ReportListView*>(control);
}

int CListCtrl::InsertColumn(int column, const QString& heading, ColumnFormat, int width, int subItem)
{
    // A negative subItem becomes 0, the item text. The model refuses a taken or out-of-range
    // position.
    if (!m_view || !m_view->items().AddColumn(column, heading, subItem < 0 ? 0 : subItem))
        return -1;
    QHeaderView& header = *m_view->header();
    // The section is shown again because DeleteColumn hid it. A negative width keeps the header's
    // current width.
    header.setSectionHidden(column, false);
    if (width >= 0)
        header.resizeSection(column, width);
    return column;
}

bool CListCtrl::SetColumnHeading(int column, const QString& heading)
{
    return m_view && m_view->items().SetHeading(column, heading);
}

bool CListCtrl::DeleteColumn(int column)
{
    if (!m_view || !m_view->items().RemoveColumn(column))
        return false;
    m_view->header()->setSectionHidden(column, true);
    return true;
}

bool CListCtrl::HasColumn(int column) const
{
    return m_view && m_view->items().HasColumn(column);
}

int CListCtrl::GetItemCount() const
{
    return m_view ? m_view->items().ItemCount() : 0;
}

int CListCtrl::InsertItem(int item, const QString& label)
{
    if (!m_view || !m_view->items().InsertItem(item, label))
        return -1;
    // The model appends an index past the end, so the result is clamped. Inserting at 10 into 3
    // rows puts the row at 3, and min(10, 4 - 1) gives 3.
    return std::min(item, GetItemCount() - 1);
}

bool CListCtrl::SetItemText(int item, int subItem, const QString& text)
{
    return m_view && m_view->items().SetCell(item, subItem, text);
}

bool CListCtrl::AppendItems(std::vector<std::array<QString, 4>> rows)
{
    if (!m_view)
        return false;
    m_view->items().AppendItems(std::move(rows));
    return true;
}

QString CListCtrl::GetItemText(int item, int subItem) const
{
    return m_view ? m_view->items().Cell(item, subItem) : QString();
}

std::vector<std::array<QString, 4>> CListCtrl::GetAllItems() const
{
    return m_view ? m_view->items().Items() : std::vector<std::array<QString, 4>>();
}

int CListCtrl::GetFirstSelectedItem() const
{
    if (!m_view)
        return -1;
    int first = -1;
    // Selection ranges come in no set order, so the smallest top row is kept.
    for (const QItemSelectionRange& range : m_view->selectionModel()->selection()) {
        if (first < 0 || range.top() < first)
            first = range.top();
    }
    return first;
}

bool CListCtrl::DeleteItem(int item)
{
    return m_view && m_view->items().RemoveItem(item);
}

bool CListCtrl::DeleteAllItems()
{
    if (!m_view)
        return false;
    m_view->items().RemoveAllItems();
    return true;
}

std::vector<std::array<QString, 4>> CListCtrl::TakeItemsFrom(int item)
{
    return m_view ? m_view->items().TakeItemsFrom(item) : std::vector<std::array<QString, 4>>();
}

bool CListCtrl::EnsureVisible(int item)
{
    // Rows outside the list are refused before an index is built.
    if (!m_view || item < 0 || item >= GetItemCount())
        return false;
    // Column 0 is used only to name the row for scrolling.
    m_view->scrollTo(m_view->items().index(item, 0));
    return true;
}

void CListCtrl::OnCellEdited(std::function<void(int item, int subItem, const QString& text)> handler)
{
    if (m_view)
        QObject::connect(m_view, &ReportListView::CellEdited, m_view, std::move(handler));
}

void CListCtrl::OnCopy(std::function<void()> handler)
{
    if (m_view)
        QObject::connect(m_view, &ReportListView::CopyRequested, m_view, std::move(handler));
}

std::vector<int> CListCtrl::GetSelectedItems() const
{
    std::vector<int> items;
    if (!m_view)
        return items;
    // A row can fall in more than one range, so the rows are sorted and repeats are removed.
    for (const QItemSelectionRange& range : m_view->selectionModel()->selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row)
            items.push_back(row);
    }
    std::ranges::sort(items);
    items.erase(std::unique(items.begin(), items.end()), items.end());
    return items;
}
