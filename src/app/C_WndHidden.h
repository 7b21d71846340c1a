// The invisible activation window: a second start of the program reaches it and shows the main frame.
#pragma once

#include "platform/instance/ActivationChannel.h"

#include <QWidget>

class C_MainFrame;

class C_WndHidden final : public QWidget
{
    Q_OBJECT
public:
    C_WndHidden();
    ~C_WndHidden() override;

    // Listens under the activation name; false, with a log line, when the channel cannot be opened.
    // Never shown.
    bool Create(const QString& strTitle);
    bool IsListening() const { return m_channel.isListening(); }

    // WM_ACTIVATEINSTANCE
    long OnActivateInstance();

    C_MainFrame* m_pMainFrame = nullptr;

private:
    platform::instance::ActivationChannel m_channel;
};
