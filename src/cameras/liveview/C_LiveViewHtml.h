// A view that shows the web page of the network camera, in Qt WebEngine's browser.
#pragma once

#include "platform/framework/CRuntimeClass.h"
#include "platform/framework/CView.h"

#include <QString>

class QUrl;
class QWebEngineView;

class C_LiveViewHtml final : public platform::framework::CView
{
    Q_OBJECT
    DECLARE_DYNCREATE(C_LiveViewHtml)
public:
    // The camera whose page the view shows; the view has no setting for it.
    static constexpr const char* kCameraHost = "192.168.1.100";

    explicit C_LiveViewHtml(QWidget* parent = nullptr);
    ~C_LiveViewHtml() override;

    // Navigates to "http://<camera host>/"; the base's initial update does not run.
    void OnInitialUpdate() override;

    // The browser control; what it shows after the navigation is its own.
    QWebEngineView* GetBrowser() const { return m_pBrowser; }
    // The host that the next initial update navigates to.
    static QString CameraHost();
    // Test seam: navigate to `host` (a host or host:port) instead; empty goes back to kCameraHost.
    // Returns the previous override.
    static QString SetCameraHostForTesting(const QString& host);

private:
    // A plain GET: no flags, no target frame, no extra headers, no post data.
    void Navigate2(const QUrl& url);

    QWebEngineView* m_pBrowser; // owned as a child
};
