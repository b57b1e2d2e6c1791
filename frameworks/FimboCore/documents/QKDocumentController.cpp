/*
 * Opens files into documents, tracks them in a list and removes them when they close or are
 * destroyed. Files are compared by cleaned local path, so opening one again brings back its
 * existing document. A document joins the list only after its read succeeded, and leaves it
 * through its didClose or destroyed signal. Saving walks the same list and reports the outcome to
 * the quit request.
 */
#include "FimboCore/documents/QKDocumentController.h"

#include "FimboCore/documents/QKDocument.h"
#include "QKCore/Localized.h"
#include "QKCore/QKLog.h"

#include <QDir>
#include <QFileInfo>

#include <utility>

const QString QKDocumentController::ErrorDomain = QStringLiteral("QKDocumentControllerErrorDomain");

namespace {

// An empty result means that the URL names no local file; callers test for it before comparing.
QString normalizedPath(const QUrl &url)
{
    if (!url.isLocalFile())
        return QString();
    return QDir::cleanPath(url.toLocalFile());
}

} // namespace

QKDocumentController *QKDocumentController::shared()
{
    // Created on first use and never deleted, so it stays valid until the process ends.
    static QKDocumentController *controller = new QKDocumentController();
    return controller;
}

QKDocumentController::QKDocumentController(QObject *parent)
    : QObject(parent)
{ }

QKDocumentController::~QKDocumentController() = default;

void QKDocumentController::setDocumentClass(DocumentClass documentClass)
{
    m_documentClass = std::move(documentClass);
}

QList<QKDocument *> QKDocumentController::documents() const
{
    return m_documents;
}

QKDocument *QKDocumentController::currentDocument() const
{
    // The pointer clears itself when the document is destroyed; the list test also rules out one
    // that is no longer tracked.
    if (m_currentDocument && m_documents.contains(m_currentDocument.data()))
        return m_currentDocument.data();
    return m_documents.isEmpty() ? nullptr : m_documents.constLast();
}

void QKDocumentController::setCurrentDocument(QKDocument *document)
{
    m_currentDocument = m_documents.contains(document) ? document : nullptr;
}

QKDocument *QKDocumentController::documentForURL(const QUrl &url) const
{
    const QString path = normalizedPath(url);
    // Without this, a non-local URL would match any open document that has no file URL, as both
    // paths are empty.
    if (path.isEmpty())
        return nullptr;
    for (QKDocument *document : m_documents) {
        if (normalizedPath(document->fileURL()) == path)
            return document;
    }
    return nullptr;
}

QKResult<QKDocument *> QKDocumentController::openDocumentAtURL(const QUrl &url)
{
    if (QKDocument *document = documentForURL(url)) {
        m_currentDocument = document;
        document->showWindows();
        return document;
    }

    const QString path = normalizedPath(url);
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        return QKError(ErrorDomain, MissingFileError,
            Localized("The document “%@” could not be opened.", QFileInfo(path).fileName()),
            Localized("The file does not exist."));
    }
    if (!m_documentClass) {
        return QKError(ErrorDomain, NoDocumentClassError,
            Localized("The document “%@” could not be opened.", QFileInfo(path).fileName()),
            Localized("No document type is registered."));
    }

    QKDocument *document = m_documentClass();
    if (!document) {
        return QKError(ErrorDomain, NoDocumentClassError,
            Localized("The document “%@” could not be opened.", QFileInfo(path).fileName()),
            Localized("No document type is registered."));
    }
    // Parenting makes the controller the owner, so documents still open are deleted along with it.
    document->setParent(this);
    // Must precede open(), so that readDocument() can find its file through the URL.
    document->setFileURL(QUrl::fromLocalFile(path));
    const QKError error = document->open();
    if (error) {
        QK_LOG(QStringLiteral("Cannot open %1: %2").arg(path, error.debugDescription()));
        // Direct deletion is possible because the document is not yet listed, connected or
        // announced.
        delete document;
        return error;
    }

    // Listed and made current before documentAdded, so that its receivers already find the
    // document here.
    m_documents.append(document);
    m_currentDocument = document;
    connect(document, &QKDocument::didClose, this, &QKDocumentController::documentDidClose);
    // Covers a document deleted without close(). Its QKDocument part is already gone by then, so
    // the pointer serves only as a key for the list.
    connect(document, &QObject::destroyed, this, [this, document] {
        if (m_documents.removeOne(document))
            emit documentRemoved(document);
    });
    emit documentAdded(document);
    document->showWindows();
    return document;
}

QKError QKDocumentController::saveAllDocuments()
{
    QKError firstError;
    // A copy: saving may close a document.
    const QList<QKDocument *> documents = m_documents;
    for (QKDocument *document : documents) {
        if (!document->hasUnsavedChanges())
            continue;
        const QKError error = document->save();
        if (error) {
            QK_LOG(
                QStringLiteral("Cannot save %1: %2").arg(document->fileURL().toLocalFile(), error.debugDescription()));
            // Later documents are still saved after a failure; only the first error is kept for
            // the caller.
            if (!firstError)
                firstError = error;
        }
    }
    return firstError;
}

void QKDocumentController::saveAllDocumentsAndReplyToApplicationTerminateRequest(
    const std::function<void(bool shouldTerminate)> &reply)
{
    // A set error converts to true, hence the negation: no error means that quitting may go ahead.
    const bool saved = !saveAllDocuments();
    if (reply)
        reply(saved);
}

void QKDocumentController::documentDidClose(QKDocument *document)
{
    // Removal doubles as a guard: a second close() finds nothing and does not announce or delete
    // again.
    if (!m_documents.removeOne(document))
        return;
    // Cuts the destroyed handler as well, as the removal is announced here.
    disconnect(document, nullptr, this, nullptr);
    if (m_currentDocument == document)
        m_currentDocument = nullptr;
    emit documentRemoved(document);
    // Deferred because this runs inside the document's own close(), which is still emitting
    // didClose.
    document->deleteLater();
}
