// Dialog templates built in code for the framework tests.
#pragma once

#include "platform/resources/ResourceTypes.h"

#include <QCoreApplication>
#include <QEvent>

namespace fwtest {

using platform::resources::DialogControl;
using platform::resources::DialogTemplate;

// Kind is read as Latin-1 and text as UTF-8, so captions may hold non-ASCII letters; styles
// default to none.
inline DialogControl control(int id, const char* kind, const char* text, QRect rect, QStringList styles = {})
{
    DialogControl c;
    c.id = id;
    c.kind = QString::fromLatin1(kind);
    c.text = QString::fromUtf8(text);
    c.rect = rect;
    c.styles = std::move(styles);
    return c;
}

// Every template uses Tahoma at 8 points; styles default to a popup with a caption, while the
// pages in these tests pass child and caption.
inline DialogTemplate dialog(int id, const char* caption, QSize size, QList<DialogControl> controls,
                             QStringList styles = {"popup", "caption"})
{
    DialogTemplate t;
    t.id = id;
    t.caption = QString::fromUtf8(caption);
    t.size = size;
    t.fontFace = QStringLiteral("Tahoma");
    t.fontPointSize = 8;
    t.styles = std::move(styles);
    t.controls = std::move(controls);
    return t;
}

// Runs the deferred deletions of closed windows.
inline void FlushDeletes()
{
    // processEvents alone does not deliver DeferredDelete events, so they are sent explicitly
    // first; processEvents then handles anything the deletions posted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace fwtest
