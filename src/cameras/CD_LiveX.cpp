/*
 * Hosts a live-video control in a hidden dialog and drives one snapshot session from its events.
 * The control's controlEvent signal goes to OnControlEvent, which calls the handler that matches
 * each dispatch id. On connect, the host switches to camera g_nLiveXCamera if it is not already
 * shown. It takes a snapshot to g_strSnapshotPath once playback works or the switch is done, and
 * then asks to disconnect. A one-second timer started on connect forces the disconnect, and
 * g_bLiveXDisconnected lets other code wait for the link to go down.
 */
#include "cameras/CD_LiveX.h"

#include "ResourceIds.h"
#include "app/QuorvanelApp.h"
#include "app/core/CTH_Log.h"
#include "platform/framework/DataExchange.h"
#include "platform/livex/LiveXIds.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>
#include <QTimerEvent>
#include <QUuid>

Q_LOGGING_CATEGORY(lcLiveX, "quorvanel.livex")

QString g_strSnapshotPath;
int g_nLiveXCamera = 0;
std::atomic<bool> g_bLiveXDisconnected{false};

using namespace platform::livex;
using platform::framework::CDataExchange;

namespace {

LiveXSleepHook& SleepHook()
{
    static LiveXSleepHook hook;
    return hook;
}

// Uses the test hook when one is set; otherwise it blocks the calling thread.
void Sleep(int milliseconds)
{
    if (SleepHook())
        SleepHook()(milliseconds);
    else
        QThread::msleep(static_cast<unsigned long>(milliseconds));
}

void Trace(const QString& text)
{
    qCDebug(lcLiveX).noquote() << text;
}

} // namespace

LiveXSleepHook SetLiveXSleepForTesting(LiveXSleepHook hook)
{
    // Returns the hook that was in place, so a test can put it back.
    LiveXSleepHook previous = std::move(SleepHook());
    SleepHook() = std::move(hook);
    return previous;
}

CD_LiveX::CD_LiveX(QWidget* parent) : CDialog(ids::IDD_LIVEX_HOST, parent)
{
    ConnectEventSink();
}

CD_LiveX::~CD_LiveX() = default;

void CD_LiveX::ConnectEventSink()
{
    connect(&m_liveX, &CLiveX::controlEvent, this, &CD_LiveX::OnControlEvent);
}

void CD_LiveX::OnControlEvent(int dispid)
{
    static constexpr struct
    {
        int dispid;
        void (CD_LiveX::*handler)();
    } sink[] = {
        {DISPID_OnConnected, &CD_LiveX::OnConnected},       {DISPID_OnChangeCam, &CD_LiveX::OnChangeCam},
        {DISPID_OnChangeCamErr, &CD_LiveX::OnChangeCamErr}, {DISPID_OnPlayOK, &CD_LiveX::OnPlayOK},
        {DISPID_OnDisconnected, &CD_LiveX::OnDisconnected}, {DISPID_OnCntConnect, &CD_LiveX::OnCntConnect},
        {DISPID_OnPlayError, &CD_LiveX::OnPlayError},
    };
    // A linear search of the table; an id with no entry is ignored.
    for (const auto& entry : sink) {
        if (entry.dispid == dispid) {
            (this->*entry.handler)();
            return;
        }
    }
}

QWidget* CD_LiveX::CreateControl(const platform::resources::DialogControl& control, QWidget* parent)
{
    if (control.id != IDC_LIVEX)
        return CDialog::CreateControl(control, parent);
    // The control's text holds its class id, and the default CLSID_LiveX is used when the text
    // does not parse; the data field carries the control's stored state.
    const QUuid clsid(control.text);
    m_liveX.CreateControl(clsid.isNull() ? CLSID_LiveX : clsid, control.data);
    // The control draws nothing of its own here; its place in the dialog is kept.
    return new QWidget(parent);
}

bool CD_LiveX::Create(QWidget* parent)
{
    if (!CDialog::Create(parent))
        return false;
    hide();
    return m_liveX.HasControl();
}

void CD_LiveX::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    platform::framework::DDX_Control(pDX, IDC_LIVEX, m_pControlWnd);
}

bool CD_LiveX::OnInitDialog()
{
    // Without a control, the base initialisation is skipped and false is returned.
    if (!m_liveX.HasControl())
        return false;
    CDialog::OnInitDialog();
    g_bLiveXDisconnected = true;
    // GetCurrentCam 3 is stored as 2, the numbering that OnConnected compares with g_nLiveXCamera.
    m_nCurCam = static_cast<short>(m_liveX.GetCurrentCam() - 1);
    return true;
}

void CD_LiveX::RequestDisconnect(const char* text)
{
    // A second request is dropped until OnDisconnected clears the flag.
    if (m_bDisconnectRequested)
        return;
    Trace(QString::fromLatin1(text));
    // Set before the call: a control may report the link down from inside Disconnect.
    m_bDisconnectRequested = true;
    m_liveX.Disconnect();
}

void CD_LiveX::TakeSnapShot()
{
    m_liveX.SnapShotToFile(g_strSnapshotPath);
    Trace(QStringLiteral("SnapShotToFile ") + g_strSnapshotPath);
    // Holds the thread for one second after the snapshot request; no control event is handled in
    // that time.
    Sleep(1000);
}

void CD_LiveX::OnConnected()
{
    m_bCamChanged = false;
    m_bWaitPlay = true;
    m_timer.start(1000, this);
    Trace(QStringLiteral("!!!!Konekcija uspostavljena, trenutna kamera %1").arg(m_nCurCam));
    // Already on the wanted camera: no change is made, and the snapshot follows from OnPlayOK.
    if (g_nLiveXCamera == m_nCurCam) {
        m_bChangeCamPending = false;
        return;
    }
    m_nCurCam = static_cast<short>(g_nLiveXCamera);
    m_bChangeCamPending = true;
    m_liveX.ChangeCam(m_nCurCam);
}

void CD_LiveX::OnChangeCam()
{
    if (!m_bChangeCamPending)
        return;
    Trace(QStringLiteral("!!!!Izabrana kamera %1").arg(m_nCurCam));
    TakeSnapShot();
    RequestDisconnect("OnChangeCam trazi diskonekciju");
    m_bChangeCamPending = false;
    m_bCamChanged = true;
}

void CD_LiveX::OnChangeCamErr()
{
    RequestDisconnect("OnChangeCamErr trazi diskonekciju");
}

void CD_LiveX::OnCntConnect()
{
    RequestDisconnect("OnCntConnect trazi diskonekciju");
}

void CD_LiveX::OnPlayOK()
{
    m_bWaitPlay = false;
    Trace(QStringLiteral("####Play OK"));
    // While a camera change is pending, its snapshot is taken when the change is done.
    if (!m_bChangeCamPending)
        TakeSnapShot();
}

void CD_LiveX::OnDisconnected()
{
    m_timer.stop();
    m_nTimerTicks = 0;
    Trace(QStringLiteral("!!!!Diskonektujem se sa GV servera"));
    g_bLiveXDisconnected = true;
    m_bDisconnectRequested = false;
    m_bChangeCamPending = false;
    m_bCamChanged = false;
}

void CD_LiveX::OnPlayError()
{
    // A play error is ignored while a requested camera change has not yet completed.
    if (m_bChangeCamPending && !m_bCamChanged)
        return;
    Trace(QStringLiteral("####Play ERROR"));
    RequestDisconnect("Play ERROR trazi diskonekciju");
    PostLog(theApp.m_pLogThread, PlayErrorText());
}

QString CD_LiveX::PlayErrorText() const
{
    // The server's address is one of the control's initial settings, in its stored state.
    QString server;
    if (const auto* dialog = GetTemplate()) {
        if (const auto* control = dialog->control(IDC_LIVEX))
            server = QJsonDocument::fromJson(control->data).object().value(QLatin1String("server")).toString();
    }
    return QStringLiteral("Error getting photo from GV server %1").arg(server);
}

void CD_LiveX::OnTimer(unsigned)
{
    ++m_nTimerTicks;
    Trace(QStringLiteral("Pokusavam diskonekciju..."));
    // Disconnect is forced at once when no disconnect is pending, the link is not marked down and
    // no playback is awaited. Otherwise the host waits until the fifth tick, about 5 s after
    // connecting. The timer keeps running, so Disconnect repeats every second until OnDisconnected
    // stops it.
    if ((m_bDisconnectRequested || g_bLiveXDisconnected || m_bWaitPlay) && m_nTimerTicks < 5)
        Trace(QStringLiteral("Nastavljam tajmer..."));
    else
        m_liveX.Disconnect();
}

void CD_LiveX::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_timer.timerId())
        OnTimer(0);
    else
        CDialog::timerEvent(event);
}

void CD_LiveX::DisconnectAndWait()
{
    // The flag is checked before each round, and each round calls Disconnect and then sleeps for 5
    // s.
    while (!g_bLiveXDisconnected) {
        Trace(QStringLiteral("Pokusavam diskonekciju..."));
        m_liveX.Disconnect();
        Sleep(5000);
    }
}

void WaitLiveXDisconnected()
{
    // The flag is checked before the count is decremented: at most 100 checks with 99 sleeps of
    // 100 ms, about 9.9 s in all.
    for (int nCount = 100;;) {
        if (g_bLiveXDisconnected)
            return;
        if (--nCount == 0)
            return;
        Sleep(100);
    }
}
