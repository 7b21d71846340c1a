/*
 * Reads switches made of one letter and a number. ParseCommandLine strips one leading dash or
 * slash from each argument and hands it to ParseParam. ParseParam reads the number after the
 * letter and passes positive values of p and l to their callbacks: "-p30" becomes "p30", then
 * onDelayedStart(30). Letters are case-sensitive, so "P30" does nothing, and neither does "l0".
 */
#include "app/core/CCommandLineInfoQN.h"

#include <climits>

void CCommandLineInfoQN::ParseParam(const QString& param, bool /*bFlag*/, bool /*bLast*/)
{
    if (param.isEmpty())
        return;
    const QChar letter = param.front();
    if (letter != u'p' && letter != u'l' && letter != u'a' && letter != u't')
        return; // not a switch of ours; nothing uses what the rest would record

    const int value = ReadNumber(QStringView(param).mid(1));
    if (value <= 0)
        return;
    if (letter == u'p') {
        if (onDelayedStart)
            onDelayedStart(value);
    } else if (letter == u'l') {
        if (onLockDelay)
            onLockDelay(value);
    }
    // a and t are read without effect.
}

int CCommandLineInfoQN::ReadNumber(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto isSpace = [](QChar c) {
        return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
    };
    // Leading white space and one sign are skipped as %d does: "  +7x" gives 7, and "-" alone
    // gives 0.
    while (i < n && isSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    long long value = 0;
    for (; i < n && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i].unicode() - u'0');
        // Saturating at INT_MAX + 1 keeps long digit strings from overflowing and lets
        // "-2147483648" give INT_MIN; "99999999999" gives INT_MAX.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1; // saturate; clamped below
    }
    if (negative)
        return value > INT_MAX ? INT_MIN : -static_cast<int>(value);
    return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

void ParseCommandLine(CCommandLineInfoQN& info, const QStringList& arguments)
{
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        QString param = arguments.at(i);
        const bool flag = param.startsWith(u'-') || param.startsWith(u'/');
        if (flag)
            param.remove(0, 1);
        info.ParseParam(param, flag, i == arguments.size() - 1);
    }
}
