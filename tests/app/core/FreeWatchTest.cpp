#include "FreeWatch.h"

#include <gtest/gtest.h>

#include <vector>

// Blocks freed one after another, each before the next is watched: the allocator may hand out the
// same address again, and every free must still be on record until it is asked for.
TEST(FreeWatch, KeepsEachFreeUntilAskedEvenWhenAddressesRepeat)
{
    std::vector<const void*> blocks;
    for (int i = 0; i < 4; ++i) {
        auto* block = new int(i);
        freewatch::watch(block);
        blocks.push_back(block);
        delete block;
    }
    for (const void* block : blocks)
        EXPECT_TRUE(freewatch::freed(block));

    auto* kept = new int(7);
    freewatch::watch(kept);
    EXPECT_FALSE(freewatch::freed(kept));  // not freed, and no longer watched
    delete kept;
    EXPECT_FALSE(freewatch::freed(kept));
}
