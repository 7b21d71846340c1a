// The records and codes of AVI files and their compressors, laid out as the file format stores them.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace platform::video {

using FOURCC = quint32;
using HRESULT = qint32;

// The first character in the lowest byte.
constexpr FOURCC mmioFOURCC(char c0, char c1, char c2, char c3)
{
    return static_cast<quint32>(static_cast<quint8>(c0)) | (static_cast<quint32>(static_cast<quint8>(c1)) << 8)
           | (static_cast<quint32>(static_cast<quint8>(c2)) << 16)
           | (static_cast<quint32>(static_cast<quint8>(c3)) << 24);
}

// The first four characters of text, the first in the lowest byte; missing characters count as zero.
FOURCC FourCCFromString(const QString& text);
// The four bytes as characters, lowest byte first ("%c%c%c%c"); a zero byte stays a zero character.
QString FourCCToString(FOURCC fcc);
// Whether a and b are the same code when the case of their letters is ignored, as compressor codes are.
bool SameFourCC(FOURCC a, FOURCC b);

inline constexpr FOURCC streamtypeVIDEO = mmioFOURCC('v', 'i', 'd', 's');
inline constexpr FOURCC streamtypeTEXT = mmioFOURCC('t', 'x', 't', 's');
inline constexpr FOURCC fccDIB = mmioFOURCC('D', 'I', 'B', ' ');
inline constexpr FOURCC fccMJPG = mmioFOURCC('M', 'J', 'P', 'G');

inline constexpr quint32 BI_RGB = 0;
inline constexpr quint32 AVIIF_KEYFRAME = 0x10;
inline constexpr qint32 ICQUALITY_DEFAULT = -1;

// Results: zero is success.
inline constexpr HRESULT AVIERR_OK = 0;
inline constexpr HRESULT MakeAviErr(int n)
{
    return static_cast<HRESULT>(0x80040000u | (0x4000u + static_cast<quint32>(n)));
}
inline constexpr HRESULT AVIERR_UNSUPPORTED = MakeAviErr(101);
inline constexpr HRESULT AVIERR_BADFORMAT = MakeAviErr(102);
inline constexpr HRESULT AVIERR_MEMORY = MakeAviErr(103);
inline constexpr HRESULT AVIERR_INTERNAL = MakeAviErr(104);
inline constexpr HRESULT AVIERR_BADFLAGS = MakeAviErr(105);
inline constexpr HRESULT AVIERR_BADPARAM = MakeAviErr(106);
inline constexpr HRESULT AVIERR_BADSIZE = MakeAviErr(107);
inline constexpr HRESULT AVIERR_BADHANDLE = MakeAviErr(108);
inline constexpr HRESULT AVIERR_FILEWRITE = MakeAviErr(110);
inline constexpr HRESULT AVIERR_FILEOPEN = MakeAviErr(111);
inline constexpr HRESULT AVIERR_COMPRESSOR = MakeAviErr(112);
inline constexpr HRESULT AVIERR_NOCOMPRESSOR = MakeAviErr(113);
inline constexpr HRESULT AVIERR_CANTCOMPRESS = MakeAviErr(117);
inline constexpr HRESULT AVIERR_USERABORT = MakeAviErr(198);

#pragma pack(push, 1)
struct BITMAPINFOHEADER
{
    quint32 biSize = 40;
    qint32 biWidth = 0;
    qint32 biHeight = 0; // positive: bottom-up rows
    quint16 biPlanes = 1;
    quint16 biBitCount = 0;
    quint32 biCompression = BI_RGB;
    quint32 biSizeImage = 0;
    qint32 biXPelsPerMeter = 0;
    qint32 biYPelsPerMeter = 0;
    quint32 biClrUsed = 0;
    quint32 biClrImportant = 0;
};

struct RGBQUAD
{
    quint8 rgbBlue, rgbGreen, rgbRed, rgbReserved;
};
#pragma pack(pop)
static_assert(sizeof(BITMAPINFOHEADER) == 40);
static_assert(sizeof(RGBQUAD) == 4);

struct AviRect
{
    qint32 left = 0, top = 0, right = 0, bottom = 0;
};

// A stream's header (the file stores rcFrame as four 16-bit values).
struct AVISTREAMINFO
{
    FOURCC fccType = 0;
    FOURCC fccHandler = 0;
    quint32 dwFlags = 0;
    quint32 dwCaps = 0;
    quint16 wPriority = 0;
    quint16 wLanguage = 0;
    quint32 dwScale = 0;
    quint32 dwRate = 0;
    quint32 dwStart = 0;
    quint32 dwLength = 0;
    quint32 dwInitialFrames = 0;
    quint32 dwSuggestedBufferSize = 0;
    qint32 dwQuality = 0;
    quint32 dwSampleSize = 0;
    AviRect rcFrame;
    quint32 dwEditCount = 0;
    quint32 dwFormatChangeCount = 0;
    QString szName;
};

struct AVICOMPRESSOPTIONS
{
    FOURCC fccType = 0;
    FOURCC fccHandler = 0;
    quint32 dwKeyFrameEvery = 0;
    qint32 dwQuality = 0; // 0 to 10000, or ICQUALITY_DEFAULT
    quint32 dwBytesPerSecond = 0;
    quint32 dwFlags = 0;
    QByteArray format; // filled by the options dialog only
    QByteArray params;
    quint32 dwInterleaveEvery = 0;
};

// The compressor choice: ICCompressorChoose fills it, ICCompressorFree releases it.
inline constexpr unsigned ICMF_CHOOSE_KEYFRAME = 0x0001;
inline constexpr unsigned ICMF_CHOOSE_DATARATE = 0x0002;
inline constexpr unsigned ICMF_CHOOSE_PREVIEW = 0x0004;
inline constexpr unsigned ICMF_CHOOSE_ALLCOMPRESSORS = 0x0008;
inline constexpr quint32 ICMF_COMPVARS_VALID = 0x0001;

struct COMPVARS
{
    qint32 cbSize = 0;
    quint32 dwFlags = 0; // ICMF_COMPVARS_VALID once a choice is held
    FOURCC fccType = 0;
    FOURCC fccHandler = 0;
    qint32 lKey = 0;
    qint32 lDataRate = 0;
    qint32 lQ = 0; // 0 to 10000, or ICQUALITY_DEFAULT
};

} // namespace platform::video
