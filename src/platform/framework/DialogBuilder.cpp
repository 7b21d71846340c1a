/*
 * Turns a dialog template into child widgets of a parent. build walks the template's controls in
 * order and creates each widget with the optional factory, or else by kind. It then places the
 * widget from dialog units, applies its styles, groups radios, links mnemonic labels to the next
 * control and chains the tab order. A second pass widens or heightens static texts that do not
 * fit, measuring against the geometry of the other controls. The result lists the widgets in
 * template order, the radio groups, and a lookup by control id.
 */
#include "DialogBuilder.h"

#include "CEdit.h"
#include "CIPAddressCtrl.h"
#include "CListBox.h"
#include "CListCtrl.h"
#include "CStatic.h"
#include "SortedItemModel.h"
#include "platform/resources/ResourceModule.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace platform::framework {

using platform::resources::DialogControl;

namespace {

bool hasMnemonic(const QString& text)
{
    // Example: "&File" has a mnemonic, but "Save && Exit" does not, because "&&" is skipped as a
    // literal ampersand. A trailing "&" is not one either.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&')) {
            if (text.at(i + 1) != QLatin1Char('&'))
                return true;
            ++i;
        }
    }
    return false;
}

Qt::Alignment staticAlignment(const DialogControl& control)
{
    if (control.hasStyle(QStringLiteral("center")))
        return Qt::AlignHCenter | Qt::AlignTop;
    if (control.hasStyle(QStringLiteral("right")))
        return Qt::AlignRight | Qt::AlignTop;
    return Qt::AlignLeft | Qt::AlignTop;
}

QWidget* createStatic(const DialogControl& control, QWidget* parent)
{
    if (control.hasStyle(QStringLiteral("etchedhorz")) || control.hasStyle(QStringLiteral("etchedvert"))) {
        auto* line = new QFrame(parent);
        line->setFrameShape(control.hasStyle(QStringLiteral("etchedhorz")) ? QFrame::HLine : QFrame::VLine);
        line->setFrameShadow(QFrame::Sunken);
        return line;
    }
    if (control.hasStyle(QStringLiteral("blackrect"))) {
        auto* rect = new QFrame(parent);
        rect->setAutoFillBackground(true);
        QPalette palette = rect->palette();
        palette.setColor(QPalette::Window, Qt::black);
        rect->setPalette(palette);
        return rect;
    }
    auto* label = new CStatic(control.text, parent);
    label->setAlignment(staticAlignment(control));
    // Word wrap is on for every static text, so fitStaticText computes its height for a given
    // width.
    label->setWordWrap(true);
    if (control.hasStyle(QStringLiteral("sunken")) || control.hasStyle(QStringLiteral("border")))
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return label;
}

QWidget* createEdit(const DialogControl& control, QWidget* parent)
{
    const bool readOnly = control.hasStyle(QStringLiteral("readonly"));
    // A multiline edit is a plain-text editor in which Tab moves the focus on instead of inserting
    // a tab; its vertical scroll bar appears only with the vscroll style.
    if (control.hasStyle(QStringLiteral("multiline"))) {
        auto* edit = new QPlainTextEdit(parent);
        edit->setPlainText(control.text);
        edit->setReadOnly(readOnly);
        edit->setTabChangesFocus(true);
        edit->setVerticalScrollBarPolicy(control.hasStyle(QStringLiteral("vscroll")) ? Qt::ScrollBarAsNeeded
                                                                                     : Qt::ScrollBarAlwaysOff);
        return edit;
    }
    auto* edit = new CEdit(parent);
    edit->setText(control.text);
    edit->setReadOnly(readOnly);
    if (control.hasStyle(QStringLiteral("password")))
        edit->SetPasswordChar(QLatin1Char('*'));
    return edit;
}

QWidget* createCombo(const DialogControl& control, QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    // The dropdown style gives an editable combo; any other combo is a fixed list.
    combo->setEditable(control.hasStyle(QStringLiteral("dropdown")));
    if (control.hasStyle(QStringLiteral("sort"))) {
        // The insert policy applies to text typed into an editable combo, while PlaceRows runs on
        // every insertion into the model.
        combo->setInsertPolicy(QComboBox::InsertAlphabetically);
        // Every item takes its place as it comes, from the template or from code.
        auto* model = new SortedItemModel(combo);
        combo->setModel(model);
        QObject::connect(model, &QAbstractItemModel::rowsInserted, model, &SortedItemModel::PlaceRows);
    }
    combo->addItems(control.items);
    return combo;
}

QWidget* createListBox(const DialogControl& control, QWidget* parent)
{
    auto* list = new CListBox(parent);
    if (control.hasStyle(QStringLiteral("extendedsel")))
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    else if (control.hasStyle(QStringLiteral("multiplesel")))
        list->setSelectionMode(QAbstractItemView::MultiSelection);
    list->SetSorted(control.hasStyle(QStringLiteral("sort")));
    list->SetNotify(control.hasStyle(QStringLiteral("notify")));
    // disablenoscroll wins over vscroll and keeps the bar always shown; with neither style the bar
    // is hidden.
    list->setVerticalScrollBarPolicy(control.hasStyle(QStringLiteral("disablenoscroll")) ? Qt::ScrollBarAlwaysOn
                                     : control.hasStyle(QStringLiteral("vscroll"))       ? Qt::ScrollBarAsNeeded
                                                                                         : Qt::ScrollBarAlwaysOff);
    list->setHorizontalScrollBarPolicy(control.hasStyle(QStringLiteral("hscroll")) ? Qt::ScrollBarAsNeeded
                                                                                   : Qt::ScrollBarAlwaysOff);
    // Without the border style the list is drawn frameless.
    if (!control.hasStyle(QStringLiteral("border")))
        list->setFrameShape(QFrame::NoFrame);
    return list;
}

QWidget* createDateTime(const DialogControl& control, QWidget* parent)
{
    auto* edit = new QDateTimeEdit(parent);
    const QLocale locale;
    if (control.hasStyle(QStringLiteral("time"))) {
        // Seconds are shown only when the locale's long time format contains an 's' field;
        // otherwise hours and minutes.
        edit->setDisplayFormat(locale.timeFormat(QLocale::LongFormat).contains(QLatin1Char('s'))
                                   ? QStringLiteral("HH:mm:ss")
                                   : QStringLiteral("HH:mm"));
        edit->setCalendarPopup(false);
    } else {
        edit->setDisplayFormat(locale.dateFormat(QLocale::ShortFormat));
        // A date picker gets a calendar popup unless it has the updown style; a time picker never
        // does.
        edit->setCalendarPopup(!control.hasStyle(QStringLiteral("updown")));
    }
    if (control.hasStyle(QStringLiteral("rightalign")))
        edit->setAlignment(Qt::AlignRight);
    // The picker shows the current date and time until data exchange loads a value.
    edit->setDateTime(QDateTime::currentDateTime());
    return edit;
}

// The template's list-view styles; report view is the only view there is.
void applyListStyles(CListCtrl* list, const DialogControl& control)
{
    const std::pair<const char*, unsigned> styles[] = {
        {"singlesel", LVS_SINGLESEL},           {"showselalways", LVS_SHOWSELALWAYS}, {"ownerdata", LVS_OWNERDATA},
        {"nocolumnheader", LVS_NOCOLUMNHEADER}, {"nosortheader", LVS_NOSORTHEADER},
    };
    // Example: styles singlesel and nosortheader give LVS_REPORT | LVS_SINGLESEL |
    // LVS_NOSORTHEADER.
    unsigned style = LVS_REPORT;
    for (const auto& [name, bit] : styles) {
        if (control.hasStyle(QLatin1String(name)))
            style |= bit;
    }
    list->ModifyStyle(~0u, style);
}

QWidget* createPicture(const DialogControl& control, QWidget* parent)
{
    auto* label = new QLabel(parent);
    const auto& module = platform::resources::ResourceModule::current();
    // An icon is drawn at 32 by 32 pixels. Any other image kind loads a bitmap, and an image id of
    // 0 loads nothing.
    if (control.imageKind == QLatin1String("icon")) {
        const QIcon icon = module.icon(control.image);
        if (!icon.isNull())
            label->setPixmap(icon.pixmap(32, 32));
    } else if (control.image != 0) {
        const QImage image = module.bitmap(control.image);
        if (!image.isNull())
            label->setPixmap(QPixmap::fromImage(image));
    }
    if (control.hasStyle(QStringLiteral("center")))
        label->setAlignment(Qt::AlignCenter);
    if (control.hasStyle(QStringLiteral("sunken")) || control.hasStyle(QStringLiteral("border")))
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return label;
}

QString withoutMnemonic(const QString& text)
{
    QString shown;
    // Drops each '&' that has a character after it and keeps that character: "&File" gives "File",
    // "a&&b" gives "a&b", and a trailing '&' stays.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        shown.append(text.at(i));
    }
    return shown;
}

// A static text that its box cannot hold grows into the free room of the template: a left-aligned one
// to the right, up to the next control beside it or the dialog's edge, then down for the lines it
// wraps into, up to the next control below it. Its place and every other control stay as they are.
void fitStaticText(QLabel* label, const QList<QRect>& others, const QSize& client)
{
    QRect box = label->geometry();
    const QMargins margins = label->contentsMargins();
    const int frame = 2 * label->frameWidth();
    // A free column after the last glyph's ink, which may reach past its advance.
    const QFontMetrics metrics = label->fontMetrics();
    const QString shown = withoutMnemonic(label->text());
    // The wider of the advance and the tight ink box decides, plus 2 pixels of slack, the left and
    // right margins and the frame on both sides.
    const int ink = qMax(metrics.horizontalAdvance(shown), metrics.tightBoundingRect(shown).right() + 1);
    const int wide = ink + 2 + margins.left() + margins.right() + frame;
    // Example: a left-aligned label at x 10, 50 wide and needing 72, beside a control at x 100 in
    // a 200-pixel client grows to min(72, 100 - 10) = 72. A control at x 70 would cap it at 60.
    if (wide > box.width() && (label->alignment() & Qt::AlignLeft)) {
        int limit = client.width();
        for (const QRect& other : others) {
            // Only controls that share some of the label's rows and start right of it limit the
            // growth.
            if (other.top() <= box.bottom() && other.bottom() >= box.top() && other.left() > box.right())
                limit = qMin(limit, other.left());
        }
        // The outer qMax means a box never shrinks, even when a neighbour already overlaps it.
        box.setWidth(qMax(box.width(), qMin(wide, limit - box.left())));
    }
    // Height is measured at the new width, so widening first can save lines; one pixel is added as
    // slack.
    const int tall = (label->wordWrap() ? label->heightForWidth(box.width())
                                        : metrics.height() + margins.top() + margins.bottom() + frame)
                     + 1;
    if (tall > box.height()) {
        int limit = client.height();
        for (const QRect& other : others) {
            // Only controls that share some of the label's columns and start below it limit the
            // downward growth.
            if (other.left() <= box.right() && other.right() >= box.left() && other.top() > box.bottom())
                limit = qMin(limit, other.top());
        }
        box.setHeight(qMax(box.height(), qMin(tall, limit - box.top())));
    }
    label->setGeometry(box);
}

} // namespace

DialogBuilder::DialogBuilder(const platform::resources::DialogTemplate& dialog, const DialogUnits& units)
    : m_dialog(dialog)
    , m_units(units)
{
}

QWidget* DialogBuilder::createGeneric(const DialogControl& control, QWidget* parent)
{
    const QString& kind = control.kind;
    if (kind == QLatin1String("static"))
        return createStatic(control, parent);
    if (kind == QLatin1String("button")) {
        auto* button = new QPushButton(control.text, parent);
        // No button becomes the default by taking the focus; only one with the default style is
        // the default.
        button->setAutoDefault(false);
        button->setDefault(control.hasStyle(QStringLiteral("default")));
        return button;
    }
    if (kind == QLatin1String("check"))
        return new QCheckBox(control.text, parent);
    if (kind == QLatin1String("radio"))
        return new QRadioButton(control.text, parent);
    if (kind == QLatin1String("group")) {
        auto* box = new QGroupBox(control.text, parent);
        box->setFocusPolicy(Qt::NoFocus);
        // A frame only: a group declared after the controls it frames lies above them, and the
        // mouse reaches them through it.
        box->setAttribute(Qt::WA_TransparentForMouseEvents);
        return box;
    }
    if (kind == QLatin1String("edit"))
        return createEdit(control, parent);
    if (kind == QLatin1String("combo"))
        return createCombo(control, parent);
    if (kind == QLatin1String("listview"))
        return new CListCtrl(parent);
    if (kind == QLatin1String("listbox"))
        return createListBox(control, parent);
    if (kind == QLatin1String("datetime"))
        return createDateTime(control, parent);
    if (kind == QLatin1String("picture"))
        return createPicture(control, parent);
    if (kind == QLatin1String("ipaddress"))
        return new CIPAddressCtrl(parent);
    // Any kind not listed becomes a plain label that shows the control's text.
    auto* label = new QLabel(control.text, parent);
    return label;
}

DialogBuilder::Result DialogBuilder::build(QWidget* parent) const
{
    Result result;
    QButtonGroup* radioGroup = nullptr;
    QLabel* pendingBuddy = nullptr;
    QWidget* previousFocus = nullptr;

    for (const DialogControl& control : m_dialog.controls) {
        // The factory is asked first, and a nullptr from it falls back to the generic kinds; a
        // factory widget with another parent is reparented.
        QWidget* widget = m_factory ? m_factory(control, parent) : nullptr;
        if (!widget)
            widget = createGeneric(control, parent);
        if (widget->parentWidget() != parent)
            widget->setParent(parent);

        // Example: control id 1001 gives the object name "ctl1001" and the controlId property
        // 1001.
        widget->setObjectName(QStringLiteral("ctl%1").arg(control.id));
        widget->setProperty("controlId", control.id);
        QRect geometry = m_units.toPixels(control.rect);
        // A combo's template height includes its dropped-down list; the closed box is one line.
        if (auto* combo = qobject_cast<QComboBox*>(widget))
            geometry.setHeight(qMin(geometry.height(), combo->sizeHint().height()));
        widget->setGeometry(geometry);
        if (auto* list = qobject_cast<CListCtrl*>(widget))
            applyListStyles(list, control);
        if (control.hasStyle(QStringLiteral("disabled")))
            widget->setEnabled(false);
        // Every control is explicitly shown unless it has the hidden style.
        widget->setVisible(!control.hasStyle(QStringLiteral("hidden")));

        // A radio group runs from a control with the group style (or the first radio) to the next one.
        if (control.hasStyle(QStringLiteral("group")))
            radioGroup = nullptr;
        // A non-radio control with the group style also ends the current group. Radios drop Qt's
        // auto-exclusivity, which spans every radio sibling under one parent, so only the
        // QButtonGroup of their template group makes them exclusive.
        if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
            radio->setAutoExclusive(false);
            if (!radioGroup) {
                radioGroup = new QButtonGroup(parent);
                radioGroup->setExclusive(true);
                // A new list starts alongside each new QButtonGroup, so result.radioGroups holds
                // every group's radios in template order.
                result.radioGroups.append(QList<QRadioButton*>());
            }
            radioGroup->addButton(radio);
            result.radioGroups.last().append(radio);
        }

        // A label with a mnemonic becomes the buddy of the next control that is neither a static
        // nor a group box: "&Name:" followed by an edit moves the focus to the edit on its key.
        if (pendingBuddy && control.kind != QLatin1String("static") && control.kind != QLatin1String("group")) {
            pendingBuddy->setBuddy(widget);
            pendingBuddy = nullptr;
        }
        if (auto* label = qobject_cast<QLabel*>(widget); label && control.kind == QLatin1String("static")) {
            if (hasMnemonic(control.text)) {
                label->setTextFormat(Qt::PlainText);
                pendingBuddy = label;
            }
        }

        // Tab order follows template order among controls that can take the focus; group boxes
        // were given NoFocus and stay out.
        if (widget->focusPolicy() != Qt::NoFocus) {
            if (previousFocus)
                QWidget::setTabOrder(previousFocus, widget);
            previousFocus = widget;
        }

        result.controls.append(widget);
        // The first control with a given id wins the lookup; controls with id -1 appear only in
        // the controls list.
        if (control.id != -1 && !result.byId.contains(control.id))
            result.byId.insert(control.id, widget);
    }

    const QSize client = m_units.toPixels(m_dialog.size);
    for (qsizetype i = 0; i < result.controls.size(); ++i) {
        auto* label = qobject_cast<QLabel*>(result.controls.at(i));
        // Index i matches the template because build appends exactly one widget per template
        // control; only non-empty labels of static controls are fitted.
        if (m_dialog.controls.at(i).kind != QLatin1String("static") || !label || label->text().isEmpty())
            continue;
        // A group box is a frame around controls, not a neighbour that takes room.
        QList<QRect> others;
        // Geometry is read at each fit, so labels earlier in the template count at their already
        // grown size.
        for (qsizetype j = 0; j < result.controls.size(); ++j) {
            if (j != i && m_dialog.controls.at(j).kind != QLatin1String("group"))
                others.append(result.controls.at(j)->geometry());
        }
        fitStaticText(label, others, client);
    }
    return result;
}

} // namespace platform::framework
