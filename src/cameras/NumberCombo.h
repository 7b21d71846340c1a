// Drop-down lists of two-digit numbers, filled when their dialog creates them.
#pragma once

#include "platform/framework/DialogBuilder.h"

// The template's combo with the items "%02d" of first, first + 1 ... first + count - 1.
platform::framework::ControlFactory NumberComboFactory(int first, int count);
