// A small automation variant: empty, null, text, numbers, dates, booleans and byte arrays.
#pragma once

#include "platform/oleauto/OleDateTime.h"
#include "platform/oleauto/SafeArray.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace platform::oleauto {

enum VarType : quint16 {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R8 = 5,
    VT_DATE = 7,
    VT_BSTR = 8,
    VT_BOOL = 11,
    VT_UI1 = 17,
    VT_I8 = 20,
    VT_ARRAY = 0x2000,
};

inline constexpr quint16 VT_BYTE_ARRAY = VT_ARRAY | VT_UI1; // 0x2011

class Variant
{
public:
    Variant() = default; // VT_EMPTY
    Variant(const Variant& other);
    Variant& operator=(const Variant& other);
    Variant(Variant&&) noexcept = default;
    Variant& operator=(Variant&&) noexcept = default;
    ~Variant();

    static Variant makeNull();
    static Variant fromText(const QString& text);
    static Variant fromInt(qint64 value); // VT_I4 when it fits, else VT_I8
    static Variant fromDouble(double value);
    static Variant fromBool(bool value);
    static Variant fromDate(const COleDateTime& value);
    // A byte array (0x2011) of the bytes, lower bound 0.
    static Variant fromBytes(const QByteArray& bytes);
    // Takes ownership of the array; the variant becomes a byte array.
    static Variant fromArray(std::unique_ptr<SafeArray> array);

    quint16 vt() const { return m_vt; }
    bool isEmpty() const { return m_vt == VT_EMPTY; }
    bool isNull() const { return m_vt == VT_NULL; }
    bool isByteArray() const { return m_vt == VT_BYTE_ARRAY && m_array; }

    // Releases the content; the variant becomes VT_EMPTY.
    void Clear();

    // The array of a byte-array variant, null otherwise. The variant owns it.
    SafeArray* parray() { return m_array.get(); }
    const SafeArray* parray() const { return m_array.get(); }

    QString bstrVal() const { return m_text; } // VT_BSTR only; empty otherwise
    qint64 intVal() const { return m_int; }
    double dblVal() const { return m_double; }
    bool boolVal() const { return m_int != 0; }
    COleDateTime dateVal() const { return COleDateTime(m_double); }

private:
    quint16 m_vt = VT_EMPTY;
    QString m_text;
    qint64 m_int = 0;
    double m_double = 0.0;
    std::unique_ptr<SafeArray> m_array;
};

} // namespace platform::oleauto
