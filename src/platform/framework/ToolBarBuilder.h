// Toolbars from toolbar resources, and command icons cut from an image strip.
#pragma once

#include "platform/resources/ResourceTypes.h"

#include <QColor>
#include <QImage>

class QToolBar;

namespace platform::framework {

class CommandRouter;

class ToolBarBuilder
{
public:
    explicit ToolBarBuilder(CommandRouter& router) : m_router(router) {}

    // Adds the buttons of `toolBar` (0 = separator) as the router's actions.
    void fill(QToolBar* bar, const platform::resources::ToolBarResource& toolBar) const;
    // Toolbar `toolBarId` of the current resource module; false when it has none.
    bool load(QToolBar* bar, int toolBarId) const;

    // Gives each button's command the image at its position (separators skipped) from `strip`,
    // images of the toolbar's size side by side, `transparent` cut away. Menus show the same icons.
    void setIcons(const platform::resources::ToolBarResource& toolBar, const QImage& strip,
                  QColor transparent = QColor(255, 0, 255)) const;

private:
    CommandRouter& m_router;
};

} // namespace platform::framework
