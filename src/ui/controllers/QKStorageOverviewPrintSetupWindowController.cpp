/*
 * Fills a print setup for a list of stored items from three checkboxes. addContent() binds each
 * checkbox to one property of a shared options object, so a click reaches that object through the
 * binding and the widgets are not read here. setupPrinterSetupFromWindowContent() hands the same
 * object to the setup as its additional context, next to the account's template.
 */
#include "ui/controllers/QKStorageOverviewPrintSetupWindowController.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/printing/model/QKPrintPreferences.h"
#include "QKCore/Localized.h"
#include "QKCoreUI/bindings/QKBinding.h"

#include <QBoxLayout>
#include <QCheckBox>

QKStorageOverviewPrintSetupWindowController::QKStorageOverviewPrintSetupWindowController()
    : QKPrintSetupWindowController(nibName())
    , m_storageOverviewPrintSetup(new QKStorageOverviewPrintSetup(this))
{ }

void QKStorageOverviewPrintSetupWindowController::addContent(QBoxLayout *layout, QWidget *parent)
{
    const QList<QPair<QString, QString>> choices = {
        {QStringLiteral("includesItemsOtherThanGoods"), Localized("Include services and other items")},
        {QStringLiteral("onlyItemsInStock"), Localized("Only items in stock")},
        {QStringLiteral("includesPurchasePrices"), Localized("Include purchase prices")},
    };
    for (const auto &[key, title] : choices) {
        auto *box = new QCheckBox(title, parent);
        // The key is both the bound property and the start of the object name: the second box is
        // named onlyItemsInStockButton.
        box->setObjectName(key + QStringLiteral("Button"));
        QKBinding::bind(box, QKBinding::Binding::Checked, m_storageOverviewPrintSetup, key);
        layout->addWidget(box);
    }
}

void QKStorageOverviewPrintSetupWindowController::setupPrinterSetupFromWindowContent()
{
    QKPrintSetupWindowController::setupPrinterSetupFromWindowContent();
    QKPrintSetup *setup = printSetup();
    if (!setup)
        return;
    QKAccount *account = setup->account();
    // Without an account the template is set to null, which also clears one set earlier.
    setup->setPrintTemplate(
        account ? account->printPreferences()->defaultTemplateOfType(QKPrintTemplateType::StorageOverview) : nullptr);
    setup->setRequiresLandscapePaperOrientation(true);
    setup->setAdditionalContext(m_storageOverviewPrintSetup);
    setup->setCustomPrintJobTitle(Localized("Storage Overview"));
}
