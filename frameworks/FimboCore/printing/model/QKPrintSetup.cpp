/*
 * Remembers the choices for one print and guards against a printed object that is destroyed
 * meanwhile. The object is held as a plain interface pointer for calls and as a QPointer that
 * tells whether it still exists; the other methods reach it through printedObject, which checks
 * the guard first.
 */
#include "FimboCore/printing/model/QKPrintSetup.h"

#include "FimboCore/printing/model/QKPrintableObject.h"

// A null object, or one that is not a QObject, leaves the guard null, so printedObject answers
// null from the start.
QKPrintSetup::QKPrintSetup(QKPrintableObject *object)
    : m_printedObject(object)
    , m_printedObjectGuard(dynamic_cast<QObject *>(object))
{ }

QKPrintableObject *QKPrintSetup::printedObject() const
{
    return m_printedObjectGuard ? m_printedObject : nullptr;
}

QKAccount *QKPrintSetup::account() const
{
    QKPrintableObject *object = printedObject();
    return object ? object->account() : nullptr;
}

QList<QKPrintTemplateType> QKPrintSetup::allowedTemplateTypes() const
{
    QKPrintableObject *object = printedObject();
    return object ? object->allowedPrintTemplateTypes() : QList<QKPrintTemplateType>();
}

QList<int> QKPrintSetup::allowedTemplateTypeNumbers() const
{
    QList<int> numbers;
    for (QKPrintTemplateType type : allowedTemplateTypes())
        numbers.append(QKPrintTemplateTypeRawValue(type));
    return numbers;
}

void QKPrintSetup::setPrintTemplate(QKPrintTemplate *printTemplate)
{
    m_printTemplate = printTemplate;
}

void QKPrintSetup::setAdditionalContext(QKOverviewPrintSetup *context)
{
    m_additionalContext = context;
}
