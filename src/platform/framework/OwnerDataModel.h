// The rows of a list view: asked for on demand and never stored (owner data), or held by the model.
#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>

#include <functional>

namespace platform::framework {

class OwnerDataModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using TextCallback = std::function<QString(int item, int subItem)>;

    explicit OwnerDataModel(QObject* parent = nullptr);

    void setTextCallback(TextCallback callback) { m_text = std::move(callback); }
    // Owner data (the default) or held items; switch only while the model has no rows.
    void setOwnerData(bool ownerData);
    bool isOwnerData() const { return m_ownerData; }
    void setItemCount(int count); // owner data: resets the model
    int itemCount() const { return m_ownerData ? m_count : int(m_items.size()); }
    // Held items: the item's texts by column; an index past the end appends.
    int insertItem(int index, const QString& text);
    bool removeItem(int index);
    void removeAllItems();
    bool setItemText(int item, int subItem, const QString& text);
    void insertColumn(int index, const QString& heading, Qt::Alignment alignment);
    void refresh(int first, int last); // the texts of these items changed

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    QString text(int item, int subItem) const;

private:
    struct Column
    {
        QString heading;
        Qt::Alignment alignment;
    };
    TextCallback m_text;
    QList<Column> m_columns;
    bool m_ownerData = true;
    int m_count = 0;
    QList<QStringList> m_items;
};

} // namespace platform::framework
