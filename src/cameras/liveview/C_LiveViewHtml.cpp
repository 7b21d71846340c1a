/*
 * Hosts a WebEngine browser that fills the view and, on the initial update, loads the camera
 * host's root page; a process-wide override string can replace that host in tests.
 */
#include "cameras/liveview/C_LiveViewHtml.h"

#include "platform/framework/WebEngineSwitches.h"

#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineView>

#include <utility>

IMPLEMENT_DYNCREATE(C_LiveViewHtml, platform::framework::CView)

namespace {

QString g_strHostForTests;

// The switches must be in place before the first page is made.
QWebEngineView* NewBrowser(QWidget* parent)
{
    // The static's initializer runs once, when the first browser is made, so the switches are in
    // place before any page exists.
    static const bool prepared = (platform::framework::PrepareWebEngineSwitches(), true);
    Q_UNUSED(prepared);
    return new QWebEngineView(parent);
}

} // namespace

C_LiveViewHtml::C_LiveViewHtml(QWidget* parent) : CView(parent), m_pBrowser(NewBrowser(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pBrowser);
}

C_LiveViewHtml::~C_LiveViewHtml() = default;

void C_LiveViewHtml::OnInitialUpdate()
{
    Navigate2(QUrl(QStringLiteral("http://%1/").arg(CameraHost())));
}

void C_LiveViewHtml::Navigate2(const QUrl& url)
{
    m_pBrowser->load(url);
}

QString C_LiveViewHtml::CameraHost()
{
    return g_strHostForTests.isEmpty() ? QString::fromLatin1(kCameraHost) : g_strHostForTests;
}

QString C_LiveViewHtml::SetCameraHostForTesting(const QString& host)
{
    return std::exchange(g_strHostForTests, host);
}
