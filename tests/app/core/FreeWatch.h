// Records whether watched heap blocks are given back through operator delete.
#pragma once

namespace freewatch {

// Starts watching the block; it counts as freed once operator delete receives it.
void watch(const void* block);
// Whether a watched block has been freed (and stops watching it).
bool freed(const void* block);

} // namespace freewatch
