/*
 * Exchanges int and unsigned members through the text of a control and checks their ranges.
 * Loading formats the number with QString::number and hands it to the text exchange. Saving reads
 * the text back and parses it strictly as decimal. On a bad text it shows a message, selects the
 * edit's text and fails the transfer. Once the transfer has failed, later number reads and range
 * checks are skipped, so only the first bad field is reported.
 */
#include "DataExchangeNumbers.h"

#include "MessageBox.h"
#include "ResourceIds.h"
#include "platform/resources/ResourceModule.h"

#include <QLineEdit>

#include <optional>
#include <type_traits>

namespace platform::framework {

using platform::resources::LoadStringRes;

namespace {

QString TrimmedBlanks(const QString& text)
{
    // Only spaces and tabs are trimmed; a newline or other whitespace makes the parse fail.
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && (text[begin] == QLatin1Char(' ') || text[begin] == QLatin1Char('\t')))
        ++begin;
    while (end > begin && (text[end - 1] == QLatin1Char(' ') || text[end - 1] == QLatin1Char('\t')))
        --end;
    return text.mid(begin, end - begin);
}

template<class T> std::optional<T> Parse(const QString& text)
{
    const QString number = TrimmedBlanks(text);
    // A sign may lead, digits must follow; no other base, no blanks between.
    const qsizetype digits =
        !number.isEmpty() && (number[0] == QLatin1Char('+') || number[0] == QLatin1Char('-')) ? 1 : 0;
    if (number.size() == digits)
        return std::nullopt;
    // Examples: " +42\t" parses as 42; "4 2", "+", "" and "0x1F" all fail.
    for (qsizetype i = digits; i < number.size(); ++i) {
        if (number[i] < QLatin1Char('0') || number[i] > QLatin1Char('9'))
            return std::nullopt;
    }
    const QString withoutPlus = number[0] == QLatin1Char('+') ? number.mid(1) : number;
    bool ok = false;
    T value{};
    // Overflow makes toInt or toUInt clear ok, so "99999999999" fails. An unsigned text with a
    // leading minus, even "-0", never sets ok.
    if constexpr (std::is_signed_v<T>)
        value = withoutPlus.toInt(&ok, 10);
    else if (number[0] != QLatin1Char('-'))
        value = withoutPlus.toUInt(&ok, 10);
    return ok ? std::optional<T>(value) : std::nullopt;
}

// Reports on the control of the exchange: the message, then the focus and the selection in it.
void FailOnLastControl(CDataExchange* pDX, const QString& message)
{
    AfxMessageBox(message, MB_ICONEXCLAMATION);
    // The selection is made once the message box has returned, and Fail then gives the control the
    // focus.
    if (auto* edit = qobject_cast<QLineEdit*>(pDX->m_pLastControl))
        edit->selectAll();
    pDX->Fail(pDX->m_pLastControl);
}

template<class T> void ExchangeNumber(CDataExchange* pDX, int id, T& value, int parseMessage)
{
    // When saving after a failure, PrepareCtrl is not reached either, so m_pLastControl stays on
    // the control that failed.
    if (pDX->m_bSaveAndValidate && pDX->Failed())
        return;
    QWidget* widget = pDX->PrepareCtrl(id);
    if (!widget)
        return;
    if (!pDX->m_bSaveAndValidate) {
        QString text = QString::number(value);
        DDX_Text(pDX, id, text);
        return;
    }
    QString text;
    DDX_Text(pDX, id, text);
    if (const std::optional<T> number = Parse<T>(text))
        value = *number;
    else
        FailOnLastControl(pDX, LoadStringRes(parseMessage));
}

template<class T> void CheckRange(CDataExchange* pDX, T value, T minVal, T maxVal)
{
    if (!pDX->m_bSaveAndValidate || pDX->Failed())
        return;
    // Example: 150 checked against 0 and 100 fills the message's %1 with 0 and %2 with 100.
    if (value < minVal || value > maxVal)
        FailOnLastControl(pDX, LoadStringRes(ids::IDS_PARSE_INT_RANGE).arg(minVal).arg(maxVal));
}

} // namespace

void DDX_Text(CDataExchange* pDX, int id, int& value)
{
    ExchangeNumber(pDX, id, value, ids::IDS_PARSE_INT);
}

void DDX_Text(CDataExchange* pDX, int id, unsigned& value)
{
    ExchangeNumber(pDX, id, value, ids::IDS_PARSE_UINT);
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal)
{
    CheckRange(pDX, value, minVal, maxVal);
}

void DDV_MinMaxUInt(CDataExchange* pDX, unsigned value, unsigned minVal, unsigned maxVal)
{
    CheckRange(pDX, value, minVal, maxVal);
}

} // namespace platform::framework
