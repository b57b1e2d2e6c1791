/*
 * Checks the registry of module classes and what a module takes over from its base: the order,
 * names, icons and list flag of the registered classes, what a module without its own pane shows,
 * and how the VAT questions are answered. The tests that need a module build a ModuleTestAccount
 * first and pass its account on, so the module is destroyed before the account it was given.
 */
#include "SentInvoicesListModule.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/preferences/QKPreferences.h"
#include "QKCoreUI/QKImage.h"
#include "ui/modules/abstract/QKModule.h"
#include "ui/modules/abstract/QKPlaceholderModule.h"

#include <QLabel>

#include <gtest/gtest.h>

TEST(QKModule, RegistryListsTheTwelveModulesInOrder)
{
    const QList<QKModuleClass> &modules = QKModule::availableModules();
    const QStringList expected {"QKSentInvoicesModule", "QKReceivedInvoicesModule", "QKInvoiceBookModule",
        "QKJobOffersModule", "QKBankStatementsModule", "QKCashierModule", "QKStorageModule", "QKInvestmentsModule",
        "QKDriveBookModule", "QKAddressBookModule", "QKPrintingModule", "QKPrintEditorModule"};
    // Has to stop the test on a mismatch, because the loop uses positions of the registry to index
    // the expected names.
    ASSERT_EQ(modules.size(), expected.size());
    for (qsizetype i = 0; i < modules.size(); ++i) {
        SCOPED_TRACE(expected.at(i).toStdString());
        EXPECT_EQ(modules.at(i).className(), expected.at(i));
        EXPECT_EQ(modules.at(i).moduleNibName(), expected.at(i)) << "the class's own name, no prefix";
        EXPECT_TRUE(QKImage::exists(modules.at(i).moduleIconName()));
        EXPECT_FALSE(modules.at(i).moduleName().isEmpty());
        // The invoice book and printing are expected to have no list; the other ten must report
        // one.
        const bool listBased = expected.at(i) != "QKInvoiceBookModule" && expected.at(i) != "QKPrintingModule";
        EXPECT_EQ(modules.at(i).isListBased(), listBased);
    }
    EXPECT_EQ(modules.at(0).moduleName(), QStringLiteral("Sent Invoices"));
    EXPECT_EQ(modules.at(8).moduleName(), QStringLiteral("Journey Log"));
    EXPECT_FALSE(QKModule::moduleClassNamed(QStringLiteral("QKNoSuchModule")).isValid());
}

TEST(QKModule, AModuleNotBuiltYetSaysSoUnderItsOwnName)
{
    ModuleTestAccount fixture;
    // Whichever module is still a placeholder: landing one leaves the others to check.
    std::unique_ptr<QKModule> module;
    QKModuleClass placeholder;
    for (const QKModuleClass &moduleClass : QKModule::availableModules()) {
        module.reset(moduleClass.create(fixture.account(), nullptr));
        if (qobject_cast<QKPlaceholderModule *>(module.get())) {
            placeholder = moduleClass;
            break;
        }
        // Drops a module that has its own pane, so a null pointer after the loop means no
        // placeholder was found.
        module.reset();
    }
    if (!module)
        GTEST_SKIP() << "every module has its own pane";
    EXPECT_EQ(module->nibName(), placeholder.className());
    EXPECT_EQ(module->account(), fixture.account());
    auto *label = module->view()->findChild<QLabel *>(QStringLiteral("emptyStateLabel"));
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->text().isEmpty());
    QStringList texts;
    // Collects the texts of all labels, so the name may stand in whichever label the placeholder
    // uses.
    for (const QLabel *shown : module->view()->findChildren<QLabel *>())
        texts.append(shown->text());
    EXPECT_TRUE(texts.contains(placeholder.moduleName()));
    EXPECT_TRUE(module->toolbarItemsForToolbarView(nullptr).isEmpty());
}

TEST(QKModule, VATAnswersFollowThePreferenceWhenAsked)
{
    ModuleTestAccount fixture;
    SentInvoicesListModule module(fixture.account());
    // One module instance is asked throughout, so an answer remembered from construction or from
    // the first question would fail on the second or third pass.
    for (bool pays : {true, false, true}) {
        fixture.account()->preferences()->setPaysVAT(pays);
        EXPECT_EQ(module.VATHidingViewUserPaysVAT(nullptr), pays);
        EXPECT_EQ(module.VATInclusiveTextFieldUserPaysVAT(nullptr), pays);
    }
}
