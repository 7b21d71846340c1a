#include "OwnerDataModel.h"

namespace platform::framework {

OwnerDataModel::OwnerDataModel(QObject* parent) : QAbstractTableModel(parent)
{
}

void OwnerDataModel::setItemCount(int count)
{
    beginResetModel();
    m_count = qMax(0, count);
    endResetModel();
}

void OwnerDataModel::insertColumn(int index, const QString& heading, Qt::Alignment alignment)
{
    index = qBound(0, index, int(m_columns.size()));
    beginInsertColumns({}, index, index);
    m_columns.insert(index, Column{heading, alignment});
    endInsertColumns();
}

void OwnerDataModel::refresh(int first, int last)
{
    first = qMax(0, first);
    last = qMin(last, m_count - 1);
    if (first > last || m_columns.isEmpty())
        return;
    emit dataChanged(index(first, 0), index(last, int(m_columns.size()) - 1), {Qt::DisplayRole});
}

int OwnerDataModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_count;
}

int OwnerDataModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant OwnerDataModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_count || index.column() >= m_columns.size())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return text(index.row(), index.column());
    case Qt::TextAlignmentRole:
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
    if (!m_text || item < 0 || item >= m_count || subItem < 0 || subItem >= m_columns.size())
        return {};
    return m_text(item, subItem);
}

} // namespace platform::framework
