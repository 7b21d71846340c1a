/*
 * Sets up what a preview benchmark needs, in the order the process needs it. UseTemporarySettings
 * sets environment variables before the QApplication exists. SetUpApplication and WriteDateRange
 * fill theApp's state and profile after it. PreviewWindow then opens a preview through the
 * document template, in a frame registered as theApp's main window. Its destructor closes the
 * documents before deleting the template and the frame, then clears the main window and closes
 * theApp's database.
 */
#include "PreviewBench.h"

#include "ResourceIds.h"
#include "app/QuorvanelApp.h"
#include "app/core/SettingsKeys.h"
#include "browser/C_PreviewForm.h"
#include "browser/PreviewTemplate.h"
#include "platform/framework/CDocument.h"
#include "platform/framework/CMDIFrameWnd.h"
#include "platform/framework/CMultiDocTemplate.h"
#include "platform/oleauto/OleDateTime.h"

#include <QApplication>
#include <QTemporaryDir>

namespace benchsupport {

QString Env(const char* name, const char* fallback)
{
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? QString::fromLatin1(fallback) : value;
}

void UseTemporarySettings(const QTemporaryDir& config)
{
    // Settings looked up under XDG_CONFIG_HOME go to the temporary folder, not the user's own.
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

void SetUpApplication()
{
    theApp.SetRegistryKey(QLatin1String(settings::kRegistryKey));
    g_nNoPhotoBitmap = ids::IDB_NOSNAPSHOT;
    theApp.m_fontMenuBold = QApplication::font("QMenu");
    theApp.m_fontMenuBold.setWeight(QFont::Bold);
}

void WriteDateRange(QDate first, QDate last)
{
    const QString section = QLatin1String(settings::kSection);
    using platform::oleauto::COleDateTime;
    theApp.WriteProfileBinary(section, settings::kDateFrom,
                              COleDateTime(first.year(), first.month(), first.day(), 0, 0, 0).toBytes());
    theApp.WriteProfileBinary(section, settings::kDateTo,
                              COleDateTime(last.year(), last.month(), last.day(), 0, 0, 0).toBytes());
    // The times lie on COleDateTime's day zero, 1899-12-30, so only the clock part counts: 00:00
    // to 23:59.
    theApp.WriteProfileBinary(section, settings::kTimeFrom, COleDateTime(1899, 12, 30, 0, 0, 0).toBytes());
    theApp.WriteProfileBinary(section, settings::kTimeTo, COleDateTime(1899, 12, 30, 23, 59, 0).toBytes());
}

PreviewWindow::PreviewWindow()
{
    m_frame = new platform::framework::CMDIFrameWnd;
    m_frame->resize(1200, 800);
    theApp.m_pMainWnd = m_frame;
    m_template = browser::CreatePreviewTemplate();
    m_template->SetMDIFrame(m_frame);
    m_frame->show();
    platform::framework::CDocument* doc = m_template->OpenDocumentFile();
    // Null when no document opened, when it has no view, or when its first view is not a
    // C_PreviewForm.
    m_form =
        doc && !doc->GetViews().isEmpty() ? qobject_cast<browser::C_PreviewForm*>(doc->GetViews().first()) : nullptr;
    QApplication::processEvents();
}

PreviewWindow::~PreviewWindow()
{
    m_form = nullptr;
    // The documents close while the template and the frame they belong to still exist.
    m_template->CloseAllDocuments(false);
    delete m_template;
    delete m_frame;
    theApp.m_pMainWnd = nullptr;
    theApp.m_db.Close();
}

} // namespace benchsupport
