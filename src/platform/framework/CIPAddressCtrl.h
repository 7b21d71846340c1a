// An IPv4 address control: four fields of 0 to 255, the first in the address's most significant byte.
#pragma once

#include <QFrame>

#include <array>

class QLineEdit;

namespace platform::framework {

class CIPAddressCtrl final : public QFrame
{
    Q_OBJECT

public:
    explicit CIPAddressCtrl(QWidget* parent = nullptr);

    void SetAddress(quint32 address);
    void SetAddress(quint8 field0, quint8 field1, quint8 field2, quint8 field3);
    // The address with blank fields as 0; returns the number of fields that are not blank.
    int GetAddress(quint32& address) const;
    void ClearAddress();
    bool IsBlank() const;

    QLineEdit* Field(int index) const { return m_fields[static_cast<size_t>(index)]; }

signals:
    void fieldChanged(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnFieldEdited(int index);

    std::array<QLineEdit*, 4> m_fields{};
};

} // namespace platform::framework
