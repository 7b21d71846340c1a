/*
 * Scans a folder for shared libraries that export the language-name function, records up to m_nMax
 * of them, and keeps the library whose name matches the saved "Language" setting loaded, if it
 * loads. LoadLanguages has to run first: it fills the entries and the scanned folder that
 * LibraryPath joins file names to. The menu's actions carry baseId + 1 + index, and SwitchLanguage
 * swaps the held library before recording the choice through SelectLanguage.
 */
#include "app/language/CRLang.h"

#include "app/core/SettingsKeys.h"
#include "platform/profile/Profile.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QLibrary>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace {

const char LanguageFunction[] = "GetLanguageNameForTervix";
const QString DefaultLanguage = QStringLiteral("Srpski");

using LanguageNameFunction = const char* (*)();

QMenuBar* MenuBarOf(QWidget* window)
{
    if (!window)
        return nullptr;
    if (auto* main = qobject_cast<QMainWindow*>(window))
        return qobject_cast<QMenuBar*>(main->menuWidget()); // menuBar() would create one
    return window->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly);
}

QString DefaultChooser(QFileDialog& dialog)
{
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

} // namespace

CRLang::CRLang(int nMax) : CRLang(QString(), nMax)
{
}

CRLang::CRLang(QString languageFolder, int nMax)
    : m_nMax(nMax > 0 ? nMax : 0)
    , m_pLanguages(static_cast<size_t>(m_nMax))
    , m_strLanguageFolder(std::move(languageFolder))
    , m_fileChooser(DefaultChooser)
{
}

CRLang::~CRLang()
{
    ReleaseLibrary();
}

QString CRLang::LibraryPath(const QString& file) const
{
    // Joins to the folder of the last scan, so a new SetLanguageFolder counts only after
    // LoadLanguages runs again; an empty folder turns "a.so" into "/a.so".
    return m_strScannedFolder + QLatin1Char('/') + file;
}

void CRLang::ReleaseLibrary()
{
    if (m_hLangDll) {
        // Unloaded explicitly, since destroying a QLibrary object does not unload it.
        m_hLangDll->unload();
        m_hLangDll.reset();
    }
}

QString CRLang::HeldLibrary() const
{
    return m_hLangDll ? m_hLangDll->fileName() : QString();
}

bool CRLang::LoadLanguages()
{
    // The folder without a trailing separator; an empty one searches the root.
    QString folder = m_strLanguageFolder;
    // "/opt/lang//" becomes "/opt/lang"; "/" becomes empty, which then searches the root.
    while (folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    m_strScannedFolder = folder;

    m_nCount = 0;
    m_nSelection = -1;
    m_strLanguage = platform::profile::Profile().GetProfileString(
        settings::kSectionName, QString::fromLatin1(settings::kLanguage), DefaultLanguage);

    const QDir dir(folder.isEmpty() ? QStringLiteral("/") : folder);
    // Sorted by name, so entry order, and with it the menu ids, follows the file names; hidden
    // files count too.
    const QStringList files = dir.entryList({QStringLiteral("*.so")}, QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& file : files) {
        if (m_nCount >= m_nMax)
            break;
        QLibrary library(LibraryPath(file));
        if (!library.load())
            continue;
        // Only libraries that export the function take a slot; the others are skipped.
        if (auto function = reinterpret_cast<LanguageNameFunction>(library.resolve(LanguageFunction))) {
            const char* name = function();
            LanguageEntry& entry = m_pLanguages[static_cast<size_t>(m_nCount)];
            entry.m_strName = name ? QString::fromUtf8(name) : QString();
            entry.m_strFile = file;
            // If two libraries report the same name, the later one in the listing becomes the
            // selection.
            if (entry.m_strName == m_strLanguage)
                m_nSelection = m_nCount;
            ++m_nCount;
        }
        library.unload();
    }

    // The old library is released even when no entry matches the setting, leaving none held.
    ReleaseLibrary();
    if (m_nSelection >= 0) {
        m_hLangDll = std::make_unique<QLibrary>(LibraryPath(Entry(m_nSelection).m_strFile));
        if (!m_hLangDll->load())
            m_hLangDll.reset();
    }
    return true;
}

bool CRLang::BuildLanguageMenu(QWidget* window, int baseId, int subMenuIndex)
{
    // Destroying the old pop-up also takes its item out of the menu it was appended to.
    m_pMenu = std::make_unique<QMenu>(QStringLiteral("Languages"));
    for (int i = 0; i < m_nCount; ++i) {
        QAction* action = m_pMenu->addAction(Entry(i).m_strName);
        // With baseId 500 and three entries the actions carry 501, 502 and 503.
        action->setData(baseId + 1 + i);
    }

    // An index outside the bar, or an item without a submenu, leaves the pop-up built but
    // unattached.
    const int index = subMenuIndex == -1 ? 2 : subMenuIndex;
    if (QMenuBar* bar = MenuBarOf(window)) {
        const QList<QAction*> items = bar->actions();
        if (index >= 0 && index < items.size()) {
            if (QMenu* submenu = items.at(index)->menu())
                submenu->addMenu(m_pMenu.get());
        }
    }
    return true;
}

QList<int> CRLang::MenuIds() const
{
    QList<int> ids;
    if (m_pMenu) {
        for (const QAction* action : m_pMenu->actions())
            ids.append(action->data().toInt());
    }
    return ids;
}

bool CRLang::SelectLanguage(int index)
{
    const LanguageEntry& entry = Entry(index);
    platform::profile::Profile().WriteProfileString(settings::kSectionName, QString::fromLatin1(settings::kLanguage),
                                                    entry.m_strName);
    m_strLanguage = entry.m_strName;
    m_strLanguageFile = entry.m_strFile;
    return true;
}

bool CRLang::SwitchLanguage(int index)
{
    // Released before the new one is tried, so a failed load leaves none held and the saved choice
    // unchanged.
    ReleaseLibrary();
    auto library = std::make_unique<QLibrary>(LibraryPath(Entry(index).m_strFile));
    if (!library->load())
        return false;
    m_hLangDll = std::move(library);
    SelectLanguage(index);
    return true;
}

bool CRLang::InstallLanguage()
{
    QFileDialog dialog(nullptr, QStringLiteral("Install Language"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(QStringLiteral("Language library (*.so)"));
    dialog.setDefaultSuffix(QStringLiteral("so"));

    // Without a chooser the call behaves as cancelled.
    const QString path = m_fileChooser ? m_fileChooser(dialog) : QString();
    if (path.isEmpty())
        return false;
    QLibrary trial(path);
    // The trial's outcome does not affect the result; only a cancel returns false.
    if (trial.load())
        trial.unload();
    return true;
}
