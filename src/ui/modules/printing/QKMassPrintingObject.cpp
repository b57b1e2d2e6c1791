/*
 * Turns one document into a list row, reading the identifier and title once in the constructor, so
 * a document changed later shows its new title only in a new row.
 */
#include "ui/modules/printing/QKMassPrintingObject.h"

#include "FimboCore/printing/model/QKPrintableDocumentField.h"
#include "FimboCore/printing/model/QKPrintableYearBasedObject.h"

#include <QVariant>

QKMassPrintingObject::QKMassPrintingObject(QKPrintableYearBasedObject *document, QObject *parent)
    : QObject(parent)
    , m_document(document)
    , m_guard(dynamic_cast<QObject *>(document))
{
    m_itemIdentifier = QStringLiteral("%1/%2").arg(document->itemID()).arg(document->year());
    const QVariant title = document->valueForPrintableField(QKPrintableDocumentField::Title, nullptr);
    m_title = title.typeId() == QMetaType::QString ? title.toString() : QStringLiteral("???");
}

void QKMassPrintingObject::setIsEnabled(bool enabled)
{
    if (m_isEnabled == enabled)
        return;
    m_isEnabled = enabled;
    emit isEnabledChanged();
}

QKPrintableYearBasedObject *QKMassPrintingObject::representedObject() const
{
    // The guard follows the document through its QObject side and turns null when that is deleted,
    // which keeps the raw pointer from being handed out afterwards.
    return m_guard ? m_document : nullptr;
}
