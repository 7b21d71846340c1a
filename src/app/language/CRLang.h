// Language libraries: "*.so" files exporting GetLanguageNameForTervix, found in a folder and
// offered in a "Languages" menu.
#pragma once

#include "app/language/LanguageEntry.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QFileDialog;
class QLibrary;
class QMenu;
class QWidget;

class CRLang
{
public:
    // Shows the prepared dialog and returns the chosen file's path, or an empty text when cancelled.
    using FileChooser = std::function<QString(QFileDialog& dialog)>;

    explicit CRLang(int nMax = 100);
    explicit CRLang(QString languageFolder, int nMax = 100);
    virtual ~CRLang();
    CRLang(const CRLang&) = delete;
    CRLang& operator=(const CRLang&) = delete;

    // The folder searched for libraries; empty means the root folder.
    void SetLanguageFolder(const QString& folder) { m_strLanguageFolder = folder; }
    QString LanguageFolder() const { return m_strLanguageFolder; }

    // Scans the folder, reads the setting "Language" and loads the library of that name. True.
    bool LoadLanguages();
    // Appends a "Languages" pop-up (ids baseId + 1 + i) to the menu bar's pop-up at subMenuIndex
    // (-1 means 2). True.
    bool BuildLanguageMenu(QWidget* window, int baseId, int subMenuIndex = -1);
    // Loads the entry's library and selects it; false when it cannot be loaded.
    bool SwitchLanguage(int index);
    // Saves the entry's name as the setting "Language" and makes it the chosen language. True.
    bool SelectLanguage(int index);
    // Lets the user pick a library and loads it once on trial; false when cancelled.
    bool InstallLanguage();

    void SetFileChooser(FileChooser chooser) { m_fileChooser = std::move(chooser); }

    int Count() const { return m_nCount; }
    int Capacity() const { return m_nMax; }
    const LanguageEntry& Entry(int index) const { return m_pLanguages[static_cast<size_t>(index)]; }
    QString Language() const { return m_strLanguage; }
    QString LanguageFile() const { return m_strLanguageFile; }
    // Full path of the held library; empty when none is held.
    QString HeldLibrary() const;
    // The index selected by the last scan, or -1.
    int ScanSelection() const { return m_nSelection; }

    QMenu* Menu() const { return m_pMenu.get(); }
    // The ids of the pop-up's items, in order.
    QList<int> MenuIds() const;

private:
    QString LibraryPath(const QString& file) const;
    void ReleaseLibrary();

    std::unique_ptr<QMenu> m_pMenu;
    QString m_strLanguage;
    QString m_strLanguageFile;
    std::unique_ptr<QLibrary> m_hLangDll;
    int m_nMax;
    int m_nCount = 0;
    std::vector<LanguageEntry> m_pLanguages;

    int m_nSelection = -1;
    QString m_strLanguageFolder;
    QString m_strScannedFolder;
    FileChooser m_fileChooser;
};
