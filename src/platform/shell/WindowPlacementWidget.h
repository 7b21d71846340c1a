// The window placement record applied to and read from a top-level widget.
#pragma once

#include "platform/profile/WindowPlacement.h"

#include <QRect>

class QWidget;

namespace platform::shell {

// The widget's normal geometry and state (hidden, minimised, maximised or normal).
profile::WindowPlacement CapturePlacement(const QWidget& widget);
// Sets the fitted normal geometry and shows the widget as the show command asks. A placement never
// hides the widget: a hidden or unknown show command shows it normal.
void ApplyPlacement(const profile::WindowPlacement& placement, QWidget& widget);
// Sets only the fitted normal geometry, leaving visibility and state alone.
void ApplyPlacementGeometry(const profile::WindowPlacement& placement, QWidget& widget);
// The normal rectangle fitted into the available area of a screen that exists (the one holding most of
// it, else the primary screen): no larger than that area, and moved wholly onto it when it had to
// shrink or less than half of it, or not its top edge, lies there.
// Null when the rectangle is empty or there is no screen.
QRect FitPlacementRect(const profile::WindowPlacement& placement);

} // namespace platform::shell
