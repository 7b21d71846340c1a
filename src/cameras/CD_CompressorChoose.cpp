/*
 * Offers the video layer's compressors in a combo box with a 0–100 quality slider and maps the
 * choice to and from COMPVARS, whose quality lQ runs from 0 to 10000. The dialog starts from the
 * caller's COMPVARS. OnSelchangeCompressor resets the slider to each compressor's default quality
 * and disables it for a compressor that takes none, and ChosenHandler and ChosenQuality read the
 * result. ICCompressorChoose wraps the dialog in a call that fills COMPVARS, and ChooseSaveOptions
 * and ShowVideoMessage are the hooks through which the video layer asks the user.
 */
#include "cameras/CD_CompressorChoose.h"

#include "ResourceIds.h"
#include "platform/framework/MessageBox.h"
#include "platform/resources/ResourceModule.h"
#include "platform/video/AviFile.h"
#include "platform/video/VideoLibrary.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

using namespace platform::video;
using platform::resources::LoadStringRes;

CD_CompressorChoose::CD_CompressorChoose(QWidget* owner, const QString& title, const COMPVARS& vars)
    : QDialog(owner)
    , m_list(AvailableCompressors())
{
    setWindowTitle(title);
    auto* layout = new QGridLayout(this);
    auto* compressorLabel = new QLabel(LoadStringRes(ids::IDS_CODEC_COMPRESSOR), this);
    m_compressors = new QComboBox(this);
    m_compressors->setObjectName(QStringLiteral("compressors"));
    for (const CompressorInfo& info : m_list)
        m_compressors->addItem(info.description);
    compressorLabel->setBuddy(m_compressors);

    auto* qualityLabel = new QLabel(LoadStringRes(ids::IDS_CODEC_QUALITY), this);
    m_quality = new QSlider(Qt::Horizontal, this);
    m_quality->setObjectName(QStringLiteral("quality"));
    m_quality->setRange(0, 100);
    m_quality->setTickPosition(QSlider::TicksBelow);
    m_quality->setTickInterval(10);
    qualityLabel->setBuddy(m_quality);
    m_qualityValue = new QLabel(this);
    m_qualityValue->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("100")));

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(LoadStringRes(ids::IDS_CODEC_OK), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(LoadStringRes(ids::IDS_CODEC_CANCEL), QDialogButtonBox::RejectRole);

    // Three rows: the compressor list across columns 1 and 2, then the slider with its value label
    // in column 2, then the buttons across all three columns.
    layout->addWidget(compressorLabel, 0, 0);
    layout->addWidget(m_compressors, 0, 1, 1, 2);
    layout->addWidget(qualityLabel, 1, 0);
    layout->addWidget(m_quality, 1, 1);
    layout->addWidget(m_qualityValue, 1, 2);
    layout->addWidget(buttons, 2, 0, 1, 3);
    layout->setColumnMinimumWidth(1, 200);

    connect(m_compressors, &QComboBox::currentIndexChanged, this, &CD_CompressorChoose::OnSelchangeCompressor);
    connect(m_quality, &QSlider::valueChanged, this, &CD_CompressorChoose::OnQualityChanged);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    int start = 0;
    if (vars.dwFlags & ICMF_COMPVARS_VALID) {
        // The loop does not stop at a match, so with duplicate codes the last one wins; when
        // nothing matches, the first compressor stays selected.
        for (qsizetype i = 0; i < m_list.size(); ++i) {
            if (m_list[i].fccHandler == vars.fccHandler)
                start = static_cast<int>(i);
        }
    }
    m_compressors->setCurrentIndex(start);
    // Called directly because setting the index raises no signal when the index does not change,
    // as with an empty list that stays at -1.
    OnSelchangeCompressor();
    // The caller's quality is restored only after the reset to the default, and not for a negative
    // lQ or for a compressor without quality: lQ 7500 puts the slider at 75.
    if ((vars.dwFlags & ICMF_COMPVARS_VALID) && vars.lQ >= 0 && m_quality->isEnabled())
        m_quality->setValue(vars.lQ / 100);
}

void CD_CompressorChoose::OnSelchangeCompressor()
{
    const int index = m_compressors->currentIndex();
    // Index -1 (no compressors) disables the slider and sets it to 0.
    const bool quality = index >= 0 && m_list[index].takesQuality;
    m_quality->setEnabled(quality);
    m_quality->setValue(quality ? m_list[index].defaultQuality / 100 : 0);
    OnQualityChanged(m_quality->value());
}

void CD_CompressorChoose::OnQualityChanged(int value)
{
    m_qualityValue->setText(m_quality->isEnabled() ? QString::number(value) : QString());
}

FOURCC CD_CompressorChoose::ChosenHandler() const
{
    const int index = m_compressors->currentIndex();
    return index >= 0 ? m_list[index].fccHandler : 0;
}

qint32 CD_CompressorChoose::ChosenQuality() const
{
    // A slider at 75 gives 7500; a disabled slider gives the compressor's default.
    return m_quality->isEnabled() ? m_quality->value() * 100 : ICQUALITY_DEFAULT;
}

bool ICCompressorChoose(QWidget* owner, unsigned flags, COMPVARS* vars, const QString& title)
{
    Q_UNUSED(flags); // every compressor the video layer has is offered
    // Refuses a null pointer and a structure whose cbSize does not match this build's COMPVARS.
    if (!vars || vars->cbSize != static_cast<qint32>(sizeof(COMPVARS)))
        return false;
    CD_CompressorChoose dialog(owner, title, *vars);
    // Handler 0 means nothing was chosen, as with an empty list, and is treated like a cancel.
    if (dialog.exec() != QDialog::Accepted || dialog.ChosenHandler() == 0)
        return false;
    vars->fccType = mmioFOURCC('v', 'i', 'd', 'c');
    vars->fccHandler = dialog.ChosenHandler();
    vars->lQ = dialog.ChosenQuality();
    vars->dwFlags |= ICMF_COMPVARS_VALID;
    return true;
}

void ICCompressorFree(COMPVARS* vars)
{
    if (vars)
        vars->dwFlags &= ~ICMF_COMPVARS_VALID;
}

bool ChooseSaveOptions(const AviStream&, AVICOMPRESSOPTIONS& options)
{
    COMPVARS vars;
    vars.cbSize = sizeof vars;
    if (!ICCompressorChoose(nullptr, ICMF_CHOOSE_ALLCOMPRESSORS, &vars, LoadStringRes(ids::IDS_CODEC_TITLE)))
        return false;
    // Only the handler and the quality are passed on; the stream is not consulted.
    options.fccHandler = vars.fccHandler;
    options.dwQuality = vars.lQ;
    ICCompressorFree(&vars);
    return true;
}

void ShowVideoMessage(const QString& text, const QString& caption, bool error)
{
    platform::framework::MessageBox(nullptr, text, caption,
                                    platform::framework::MB_OK | (error ? platform::framework::MB_ICONERROR : 0));
}
