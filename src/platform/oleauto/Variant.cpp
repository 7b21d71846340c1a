/*
 * Builds and copies variants. Each factory starts from an empty variant and sets the type tag
 * along with the one field that type uses. A copy gets an array of its own.
 */
#include "platform/oleauto/Variant.h"

#include <limits>

namespace platform::oleauto {

Variant::Variant(const Variant& other)
    : m_vt(other.m_vt)
    , m_text(other.m_text)
    , m_int(other.m_int)
    , m_double(other.m_double)
    , m_array(other.m_array ? std::make_unique<SafeArray>(other.m_array->Bytes(), other.m_array->GetLowerBound())
                            : nullptr)
{
}

Variant& Variant::operator=(const Variant& other)
{
    if (this != &other) {
        // The copy is made before anything is assigned, so this variant stays as it was if copying
        // throws.
        Variant copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Variant::~Variant() = default;

void Variant::Clear()
{
    m_vt = VT_EMPTY;
    m_text.clear();
    m_int = 0;
    m_double = 0.0;
    m_array.reset();
}

Variant Variant::makeNull()
{
    Variant v;
    v.m_vt = VT_NULL;
    return v;
}

Variant Variant::fromText(const QString& text)
{
    Variant v;
    v.m_vt = VT_BSTR;
    v.m_text = text;
    return v;
}

Variant Variant::fromInt(qint64 value)
{
    Variant v;
    // Example: 2147483648 is past qint32's maximum and becomes VT_I8, while -5 stays VT_I4.
    const bool fits = value >= std::numeric_limits<qint32>::min() && value <= std::numeric_limits<qint32>::max();
    v.m_vt = fits ? VT_I4 : VT_I8;
    v.m_int = value;
    return v;
}

Variant Variant::fromDouble(double value)
{
    Variant v;
    v.m_vt = VT_R8;
    v.m_double = value;
    return v;
}

Variant Variant::fromBool(bool value)
{
    Variant v;
    v.m_vt = VT_BOOL;
    v.m_int = value ? 1 : 0;
    return v;
}

Variant Variant::fromDate(const COleDateTime& value)
{
    Variant v;
    v.m_vt = VT_DATE;
    v.m_double = value.Value();
    return v;
}

Variant Variant::fromBytes(const QByteArray& bytes)
{
    return fromArray(std::make_unique<SafeArray>(bytes));
}

Variant Variant::fromArray(std::unique_ptr<SafeArray> array)
{
    Variant v;
    // A null array gives an empty variant, not a byte array without data.
    if (!array)
        return v;
    v.m_vt = VT_BYTE_ARRAY;
    v.m_array = std::move(array);
    return v;
}

} // namespace platform::oleauto
