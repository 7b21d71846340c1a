// One server of the network: its name and its first IPv4 address.
#pragma once

#include <QString>
#include <QtGlobal>

class C_NetComputer
{
public:
    quint32 m_dwAddress = 0; // network byte order, as the look-up gives it
    QString m_strName;       // without the two leading backslashes
};
