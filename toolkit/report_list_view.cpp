/*
 * A flat list view over its own ListItemModel. A delegate commit is passed on as CellEdited, with
 * the column turned into a sub-item. edit records the cell that opened an editor, so closeEditor
 * can move Tab and Shift+Tab along that row. keyPressEvent hands the copy key to the owner and
 * makes F2 start from the row's first cell.
 */
#include "report_list_view.h"

#include "cell_edit_delegate.h"

#include <QHeaderView>
#include <QKeyEvent>

ReportListView::ReportListView(QWidget* parent)
    : QTreeView(parent)
{
    setModel(&m_items);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSortingEnabled(false);
    setAllColumnsShowFocus(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::DoubleClicked);
    auto* delegate = new CellEditDelegate(this);
    setItemDelegate(delegate);
    connect(delegate, &CellEditDelegate::Committed, this, [this](const QModelIndex& cell, const QString& text) {
        // SubItemAt turns the edited column position into the sub-item the owner stores; it gives
        // -1 for a position without a column.
        emit CellEdited(cell.row(), m_items.SubItemAt(cell.column()), text);
    });
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    header()->setSectionResizeMode(QHeaderView::Interactive);
    // All four positions start hidden; CellBeside skips hidden sections when it moves the editor.
    for (int position = 0; position < ListItemModel::kPositions; ++position)
        header()->setSectionHidden(position, true);
}

ListItemModel& ReportListView::items()
{
    return m_items;
}

const ListItemModel& ReportListView::items() const
{
    return m_items;
}

void ReportListView::SetShowSelectionAlways(bool always)
{
    QPalette colours = palette();
    const QPalette::ColorGroup group = always ? QPalette::Active : QPalette::Inactive;
    // With always set, the inactive highlight takes the active colours, so an unfocused list looks
    // focused; with it cleared, the inactive colours are written back over themselves.
    colours.setColor(QPalette::Inactive, QPalette::Highlight, colours.color(group, QPalette::Highlight));
    colours.setColor(QPalette::Inactive, QPalette::HighlightedText, colours.color(group, QPalette::HighlightedText));
    setPalette(colours);
}

bool ReportListView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    // Only an editor that actually opened is recorded, so a refused edit keeps the earlier cell.
    if (!QTreeView::edit(index, trigger, event))
        return false;
    // A persistent index follows the cell if rows move while the editor is open.
    m_editedCell = index;
    return true;
}

// Tab and Shift+Tab stay in the row: the view alone would move the editor down the column.
void ReportListView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    const bool moves = hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem;
    const QModelIndex edited = m_editedCell;
    // NoHint stops the base view from opening its own editor on the next cell down the column; the
    // move along the row follows.
    QTreeView::closeEditor(editor, moves ? QAbstractItemDelegate::NoHint : hint);
    if (!moves)
        return;
    // For example, with columns at positions 0 and 2, Tab from 0 reaches 2, and Shift+Tab from 0
    // finds nothing, so the editor only closes.
    const QModelIndex next = CellBeside(edited, hint == QAbstractItemDelegate::EditNextItem ? 1 : -1);
    if (!next.isValid())
        return;
    // NoUpdate moves the current cell but leaves the selection as it was.
    selectionModel()->setCurrentIndex(next, QItemSelectionModel::NoUpdate);
    edit(next, AllEditTriggers, nullptr);
}

// F2 edits the current row from its first cell, wherever in the row the focus stands. The view
// alone would copy the current cell only.
void ReportListView::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy)) {
        emit CopyRequested();
        return;
    }
    const QModelIndex current = currentIndex();
    // F2 while an editor is open, or with no current cell, gets the default handling.
    if (event->key() != Qt::Key_F2 || state() == EditingState || !current.isValid()) {
        QTreeView::keyPressEvent(event);
        return;
    }
    const QModelIndex first = m_items.index(current.row(), 0);
    selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
    edit(first, AllEditTriggers, event);
}

QModelIndex ReportListView::CellBeside(const QModelIndex& cell, int step) const
{
    if (!cell.isValid())
        return {};
    // Walks by step from the next position and stops outside 0 to kPositions - 1.
    for (int position = cell.column() + step; position >= 0 && position < ListItemModel::kPositions; position += step) {
        if (m_items.HasColumn(position) && !header()->isSectionHidden(position))
            return m_items.index(cell.row(), position);
    }
    return {};
}
