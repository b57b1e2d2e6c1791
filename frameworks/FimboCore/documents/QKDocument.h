#pragma once

#include "QKCore/QKError.h"

#include <QObject>
#include <QString>
#include <QUrl>

// Base of the documents the document controller opens: a file URL, a type, and reading and
// writing through two hooks that every subclass implements. A document is opened by the
// controller (open() runs readDocument()) and lives until it is closed.
class QKDocument : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QUrl fileURL READ fileURL WRITE setFileURL NOTIFY fileURLChanged)
    Q_PROPERTY(bool isOpened READ isOpened NOTIFY openedChanged)

public:
    explicit QKDocument(QObject *parent = nullptr);
    ~QKDocument() override;

    virtual QUrl fileURL() const;
    // Subclasses that bind something to the URL override this and call the base.
    virtual void setFileURL(const QUrl &url);

    virtual QString fileType() const;

    bool isOpened() const { return m_opened; }

    // The base holds no content, so it has no changes; subclasses answer for theirs.
    virtual bool hasUnsavedChanges() const;

    // Reads the document through readDocument(); on success the document is open.
    QKError open();

    // The standard save action: writes through writeDocument(), which leaves the document
    // without unsaved changes when it succeeds. Autosave calls it too.
    QKError save();

    // Shows the document's windows; the controller calls it after opening and when an open
    // document is opened again. The base has no window.
    virtual void showWindows();

    // Ends the document: it stops being open and its controller lets it go.
    void close();

signals:
    void fileURLChanged(const QUrl &url);
    void openedChanged(bool isOpened);
    void willClose(QKDocument *document);
    void didClose(QKDocument *document);

protected:
    virtual QKError readDocument() = 0;
    virtual QKError writeDocument() = 0;

private:
    QUrl m_fileURL;
    bool m_opened = false;
};
