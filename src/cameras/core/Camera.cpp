#include "cameras/core/Camera.h"

#include <algorithm>

CameraMap g_mapCameras;

C_Camera::C_Camera() = default;

C_Camera::C_Camera(bool bNotAxis)
{
    if (!bNotAxis) {
        m_nType = 0;
        m_nPort = 80;
        m_bAxisDefaults = true;
    }
}

bool ReadTwoDigitNumber(const QString& text, int& value)
{
    // As sscanf "%02d": white space skipped, then a sign and digits within two characters.
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r')))
        ++i;
    const qsizetype end = std::min(text.size(), i + 2);
    bool negative = false;
    if (i < end && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    int number = 0;
    int digits = 0;
    for (; i < end && text[i] >= u'0' && text[i] <= u'9'; ++i, ++digits)
        number = number * 10 + (text[i].unicode() - u'0');
    if (digits == 0)
        return false;
    value = negative ? -number : number;
    return true;
}

QStringList CamerasForRegistration(const CameraMap& map, const QString& terminal, const QString& event)
{
    QStringList names;
    int terminalNumber = 0;
    int eventNumber = 0;
    if (!ReadTwoDigitNumber(terminal, terminalNumber) || !ReadTwoDigitNumber(event, eventNumber))
        return names;
    for (const auto& [name, camera] : map) {
        const auto found = camera.m_mapTerminals.find(terminalNumber);
        if (found != camera.m_mapTerminals.end() && found->second.contains(eventNumber))
            names.append(name);
    }
    return names;
}
