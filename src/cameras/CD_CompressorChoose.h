// The codec choice: the compressors of the video layer with a quality slider, in place of the system's
// compressor dialog.
#pragma once

#include "platform/video/Compressor.h"
#include "platform/video/VfwTypes.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QSlider;

namespace platform::video {
class AviStream;
}

class CD_CompressorChoose final : public QDialog
{
    Q_OBJECT

public:
    // Starts on the choice held in vars when it is valid, else on the first compressor.
    CD_CompressorChoose(QWidget* owner, const QString& title, const platform::video::COMPVARS& vars);

    QComboBox* Compressors() const { return m_compressors; }
    QSlider* Quality() const { return m_quality; }
    // The choice: the compressor's code and its quality (ICQUALITY_DEFAULT when it takes none).
    platform::video::FOURCC ChosenHandler() const;
    qint32 ChosenQuality() const;

private:
    void OnSelchangeCompressor();
    void OnQualityChanged(int value);

    QList<platform::video::CompressorInfo> m_list;
    QComboBox* m_compressors = nullptr;
    QSlider* m_quality = nullptr;
    QLabel* m_qualityValue = nullptr;
};

// Shows the codec choice modally over owner; on OK fills vars (fccType "vidc", the handler, lQ, the
// valid flag) and returns true. flags: ICMF_CHOOSE_*; every compressor is offered.
bool ICCompressorChoose(QWidget* owner, unsigned flags, platform::video::COMPVARS* vars, const QString& title);
void ICCompressorFree(platform::video::COMPVARS* vars);

// The video layer's questions to the user, registered with it by src/main.cpp: the codec choice as its
// compression-options dialog, the framework's message boxes for its messages.
bool ChooseSaveOptions(const platform::video::AviStream& stream, platform::video::AVICOMPRESSOPTIONS& options);
void ShowVideoMessage(const QString& text, const QString& caption, bool error);
