#pragma once

#include <QStyledItemDelegate>

// Edits a cell of a report list in a line edit, and reports the text committed rather than
// writing it into the model, so that the owner of the list decides how the change is made.
class CellEditDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

signals:
    void Committed(const QModelIndex& index, const QString& text) const;
};
