#pragma once

#include "list_item_model.h"

#include <QPersistentModelIndex>
#include <QTreeView>

// A list in report view: rows of four cells, a column per list position that has been added,
// several rows selectable, nothing sortable. Positions without a column stay hidden. A double
// click, or F2 on the current row's first cell, opens an editor on a cell; Tab and Shift+Tab move
// it to the next and previous cell of the row, Enter commits and Escape cancels. A committed text
// is reported by CellEdited and left to the list's owner to put in, as the copy key is.
class ReportListView : public QTreeView
{
    Q_OBJECT

public:
    explicit ReportListView(QWidget* parent = nullptr);

    ListItemModel& items();
    const ListItemModel& items() const;

    // The selection stays visible while the list does not have the focus.
    void SetShowSelectionAlways(bool always);

signals:
    void CellEdited(int item, int subItem, const QString& text);
    // The copy key was pressed: the list's owner copies what it means by the selection.
    void CopyRequested();

protected:
    using QTreeView::edit;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The cell of the same row step columns on, skipping positions without a column; none past
    // either end.
    QModelIndex CellBeside(const QModelIndex& cell, int step) const;

    ListItemModel m_items;
    QPersistentModelIndex m_editedCell;
};
