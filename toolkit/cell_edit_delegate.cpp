/*
 * Emits the line edit's committed text with its index, leaving the model unchanged.
 */
#include "cell_edit_delegate.h"

#include <QLineEdit>

void CellEditDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const
{
    if (auto* edit = qobject_cast<QLineEdit*>(editor))
        emit Committed(index, edit->text());
}
