/*
 * Puts the transformers of the application's views into the registry by calling each class's
 * registerTransformer() in one pass. The pass is registerAll(), which a startup function runs when
 * the QCoreApplication is constructed, so a binding that looks a name up afterwards finds its
 * transformer. registerAll() keeps no flag of its own: a second call repeats the registrations.
 */
#include "ui/util/value_transformers/QKApplicationValueTransformers.h"

#include "ui/modules/printeditor/fields/QKAttributedStringWithAttachmentsTransformer.h"
#include "ui/modules/printeditor/fonts/QKFontTransformer.h"
#include "ui/util/value_transformers/QKBankStatementItemTypeTransformer.h"
#include "ui/util/value_transformers/QKContactToAddressAndBankAccountTransformer.h"
#include "ui/util/value_transformers/QKEmptyArrayValueTransformer.h"
#include "ui/util/value_transformers/QKIncomeExpenseFromIntegerTransformer.h"
#include "ui/util/value_transformers/QKJobOfferNonNilInvoiceButtonTitleTransformer.h"
#include "ui/util/value_transformers/QKNonEmptyArrayValueTransformer.h"
#include "ui/util/value_transformers/QKNonNilDateTransformer.h"
#include "ui/util/value_transformers/QKNonNilStringTransformer.h"
#include "ui/util/value_transformers/QKNonZeroDecimalValueTransformer.h"
#include "ui/util/value_transformers/QKObjectNSNullTransformer.h"
#include "ui/util/value_transformers/QKPrintTemplateTypeTransformer.h"
#include "ui/util/value_transformers/QKStorageItemToSingleCellValueTransformer.h"

#include <QCoreApplication>

// Must stay repeatable, as the startup function and the application may both call it. A new
// transformer needs its include above and a line here, or nothing in this unit registers its name.
void QKApplicationValueTransformers::registerAll()
{
    QKNonNilStringTransformer::registerTransformer();
    QKNonNilDateTransformer::registerTransformer();
    QKEmptyArrayValueTransformer::registerTransformer();
    QKNonEmptyArrayValueTransformer::registerTransformer();
    QKContactToAddressAndBankAccountTransformer::registerTransformer();
    QKNonZeroDecimalValueTransformer::registerTransformer();
    QKObjectNSNullTransformer::registerTransformer();
    QKIncomeExpenseFromIntegerTransformer::registerTransformer();
    QKStorageItemToSingleCellValueTransformer::registerTransformer();
    QKJobOfferNonNilInvoiceButtonTitleTransformer::registerTransformer();
    QKPrintTemplateTypeTransformer::registerTransformer();
    QKBankStatementItemTypeTransformer::registerTransformer();
    QKAttributedStringWithAttachmentsTransformer::registerTransformer();
    QKFontTransformer::registerTransformer();
}

namespace {
// The startup macro builds further identifiers from the name it is given, so it needs this plain
// function and could not take the qualified QKApplicationValueTransformers::registerAll.
void registerAtStartup()
{
    QKApplicationValueTransformers::registerAll();
}
} // namespace

// Views bind by name without registering, so the names are there once the application runs
// (when this unit is linked in; the application also calls registerAll() itself).
Q_COREAPP_STARTUP_FUNCTION(registerAtStartup)
