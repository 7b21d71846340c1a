// A camera of a checkpoint installation and the name-ordered camera map.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <map>

class C_Camera
{
public:
    C_Camera();
    explicit C_Camera(bool bNotAxis);
    C_Camera(const C_Camera&) = default;
    C_Camera& operator=(const C_Camera&) = default;
    ~C_Camera() = default;

    int m_nType = 1;     // 0 Axis, 1 GeoVision, 2 ACTi
    int m_nCameraID = 1; // position in the list "01" to "16"
    int m_nPort = 21;
    bool m_bAxisDefaults = false;
    QString m_strFileName = QStringLiteral("cam0.jpg");
    std::map<int, QList<int>> m_mapTerminals; // terminal -> events, ascending
};

// The code of a character in the Windows-1250 code page (the 8-bit code page of Serbian Latin
// texts), 0 to 255; a character the code page lacks gets 256 plus its UTF-16 code, after every
// 8-bit code, so that two different names never compare equal.
int CameraNameCode(QChar character);

// Orders names character by character by those codes, case-sensitive: "Ulaz" before "ulaz",
// "Šupa" and "Žica" before "Čvor" (0x8A, 0x8E, 0xC8).
struct CameraNameLess
{
    bool operator()(const QString& a, const QString& b) const;
};

using CameraMap = std::map<QString, C_Camera, CameraNameLess>;

// The program's camera assignment; empty unless something fills it.
extern CameraMap g_mapCameras;

// Reads at most two characters from the start as a decimal number, in the manner of "%02d";
// false when no number is there.
bool ReadTwoDigitNumber(const QString& text, int& value);

// Names, in map order, of the cameras assigned to the terminal and event given as texts.
QStringList CamerasForRegistration(const CameraMap& map, const QString& terminal, const QString& event);
