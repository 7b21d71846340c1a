// Conversions between byte-array variants and plain blocks of bytes.
#pragma once

#include "platform/oleauto/GlobalBlock.h"
#include "platform/oleauto/Variant.h"

#include <memory>

namespace platform::oleauto {

// A byte-array variant's bytes into a new heap buffer; false (outputs untouched) for another type.
bool VariantToBuffer(const Variant& var, std::unique_ptr<quint8[]>& buffer, qsizetype& count);

// A byte-array variant's bytes into a new global block of count + 1 bytes (a zero byte follows).
void VariantToHGlobal(const Variant& var, BlockRecord& record);

// The record's bytes into a byte-array variant; count 0 makes it VT_NULL.
void HGlobalToVariant(Variant& target, const BlockRecord& record);

// count bytes into a byte-array variant.
bool BufferToVariant(Variant& target, const quint8* bytes, qsizetype count);

} // namespace platform::oleauto
