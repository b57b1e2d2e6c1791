/*
 * Implements the life cycle shared by documents: opening and saving go through the subclass hooks,
 * and closing announces itself before and after the state changes.
 */
#include "FimboCore/documents/QKDocument.h"

QKDocument::QKDocument(QObject *parent)
    : QObject(parent)
{ }

QKDocument::~QKDocument() = default;

QUrl QKDocument::fileURL() const
{
    return m_fileURL;
}

void QKDocument::setFileURL(const QUrl &url)
{
    if (m_fileURL == url)
        return;
    m_fileURL = url;
    emit fileURLChanged(url);
}

QString QKDocument::fileType() const
{
    return QString();
}

bool QKDocument::hasUnsavedChanges() const
{
    return false;
}

QKError QKDocument::open()
{
    if (m_opened)
        return QKError();
    const QKError error = readDocument();
    // A failed read leaves the document unopened, so open() may be tried again.
    if (error)
        return error;
    m_opened = true;
    emit openedChanged(true);
    return QKError();
}

QKError QKDocument::save()
{
    return writeDocument();
}

void QKDocument::showWindows() { }

void QKDocument::close()
{
    emit willClose(this);
    if (m_opened) {
        m_opened = false;
        emit openedChanged(false);
    }
    // Comes last because QKDocumentController answers it by dropping the document and scheduling
    // its deletion.
    emit didClose(this);
}
