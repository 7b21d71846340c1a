// A document: title, path, modified flag and its views.
#pragma once

#include "CCmdTarget.h"

#include <QList>
#include <QObject>
#include <QString>

namespace platform::framework {

class CArchive;
class CMultiDocTemplate;
class CView;

// Created by its template; destroyed by OnCloseDocument, which runs when its last view goes.
class CDocument
    : public QObject
    , public CCmdTarget
{
    Q_OBJECT
public:
    CDocument();
    ~CDocument() override;

    virtual bool OnNewDocument();                     // base: clears the modified flag, true
    virtual bool OnOpenDocument(const QString& path); // base: Serialize from the file
    virtual bool OnSaveDocument(const QString& path); // base: Serialize to the file
    virtual void Serialize(CArchive& ar);             // base: nothing
    // Closes every frame of the document, leaves its template, deletes the document.
    virtual void OnCloseDocument();
    // Asks to save a modified document; false when the user cancels.
    virtual bool SaveModified();

    QString GetTitle() const { return m_strTitle; }
    virtual void SetTitle(const QString& title); // also retitles the frames
    QString GetPathName() const { return m_strPathName; }
    void SetPathName(const QString& path); // the title becomes the file name
    bool IsModified() const { return m_bModified; }
    void SetModifiedFlag(bool bModified = true) { m_bModified = bModified; }

    CMultiDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }
    const QList<CView*>& GetViews() const { return m_views; }
    void AddView(CView* view);
    void RemoveView(CView* view); // the last view leaving closes the document
    void UpdateAllViews(CView* sender);

signals:
    void titleChanged(const QString& title);

private:
    friend class CMultiDocTemplate;
    QString m_strTitle;
    QString m_strPathName;
    bool m_bModified = false;
    bool m_bClosing = false;
    CMultiDocTemplate* m_pDocTemplate = nullptr;
    QList<CView*> m_views;
};

} // namespace platform::framework
