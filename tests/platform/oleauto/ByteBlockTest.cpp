/*
 * Checks the conversions between byte-array variants, heap buffers and BlockRecord global blocks,
 * in both directions. A text variant is refused and the outputs are left as they were. An empty
 * array still gets a block. HGlobalToVariant copies only record.count bytes. A size that cannot be
 * allocated fails without throwing. A round trip returns every byte unchanged. Lock counts are
 * checked along the way, because a missed Unlock or UnaccessData would leave them above zero.
 */
#include "platform/oleauto/ByteBlock.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace platform::oleauto;

namespace {

TEST(ByteBlock, TextVariantIsRefusedAndOutputsStayUntouched)
{
    const Variant text = Variant::fromText(QStringLiteral("abc"));
    std::unique_ptr<quint8[]> buffer;
    // 77 is only a marker: if VariantToBuffer wrote count on failure, the check below would see a
    // different number.
    qsizetype count = 77;
    EXPECT_FALSE(VariantToBuffer(text, buffer, count));
    EXPECT_EQ(buffer, nullptr);
    EXPECT_EQ(count, 77);

    // Giving count a value first shows that VariantToHGlobal leaves the record alone when it
    // refuses text.
    BlockRecord record;
    record.count = 9;
    VariantToHGlobal(text, record);
    EXPECT_EQ(record.count, 9u);
    EXPECT_EQ(record.hGlobal, nullptr);
}

TEST(ByteBlock, EmptyArrayGivesCountZeroAndAOneByteBlock)
{
    const Variant empty = Variant::fromBytes(QByteArray());
    ASSERT_EQ(empty.vt(), VT_BYTE_ARRAY);
    std::unique_ptr<quint8[]> buffer;
    qsizetype count = -1;
    EXPECT_TRUE(VariantToBuffer(empty, buffer, count));
    EXPECT_EQ(count, 0);

    BlockRecord record;
    VariantToHGlobal(empty, record);
    EXPECT_EQ(record.count, 0u);
    ASSERT_NE(record.hGlobal, nullptr);
    // Even with count 0 the block holds one byte, the zero terminator checked next, so an accepted
    // empty array still yields a non-null block.
    EXPECT_EQ(record.hGlobal->GetSize(), 1);
    EXPECT_EQ(record.hGlobal->Lock()[0], 0);
    record.hGlobal->Unlock();

    Variant target = Variant::fromText(QStringLiteral("old"));
    // A null pointer with count 0 is accepted and replaces the text variant with an empty byte
    // array.
    EXPECT_TRUE(BufferToVariant(target, nullptr, 0));
    ASSERT_TRUE(target.isByteArray());
    EXPECT_EQ(target.parray()->GetCount(), 0);
}

TEST(ByteBlock, HGlobalToVariantCopiesCountBytesOrMakesNull)
{
    const QByteArray data("\x01\x02\x03\x04\x05\x06\x07", 7);
    BlockRecord record;
    VariantToHGlobal(Variant::fromBytes(data), record);
    ASSERT_EQ(record.count, 7u);
    // GetSize is count plus one for the terminator, here 7 + 1 = 8.
    EXPECT_EQ(record.hGlobal->GetSize(), 8);
    EXPECT_EQ(record.hGlobal->Lock()[7], 0); // the zero byte after the data
    record.hGlobal->Unlock();
    // A lock count of 0 shows that the Lock/Unlock pairs above balanced.
    EXPECT_EQ(record.hGlobal->GetLockCount(), 0);

    // Lowering count to 5 shows that the copy follows record.count rather than the block's size of
    // 8, and that the earlier text variant is replaced.
    record.count = 5;
    Variant target = Variant::fromText(QStringLiteral("released"));
    HGlobalToVariant(target, record);
    ASSERT_TRUE(target.isByteArray());
    EXPECT_EQ(target.parray()->Bytes(), data.left(5));
    EXPECT_EQ(record.hGlobal->GetLockCount(), 0);

    // With count 0 the target becomes VT_NULL with no array, unlike BufferToVariant, which makes
    // an empty array.
    record.count = 0;
    HGlobalToVariant(target, record);
    EXPECT_EQ(target.vt(), VT_NULL);
    EXPECT_EQ(target.parray(), nullptr);
}

TEST(ByteBlock, ArrayThatCannotBeHadIsAFailureNotAnException)
{
    const quint8 bytes[] = {1, 2, 3};
    Variant target = Variant::fromText(QStringLiteral("kept"));
    bool result = true;
    // The count is far beyond any memory: no array is made, so the bytes are never read.
    EXPECT_NO_THROW(result = BufferToVariant(target, bytes, qsizetype(1) << 60));
    // The failure leaves target's type and text exactly as they were before the call.
    EXPECT_FALSE(result);
    EXPECT_EQ(target.vt(), VT_BSTR);
    EXPECT_EQ(target.bstrVal(), QStringLiteral("kept"));
}

TEST(ByteBlock, BufferRoundTripGivesTheSameBytes)
{
    const quint8 bytes[] = {0x00, 0xff, 0x10, 0x00, 0x7f};
    Variant var;
    ASSERT_TRUE(BufferToVariant(var, bytes, sizeof bytes));
    EXPECT_EQ(var.vt(), 0x2011);
    // A lock count of 0 after BufferToVariant, and again after VariantToBuffer, shows that each
    // call unlocks what it locks.
    EXPECT_EQ(var.parray()->GetLockCount(), 0);

    std::unique_ptr<quint8[]> buffer;
    qsizetype count = 0;
    ASSERT_TRUE(VariantToBuffer(var, buffer, count));
    ASSERT_EQ(count, static_cast<qsizetype>(sizeof bytes));
    EXPECT_EQ(std::memcmp(buffer.get(), bytes, sizeof bytes), 0);
    EXPECT_EQ(var.parray()->GetLockCount(), 0);

    // A copy of the variant owns its own array.
    Variant copy = var;
    static_cast<quint8*>(copy.parray()->AccessData())[0] = 0x55;
    // UnaccessData balances AccessData so the copy's array is not left locked when the original is
    // read next.
    copy.parray()->UnaccessData();
    EXPECT_EQ(static_cast<quint8>(var.parray()->Bytes()[0]), 0x00);
}

} // namespace
