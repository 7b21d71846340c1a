/*
 * Serves list-view rows in one of two modes. In owner-data mode only a count is stored and cell
 * texts come from a callback; in held-item mode each row's texts are stored in a string list.
 * itemCount picks the count for the active mode, and rowCount, data and text all go through it.
 * Most edit calls do nothing in the other mode. Columns exist in both modes and limit which cells
 * data answers for, with text as the single path to cell strings.
 */
#include "OwnerDataModel.h"

namespace platform::framework {

OwnerDataModel::OwnerDataModel(QObject* parent) : QAbstractTableModel(parent)
{
}

void OwnerDataModel::setOwnerData(bool ownerData)
{
    // Switching modes drops both the count and the held items in one reset, so rows from one mode
    // never show in the other.
    if (ownerData == m_ownerData)
        return;
    beginResetModel();
    m_ownerData = ownerData;
    m_count = 0;
    m_items.clear();
    endResetModel();
}

void OwnerDataModel::setItemCount(int count)
{
    // Held-item models ignore this call, because their count comes from m_items.
    if (!m_ownerData)
        return;
    beginResetModel();
    // A negative count clamps to zero, so -5 gives an empty list.
    m_count = qMax(0, count);
    endResetModel();
}

int OwnerDataModel::insertItem(int index, const QString& text)
{
    if (m_ownerData || index < 0)
        return -1;
    // An index past the end appends. With 3 items, index 10 becomes 3, and 3 is returned.
    index = qMin(index, int(m_items.size()));
    beginInsertRows({}, index, index);
    m_items.insert(index, QStringList{text});
    endInsertRows();
    return index;
}

bool OwnerDataModel::removeItem(int index)
{
    if (m_ownerData || index < 0 || index >= m_items.size())
        return false;
    beginRemoveRows({}, index, index);
    m_items.removeAt(index);
    endRemoveRows();
    return true;
}

void OwnerDataModel::removeAllItems()
{
    // Clears both stores, so this works in either mode.
    beginResetModel();
    m_count = 0;
    m_items.clear();
    endResetModel();
}

bool OwnerDataModel::setItemText(int item, int subItem, const QString& text)
{
    if (m_ownerData || item < 0 || item >= m_items.size() || subItem < 0)
        return false;
    QStringList& texts = m_items[item];
    // Missing earlier subitems are filled with empty strings. Setting subItem 2 on an item with
    // one text gives the texts [text0, "", new].
    while (texts.size() <= subItem)
        texts.append(QString());
    texts[subItem] = text;
    // A text beyond the current columns is stored but emits no signal, since no view cell shows
    // it.
    if (subItem < m_columns.size())
        emit dataChanged(index(item, subItem), index(item, subItem), {Qt::DisplayRole});
    return true;
}

void OwnerDataModel::insertColumn(int index, const QString& heading, Qt::Alignment alignment)
{
    // Out-of-range positions clamp: -1 inserts first, and anything past the end appends.
    index = qBound(0, index, int(m_columns.size()));
    beginInsertColumns({}, index, index);
    m_columns.insert(index, Column{heading, alignment});
    endInsertColumns();
}

void OwnerDataModel::refresh(int first, int last)
{
    first = qMax(0, first);
    // Clamps to the existing rows. For example, refresh(-3, 100) over 10 items signals rows 0 to
    // 9.
    last = qMin(last, itemCount() - 1);
    if (first > last || m_columns.isEmpty())
        return;
    emit dataChanged(index(first, 0), index(last, int(m_columns.size()) - 1), {Qt::DisplayRole});
}

int OwnerDataModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : itemCount();
}

int OwnerDataModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant OwnerDataModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= itemCount() || index.column() >= m_columns.size())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return text(index.row(), index.column());
    case Qt::TextAlignmentRole:
        // The column's horizontal alignment is combined with vertical centering.
        return QVariant::fromValue(m_columns.at(index.column()).alignment | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant OwnerDataModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return {};
    if (role == Qt::DisplayRole)
        return m_columns.at(section).heading;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(m_columns.at(section).alignment | Qt::AlignVCenter);
    return {};
}

QString OwnerDataModel::text(int item, int subItem) const
{
    if (item < 0 || item >= itemCount() || subItem < 0)
        return {};
    // value returns an empty string for a subitem that was never set.
    if (!m_ownerData)
        return m_items.at(item).value(subItem);
    // Without a callback, or for a column past the last, owner data gives an empty text.
    return m_text && subItem < m_columns.size() ? m_text(item, subItem) : QString();
}

} // namespace platform::framework
