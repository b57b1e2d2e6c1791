#include "ui/modules/printeditor/palette/QKElementLibrary.h"

#include "FimboCore/printing/model/QKPrintElement.h"

#include <algorithm>

QKElementLibrary::QKElementLibrary()
    : m_classes(QKPrintElement::elementClasses())
{
    std::stable_sort(
        m_classes.begin(), m_classes.end(), [](const QKPrintElementClass *a, const QKPrintElementClass *b) {
            const QString left = a->localizedName().normalized(QString::NormalizationForm_C);
            const QString right = b->localizedName().normalized(QString::NormalizationForm_C);
            // UTF-16 order is scalar-value order except across surrogates, which names do not use.
            return QStringView(left).toUcs4() < QStringView(right).toUcs4();
        });
}
