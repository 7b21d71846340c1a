// Resource records as the program reads them: dialog templates, menus, toolbars, accelerators.
#pragma once

#include <QByteArray>
#include <QKeySequence>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

namespace platform::resources {

struct DialogControl
{
    int id = -1;
    QString kind; // static, button, check, radio, group, edit, combo, listview, datetime, picture, ipaddress
    QString text;
    QRect rect; // dialog units of the template font
    QStringList styles;
    int image = 0;     // picture: the icon or bitmap id
    QString imageKind; // picture: "icon" or "bitmap"
    QStringList items; // combo: the list's entries, in order
    QByteArray data;   // initialisation data: a hosted control's stored state, as compact JSON

    bool hasStyle(const QString& style) const { return styles.contains(style); }
};

struct DialogTemplate
{
    int id = 0;
    QString caption;
    QSize size; // dialog units
    QString fontFace;
    int fontPointSize = 8;
    QStringList styles;
    QList<DialogControl> controls;

    bool hasStyle(const QString& style) const { return styles.contains(style); }
    // The first control with this id, or nullptr.
    const DialogControl* control(int controlId) const
    {
        for (const DialogControl& c : controls) {
            if (c.id == controlId)
                return &c;
        }
        return nullptr;
    }
};

struct MenuItem
{
    enum Kind { Command, Separator, Popup };
    Kind kind = Command;
    QString text;
    int id = 0;
    bool isDefault = false;
    QList<MenuItem> items; // a popup's items
};

struct ToolBarResource
{
    QSize size;
    QList<int> buttons; // command ids; 0 is a separator
};

struct Accelerator
{
    QKeySequence key;
    int id = 0;
};

} // namespace platform::resources
