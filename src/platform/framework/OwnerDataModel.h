// A table model whose cells are asked for on demand and never stored.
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
    void setItemCount(int count);        // resets the model
    int itemCount() const { return m_count; }
    void insertColumn(int index, const QString& heading, Qt::Alignment alignment);
    void refresh(int first, int last);   // the texts of these items changed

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
    int m_count = 0;
};

} // namespace platform::framework
