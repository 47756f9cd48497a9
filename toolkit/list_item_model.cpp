/*
 * A table model whose rows are fixed arrays of strings indexed by sub-item, 0 being the item text.
 * m_columns holds an optional column per position, each naming a heading and the sub-item it
 * shows. data and flags reach a row's text only through a position's column, so a position without
 * one shows nothing and cannot be edited, though the row keeps its text. Every change emits the
 * matching Qt model signals, which keeps attached views current.
 */
#include "list_item_model.h"

namespace {

// More than any column shows. The view lays out the whole text of a cell on every repaint, only to
// cut it at the column's edge: a million-character cell would cost half a second each time.
constexpr qsizetype kShownCharacters = 1000;

QString ShownText(const QString& cell)
{
    if (cell.size() <= kShownCharacters)
        return cell;
    // The cell is cut one short of the limit to leave room for the ellipsis. If the last kept
    // character is a high surrogate, it is dropped too, so a pair is never split. A 1500-character
    // cell thus becomes 999 or 998 characters plus the ellipsis.
    qsizetype length = kShownCharacters - 1;
    if (cell.at(length - 1).isHighSurrogate())
        --length;
    return cell.left(length) + QChar(0x2026);
}

} // namespace

int ListItemModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ItemCount();
}

int ListItemModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kPositions;
}

QVariant ListItemModel::data(const QModelIndex& index, int role) const
{
    // Only display and edit text is given, and only where a column sits at the position.
    if ((role != Qt::DisplayRole && role != Qt::EditRole) || !index.isValid() || !m_columns[index.column()])
        return {};
    const QString& cell = m_items[index.row()][m_columns[index.column()]->subItem];
    // The editor gets the whole text; only the display is shortened.
    return role == Qt::EditRole ? cell : ShownText(cell);
}

QVariant ListItemModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || !IsPosition(section) || !m_columns[section])
        return {};
    if (role == Qt::DisplayRole)
        return m_columns[section]->heading;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

// A cell is edited where it stands only where a column shows it.
Qt::ItemFlags ListItemModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return m_columns[index.column()] ? flags | Qt::ItemIsEditable : flags;
}

bool ListItemModel::HasColumn(int position) const
{
    return IsPosition(position) && m_columns[position];
}

bool ListItemModel::AddColumn(int position, const QString& heading, int subItem)
{
    if (!IsPosition(position) || !IsPosition(subItem) || m_columns[position])
        return false;
    m_columns[position] = Column{heading, subItem};
    emit headerDataChanged(Qt::Horizontal, position, position);
    // Existing rows now show a sub-item at this position, so the whole column is repainted.
    if (!m_items.empty())
        emit dataChanged(index(0, position), index(ItemCount() - 1, position));
    return true;
}

bool ListItemModel::SetHeading(int position, const QString& heading)
{
    if (!HasColumn(position))
        return false;
    m_columns[position]->heading = heading;
    emit headerDataChanged(Qt::Horizontal, position, position);
    return true;
}

bool ListItemModel::RemoveColumn(int position)
{
    if (!HasColumn(position))
        return false;
    m_columns[position].reset();
    emit headerDataChanged(Qt::Horizontal, position, position);
    if (!m_items.empty())
        emit dataChanged(index(0, position), index(ItemCount() - 1, position));
    return true;
}

int ListItemModel::SubItemAt(int position) const
{
    return HasColumn(position) ? m_columns[position]->subItem : -1;
}

int ListItemModel::ItemCount() const
{
    return static_cast<int>(m_items.size());
}

bool ListItemModel::InsertItem(int item, const QString& label)
{
    if (item < 0)
        return false;
    // A negative index is refused, and one past the end appends.
    const int row = std::min(item, ItemCount());
    beginInsertRows({}, row, row);
    auto inserted = m_items.emplace(m_items.begin() + row);
    (*inserted)[0] = label;
    endInsertRows();
    return true;
}

void ListItemModel::AppendItems(std::vector<Row> rows)
{
    if (rows.empty())
        return;
    beginInsertRows({}, ItemCount(), ItemCount() + static_cast<int>(rows.size()) - 1);
    // An empty model takes the vector whole instead of moving its rows one by one.
    if (m_items.empty())
        m_items = std::move(rows);
    else
        m_items.insert(m_items.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    endInsertRows();
}

bool ListItemModel::SetCell(int item, int subItem, const QString& text)
{
    if (item < 0 || item >= ItemCount() || !IsPosition(subItem))
        return false;
    m_items[item][subItem] = text;
    // Several positions may show the same sub-item, and each gets its own dataChanged.
    for (int position = 0; position < kPositions; ++position) {
        if (m_columns[position] && m_columns[position]->subItem == subItem)
            emit dataChanged(index(item, position), index(item, position), {Qt::DisplayRole});
    }
    return true;
}

QString ListItemModel::Cell(int item, int subItem) const
{
    if (item < 0 || item >= ItemCount() || !IsPosition(subItem))
        return {};
    return m_items[item][subItem];
}

const std::vector<ListItemModel::Row>& ListItemModel::Items() const
{
    return m_items;
}

bool ListItemModel::RemoveItem(int item)
{
    if (item < 0 || item >= ItemCount())
        return false;
    beginRemoveRows({}, item, item);
    m_items.erase(m_items.begin() + item);
    endRemoveRows();
    return true;
}

void ListItemModel::RemoveAllItems()
{
    // A reset replaces the per-row removal signals in one step.
    beginResetModel();
    m_items.clear();
    endResetModel();
}

std::vector<ListItemModel::Row> ListItemModel::TakeItemsFrom(int item)
{
    if (item < 0 || item >= ItemCount())
        return {};
    // The rows are moved out before they are erased, and the removal covers item through the last
    // row.
    beginRemoveRows({}, item, ItemCount() - 1);
    std::vector<Row> taken(std::make_move_iterator(m_items.begin() + item), std::make_move_iterator(m_items.end()));
    m_items.erase(m_items.begin() + item, m_items.end());
    endRemoveRows();
    return taken;
}

bool ListItemModel::IsPosition(int position)
{
    return position >= 0 && position < kPositions;
}
