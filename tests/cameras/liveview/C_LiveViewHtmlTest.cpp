// The HTML live view in a live frame: the camera's page served on loopback, and a camera that does
// not answer.
#include "cameras/liveview/C_LiveViewHtml.h"
#include "cameras/C_LiveFrame.h"

#include "platform/framework/CDocument.h"
#include "platform/framework/CMDIFrameWnd.h"
#include "platform/framework/CMultiDocTemplate.h"
#include "platform/framework/MessageBox.h"

#include "ResourceIds.h"

#include <QApplication>
#include <QEventLoop>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace platform::framework;

namespace {

constexpr int kLoadLimitMs = 20000;

// A camera's web server on loopback: answers every request with `page`, or, when `answer` is
// false, reads the request and closes the connection without a word. Keeps the request heads.
class LoopbackCamera : public QObject
{
public:
    explicit LoopbackCamera(QByteArray page, bool answer = true) : m_page(std::move(page)), m_bAnswer(answer)
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, &LoopbackCamera::OnConnection);
    }
    QString Host() const { return QStringLiteral("127.0.0.1:%1").arg(m_server.serverPort()); }
    QList<QByteArray> m_requests; // each request's head, up to the blank line

private:
    void OnConnection()
    {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            auto buffer = std::make_shared<QByteArray>();
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                buffer->append(socket->readAll());
                const qsizetype end = buffer->indexOf("\r\n\r\n");
                if (end < 0)
                    return;
                m_requests.append(buffer->left(end));
                if (m_bAnswer)
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: "
                                  + QByteArray::number(m_page.size()) + "\r\nConnection: close\r\n\r\n" + m_page);
                socket->disconnectFromHost();
            });
        }
    }

    QTcpServer m_server;
    QByteArray m_page;
    bool m_bAnswer;
};

// The result of the browser's next finished load; nullopt when none comes in time.
std::optional<bool> WaitForLoad(QWebEngineView* browser)
{
    std::optional<bool> result;
    QEventLoop loop;
    QObject::connect(browser, &QWebEngineView::loadFinished, &loop, [&](bool ok) {
        result = ok;
        loop.quit();
    });
    QTimer::singleShot(kLoadLimitMs, &loop, &QEventLoop::quit);
    loop.exec();
    return result;
}

QString PageText(QWebEngineView* browser)
{
    QString text;
    bool done = false;
    QEventLoop loop;
    browser->page()->toPlainText([&](const QString& t) {
        text = t;
        done = true;
        loop.quit();
    });
    QTimer::singleShot(kLoadLimitMs, &loop, &QEventLoop::quit);
    if (!done)
        loop.exec();
    return text;
}

void Settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

class LiveViewTest : public ::testing::Test
{
protected:
    LiveViewTest()
    {
        m_previousHook = SetMessageBoxForTesting([](const QString&, unsigned) { return IDNO; });
        EXPECT_TRUE(m_main.LoadFrame(ids::IDR_MAINFRAME));
        m_main.resize(900, 700);
        m_main.show();
        m_template->SetMDIFrame(&m_main);
    }
    ~LiveViewTest() override
    {
        m_template.reset();
        C_LiveViewHtml::SetCameraHostForTesting({});
        SetMessageBoxForTesting(m_previousHook);
    }

    // A live window on the camera at `host`; the view has made its navigation when this returns.
    C_LiveViewHtml* OpenLive(const QString& host)
    {
        C_LiveViewHtml::SetCameraHostForTesting(host);
        CDocument* doc = m_template->OpenDocumentFile();
        return doc ? qobject_cast<C_LiveViewHtml*>(doc->GetViews().value(0)) : nullptr;
    }

    CMDIFrameWnd m_main;
    std::unique_ptr<CMultiDocTemplate> m_template =
        CMultiDocTemplate::Make<CDocument, C_LiveFrame, C_LiveViewHtml>(ids::IDR_LIVE);
    MessageBoxHook m_previousHook;
};

TEST_F(LiveViewTest, InitialUpdateLoadsTheCameraPageOnce)
{
    LoopbackCamera camera("<html><head><title>Kamera 3 – ulaz Ž</title></head>"
                          "<body style=\"background:#2a6\"><h1>uživo</h1></body></html>");
    C_LiveViewHtml* view = OpenLive(camera.Host());
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(WaitForLoad(view->GetBrowser()), std::optional<bool>(true));
    EXPECT_EQ(view->GetBrowser()->title(), QStringLiteral("Kamera 3 – ulaz Ž"));
    EXPECT_EQ(view->GetBrowser()->url(), QUrl(QStringLiteral("http://%1/").arg(camera.Host())));
    EXPECT_EQ(PageText(view->GetBrowser()), QStringLiteral("uživo"));

    // One plain GET of "/": no query, no body. The browser may ask for an icon besides.
    Settle(300);
    int pageRequests = 0;
    for (const QByteArray& head : camera.m_requests) {
        const QByteArray requestLine = head.left(head.indexOf("\r\n"));
        if (requestLine.startsWith("GET / ")) {
            ++pageRequests;
            EXPECT_EQ(requestLine, QByteArray("GET / HTTP/1.1"));
            EXPECT_FALSE(head.toLower().contains("content-length"));
        } else {
            EXPECT_TRUE(requestLine.startsWith("GET /favicon.ico ")) << requestLine.constData();
        }
    }
    EXPECT_EQ(pageRequests, 1);

    // The view fills the live frame, which holds the 320 x 240 picture.
    EXPECT_EQ(view->GetParentFrame()->contentsRect().size(), QSize(320, 240));
    EXPECT_EQ(view->GetBrowser()->size(), QSize(320, 240));
    if (const QString out = qEnvironmentVariable("QUORVANEL_GRAB_PNG"); !out.isEmpty())
        view->GetParentFrame()->grab().save(out);
}

TEST_F(LiveViewTest, CameraThatDoesNotAnswerShowsTheErrorPageAndTheProgramGoesOn)
{
    // A port that nothing listens on: bound once, then let go.
    QString refusedHost;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        refusedHost = QStringLiteral("127.0.0.1:%1").arg(probe.serverPort());
    }
    LoopbackCamera silent({}, false);
    const struct
    {
        const char* name;
        QString host;
        const char* error;
    } cases[] = {
        {"connection refused", refusedHost, "ERR_CONNECTION_REFUSED"},
        {"closed without an answer", silent.Host(), "ERR_EMPTY_RESPONSE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        C_LiveViewHtml* view = OpenLive(c.host);
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(WaitForLoad(view->GetBrowser()), std::optional<bool>(false));
        const QString text = PageText(view->GetBrowser());
        EXPECT_TRUE(text.contains(QLatin1String(c.error))) << text.toStdString();
        EXPECT_TRUE(view->GetParentFrame()->isVisible());
    }
    // The windows stay open, and a camera that answers still shows its page in a new one.
    LoopbackCamera camera("<html><head><title>Kamera 4</title></head></html>");
    C_LiveViewHtml* view = OpenLive(camera.Host());
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(WaitForLoad(view->GetBrowser()), std::optional<bool>(true));
    EXPECT_EQ(view->GetBrowser()->title(), QStringLiteral("Kamera 4"));
    EXPECT_EQ(m_main.MDIChildren().size(), 3);
}

TEST(LiveViewHost, FixedHostUnlessATestSetsOne)
{
    EXPECT_EQ(C_LiveViewHtml::CameraHost(), QString::fromLatin1(C_LiveViewHtml::kCameraHost));
    EXPECT_TRUE(C_LiveViewHtml::SetCameraHostForTesting(QStringLiteral("127.0.0.1:8080")).isEmpty());
    EXPECT_EQ(C_LiveViewHtml::CameraHost(), QStringLiteral("127.0.0.1:8080"));
    EXPECT_EQ(C_LiveViewHtml::SetCameraHostForTesting({}), QStringLiteral("127.0.0.1:8080"));
    EXPECT_EQ(C_LiveViewHtml::CameraHost(), QString::fromLatin1(C_LiveViewHtml::kCameraHost));
}

} // namespace
