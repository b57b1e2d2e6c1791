#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QKPrintableYearBasedObject;

// One row of the printing module's mass-printing list: a document with the tick that says
// whether it is printed or saved.
class QKMassPrintingObject : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isEnabled READ isEnabled WRITE setIsEnabled NOTIFY isEnabledChanged)
    Q_PROPERTY(QString itemIdentifier READ itemIdentifier CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)

public:
    // `document` is an account entity (a QObject) that prints.
    QKMassPrintingObject(QKPrintableYearBasedObject *document, QObject *parent = nullptr);

    bool isEnabled() const { return m_isEnabled; }
    void setIsEnabled(bool enabled);
    // Null once the document has been deleted.
    QKPrintableYearBasedObject *representedObject() const;
    // The item ID, "/" and the year ("15/2024").
    QString itemIdentifier() const { return m_itemIdentifier; }
    // The document's printed heading, "???" when it has none as text.
    QString title() const { return m_title; }

signals:
    void isEnabledChanged();

private:
    QKPrintableYearBasedObject *m_document;
    QPointer<QObject> m_guard;
    bool m_isEnabled = false;
    QString m_itemIdentifier;
    QString m_title;
};
