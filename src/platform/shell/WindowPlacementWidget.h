// The window placement record applied to and read from a top-level widget.
#pragma once

#include "platform/profile/WindowPlacement.h"

class QWidget;

namespace platform::shell {

// The widget's normal geometry and state (hidden, minimised, maximised or normal).
profile::WindowPlacement CapturePlacement(const QWidget& widget);
// Sets the normal geometry and shows the widget as the show command asks.
void ApplyPlacement(const profile::WindowPlacement& placement, QWidget& widget);
// Sets only the normal geometry, leaving visibility and state alone.
void ApplyPlacementGeometry(const profile::WindowPlacement& placement, QWidget& widget);

} // namespace platform::shell
