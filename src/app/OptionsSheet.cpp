/*
 * Defines the interface's virtual destructor out of line.
 */
#include "app/OptionsSheet.h"

IOptionsSheet::~IOptionsSheet() = default;
