/*
 * Shows Windows-style message boxes with QMessageBox and maps type bits and results to the MB_ and
 * ID constants. Show is the single path for all three public entry points. A hook set through
 * SetMessageBoxForTesting takes the call when one is present. Otherwise the low nibble of type
 * picks the buttons, bits 0xF0 pick the icon, and MB_DEFBUTTON2 or MB_DEFBUTTON3 picks the default
 * button.
 */
#include "MessageBox.h"

#include "CWinApp.h"
#include "platform/resources/ResourceModule.h"

#include "ResourceIds.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace platform::framework {

namespace {

MessageBoxHook& MessageBoxHookSlot()
{
    // As a function-local static, the hook exists before any entry point first reads it.
    static MessageBoxHook instance;
    return instance;
}

QString ApplicationTitle()
{
    const QString title = platform::resources::LoadStringRes(ids::AFX_IDS_APP_TITLE);
    if (!title.isEmpty())
        return title;
    // When the title string is empty, the application name is used instead, or an empty title when
    // there is no application object.
    return AfxGetApp() ? AfxGetApp()->m_pszAppName : QString();
}

QMessageBox::Icon IconOf(unsigned type)
{
    // The icon is one value in bits 4 to 7, not a set of flags, so 0x30 means warning and not
    // error plus question.
    switch (type & 0xF0) {
    case MB_ICONERROR:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONWARNING:
        return QMessageBox::Warning;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

QList<std::pair<QMessageBox::StandardButton, int>> ButtonsOf(unsigned type)
{
    switch (type & 0x0F) {
    case MB_OKCANCEL:
        return {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_ABORTRETRYIGNORE:
        return {{QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}};
    case MB_YESNOCANCEL:
        return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_YESNO:
        return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
    case MB_RETRYCANCEL:
        return {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
    default:
        return {{QMessageBox::Ok, IDOK}};
    }
}

int EscapeResult(unsigned type)
{
    switch (type & 0x0F) {
    case MB_OK:
        return IDOK;
    case MB_YESNO:
        return IDNO;
    case MB_ABORTRETRYIGNORE:
        return IDABORT;
    default:
        return IDCANCEL;
    }
}

int Show(QWidget* owner, const QString& text, const QString& caption, unsigned type)
{
    if (MessageBoxHookSlot())
        return MessageBoxHookSlot()(text, type);
    QMessageBox box(IconOf(type), caption.isEmpty() ? ApplicationTitle() : caption, text, QMessageBox::NoButton,
                    owner ? owner : QApplication::activeWindow());
    const auto buttons = ButtonsOf(type);
    QList<QAbstractButton*> added;
    for (const auto& [standard, result] : buttons)
        added.append(box.addButton(standard));
    // MB_DEFBUTTON3 wins when both bits are set. An index past the buttons, such as 2 with
    // MB_YESNO, sets no default.
    const int defaultIndex = (type & MB_DEFBUTTON3) ? 2 : (type & MB_DEFBUTTON2) ? 1 : 0;
    if (defaultIndex < added.size())
        box.setDefaultButton(qobject_cast<QPushButton*>(added.at(defaultIndex)));
    const int escape = EscapeResult(type);
    // Matches by result, not by position. For MB_YESNOCANCEL the Escape result IDCANCEL belongs to
    // the third button.
    for (qsizetype i = 0; i < added.size(); ++i) {
        if (buttons.at(i).second == escape)
            box.setEscapeButton(added.at(i));
    }
    box.exec();
    for (qsizetype i = 0; i < added.size(); ++i) {
        if (box.clickedButton() == added.at(i))
            return buttons.at(i).second;
    }
    // Reached when the box closed without any listed button being clicked, so the caller gets the
    // Escape result.
    return escape;
}

} // namespace

MessageBoxHook SetMessageBoxForTesting(MessageBoxHook newHook)
{
    // Moves the current hook out before storing the new one, so the caller can restore it later by
    // passing the returned hook back.
    MessageBoxHook previous = std::move(MessageBoxHookSlot());
    MessageBoxHookSlot() = std::move(newHook);
    return previous;
}

int AfxMessageBox(const QString& text, unsigned type)
{
    return Show(nullptr, text, QString(), type);
}

int AfxMessageBox(int stringId, unsigned type)
{
    return AfxMessageBox(platform::resources::LoadStringRes(stringId), type);
}

int MessageBox(QWidget* owner, const QString& text, const QString& caption, unsigned type)
{
    return Show(owner, text, caption, type);
}

} // namespace platform::framework
