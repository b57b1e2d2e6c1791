#pragma once

#include "QKCore/QKError.h"
#include "QKCore/QKResult.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>

class QKDocument;

// Keeps the open documents: opens a file into a document made by the registered document
// class (at most one document per file) and lets a document go when it closes.
class QKDocumentController : public QObject
{
    Q_OBJECT

public:
    static const QString ErrorDomain;
    enum ErrorCode {
        NoDocumentClassError = 1,
        MissingFileError = 2,
    };

    // Makes a new, unopened document; the controller takes ownership.
    using DocumentClass = std::function<QKDocument *()>;

    static QKDocumentController *shared();

    explicit QKDocumentController(QObject *parent = nullptr);
    ~QKDocumentController() override;

    const DocumentClass &documentClass() const { return m_documentClass; }
    bool hasDocumentClass() const { return bool(m_documentClass); }
    void setDocumentClass(DocumentClass documentClass);

    // Open documents, oldest first.
    QList<QKDocument *> documents() const;

    // The frontmost document: the one last made current, else the newest, else none.
    QKDocument *currentDocument() const;
    void setCurrentDocument(QKDocument *document);

    // The open document of a file; "/a/B.fimboaccount" and "/a/B.fimboaccount/" are one file.
    QKDocument *documentForURL(const QUrl &url) const;

    // The document of the file, opening it when it is not open yet, and shows its windows. A
    // document whose reading fails is dropped and the error returned.
    QKResult<QKDocument *> openDocumentAtURL(const QUrl &url);

    // Saves every document that has unsaved changes; the first failure, or no error.
    QKError saveAllDocuments();

    // Saves every document, then tells the caller whether the application may quit: not when a
    // document failed to save, since quitting would lose its changes.
    void saveAllDocumentsAndReplyToApplicationTerminateRequest(const std::function<void(bool shouldTerminate)> &reply);

signals:
    void documentAdded(QKDocument *document);
    void documentRemoved(QKDocument *document);

private:
    void documentDidClose(QKDocument *document);

    DocumentClass m_documentClass;
    QList<QKDocument *> m_documents;
    QPointer<QKDocument> m_currentDocument;
};
