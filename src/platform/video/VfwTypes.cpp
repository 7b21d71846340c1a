/*
 * Converts four-character codes to and from text, the first character in the lowest byte, and
 * compares codes while ignoring ASCII letter case.
 */
#include "platform/video/VfwTypes.h"

namespace platform::video {

FOURCC FourCCFromString(const QString& text)
{
    // Text shorter than four characters leaves the high bytes zero: "ab" gives 0x6261.
    const QByteArray bytes = text.left(4).toLatin1();
    FOURCC fcc = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i)
        fcc |= static_cast<quint32>(static_cast<quint8>(bytes.at(i))) << (8 * i);
    return fcc;
}

QString FourCCToString(FOURCC fcc)
{
    QString text;
    for (int i = 0; i < 4; ++i)
        text += QChar(static_cast<char16_t>((fcc >> (8 * i)) & 0xff));
    return text;
}

bool SameFourCC(FOURCC a, FOURCC b)
{
    const auto lower = [](FOURCC fcc, int i) {
        const auto c = static_cast<quint8>(fcc >> (8 * i));
        // Only A to Z are folded, so every other byte must match exactly.
        return c >= 'A' && c <= 'Z' ? static_cast<quint8>(c - 'A' + 'a') : c;
    };
    for (int i = 0; i < 4; ++i) {
        if (lower(a, i) != lower(b, i))
            return false;
    }
    return true;
}

} // namespace platform::video
