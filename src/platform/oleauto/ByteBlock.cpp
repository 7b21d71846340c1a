/*
 * Copies the bytes of byte-array variants into heap buffers and GlobalBlock records, and back.
 * Each read of a variant goes through CopyOut, which sits between AccessData and UnaccessData, and
 * each block is written while it is locked.
 */
#include "platform/oleauto/ByteBlock.h"

#include <cstring>
#include <new>

namespace platform::oleauto {

namespace {

// The bytes of a byte-array variant, copied between access and unaccess of its data.
void CopyOut(const Variant& var, quint8* target, qsizetype count)
{
    // The array's access calls are not const, so the const variant's array is cast for them; count
    // must not exceed the array's element count.
    auto* array = const_cast<SafeArray*>(var.parray());
    const void* data = array->AccessData();
    if (count > 0)
        std::memcpy(target, data, static_cast<size_t>(count));
    array->UnaccessData();
}

} // namespace

bool VariantToBuffer(const Variant& var, std::unique_ptr<quint8[]>& buffer, qsizetype& count)
{
    if (!var.isByteArray())
        return false;
    const qsizetype n = var.parray()->GetCount();
    // At least one byte is allocated, so an empty array still gives a non-null buffer; a failed
    // allocation returns false before any output changes.
    std::unique_ptr<quint8[]> bytes(new (std::nothrow) quint8[n > 0 ? n : 1]);
    if (!bytes)
        return false;
    CopyOut(var, bytes.get(), n);
    buffer = std::move(bytes);
    count = n;
    return true;
}

void VariantToHGlobal(const Variant& var, BlockRecord& record)
{
    if (!var.isByteArray())
        return;
    const qsizetype n = var.parray()->GetCount();
    record.count = static_cast<quint32>(n);
    // Alloc zero-fills the block, so the byte after the copy stays zero; for example, 3 bytes give
    // a 4-byte block that ends in 0.
    auto block = GlobalBlock::Alloc(n + 1);
    if (!block)
        return;
    CopyOut(var, block->Lock(), n);
    record.hGlobal = block;
    block->Unlock();
}

void HGlobalToVariant(Variant& target, const BlockRecord& record)
{
    if (record.count == 0) {
        target = Variant::makeNull();
        return;
    }
    // A missing block, or one smaller than count, leaves target as it was.
    if (!record.hGlobal || record.hGlobal->GetSize() < static_cast<qsizetype>(record.count))
        return;
    auto array = SafeArray::Create(static_cast<qsizetype>(record.count));
    if (!array)
        return;
    const quint8* source = record.hGlobal->Lock();
    std::memcpy(array->AccessData(), source, record.count);
    array->UnaccessData();
    target = Variant::fromArray(std::move(array));
    record.hGlobal->Unlock();
}

bool BufferToVariant(Variant& target, const quint8* bytes, qsizetype count)
{
    // A zero count with null bytes is accepted and gives an empty array.
    if (count < 0 || (count > 0 && !bytes))
        return false;
    auto array = SafeArray::Create(count);
    if (!array)
        return false;
    if (count > 0)
        std::memcpy(array->AccessData(), bytes, static_cast<size_t>(count));
    if (count > 0)
        array->UnaccessData();
    target = Variant::fromArray(std::move(array));
    return true;
}

} // namespace platform::oleauto
