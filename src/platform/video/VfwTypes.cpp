#include "platform/video/VfwTypes.h"

namespace platform::video {

FOURCC FourCCFromString(const QString& text)
{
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

} // namespace platform::video
