/*
 * Turns a toolbar resource's button ids into toolbar entries: id 0 becomes a separator, and any
 * other id becomes the router's action for it. setIcons gives those actions icons cut from one
 * horizontal strip by button position. load fetches the resource from the current module and then
 * fills the bar.
 */
#include "ToolBarBuilder.h"

#include "CommandRouter.h"
#include "platform/resources/ResourceModule.h"

#include <QAction>
#include <QPixmap>
#include <QToolBar>

namespace platform::framework {

void ToolBarBuilder::fill(QToolBar* bar, const platform::resources::ToolBarResource& toolBar) const
{
    if (toolBar.size.isValid())
        bar->setIconSize(toolBar.size);
    for (int id : toolBar.buttons) {
        if (id == 0)
            bar->addSeparator();
        else
            bar->addAction(m_router.action(id));
    }
}

bool ToolBarBuilder::load(QToolBar* bar, int toolBarId) const
{
    const auto toolBar = platform::resources::ResourceModule::current().toolBar(toolBarId);
    if (!toolBar)
        return false;
    fill(bar, *toolBar);
    return true;
}

void ToolBarBuilder::setIcons(const platform::resources::ToolBarResource& toolBar, const QImage& strip,
                              QColor transparent) const
{
    const QSize size = toolBar.size.isValid() ? toolBar.size : QSize(16, 16);
    int image = 0;
    for (int id : toolBar.buttons) {
        if (id == 0)
            continue;
        // Separators take no cell, so with 16-pixel cells the buttons 5, 0, 7 use x 0..15 and
        // 16..31. The counter moves on even when a cell falls outside the strip.
        const QRect cell(image * size.width(), 0, size.width(), size.height());
        ++image;
        if (strip.isNull() || !strip.rect().contains(cell))
            continue;
        QImage part = strip.copy(cell).convertToFormat(QImage::Format_ARGB32);
        // Alpha is masked off on both sides, so only red, green and blue are compared; each
        // matching pixel becomes 0, fully transparent.
        const QRgb key = transparent.rgb() & 0xFFFFFF;
        for (int y = 0; y < part.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(part.scanLine(y));
            for (int x = 0; x < part.width(); ++x) {
                if ((line[x] & 0xFFFFFF) == key)
                    line[x] = 0;
            }
        }
        m_router.action(id)->setIcon(QIcon(QPixmap::fromImage(part)));
    }
}

} // namespace platform::framework
