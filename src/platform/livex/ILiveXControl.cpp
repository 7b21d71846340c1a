/*
 * Defines the interface's virtual destructor here, in one translation unit.
 */
#include "platform/livex/ILiveXControl.h"

namespace platform::livex {

ILiveXControl::~ILiveXControl() = default;

} // namespace platform::livex
