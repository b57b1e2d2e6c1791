/*
 * Builds views in Czech and compares what they show with the translation catalogue. The fixture
 * writes the language preference, installs the translator and makes an account; a test then
 * creates a controller on that account and hands its view to the two helpers. One helper gathers
 * the texts of the view's child widgets, the other keeps those that Localized() would still
 * change. An empty result therefore means that no known English text is left in the view.
 */
#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKAccountStore.h"
#include "FimboCore/model/account/QKInvoices.h"
#include "FimboCore/model/invoicing/QKInvoiceItem.h"
#include "FimboCore/model/invoicing/QKReceivedInvoice.h"
#include "FimboCore/model/invoicing/QKSale.h"
#include "FimboCore/model/storage/QKStorage.h"
#include "FimboCore/model/storage/QKStorageItem.h"
#include "FimboCore/store/QKManagedObjectContext.h"
#include "QKCore/Localized.h"
#include "QKCore/QKLocalizationCenter.h"
#include "QKCore/QKPreferences.h"
#include "QKCoreUI/bindings/QKArrayController.h"
#include "ui/controllers/preferences/QKAdvancedPreferencePaneViewController.h"
#include "ui/controllers/preferences/QKAutomatizationPreferencePaneViewController.h"
#include "ui/controllers/preferences/QKCustomFieldsPreferencePaneViewController.h"
#include "ui/controllers/preferences/QKDocumentTypesPreferencePaneViewController.h"
#include "ui/controllers/preferences/QKGeneralPreferencePaneViewController.h"
#include "ui/controllers/preferences/QKPrintingPreferencePaneViewController.h"
#include "ui/controllers/preferences/QKSubtypesPreferencePaneViewController.h"
#include "ui/controllers/preferences/QKTaxTablePreferencePaneViewController.h"
#include "ui/controls/buttons/selectors/QKSaleEditorViewController.h"
#include "ui/controls/buttons/selectors/QKStorageItemCreatorViewController.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Every text a view shows: labels, buttons, group titles, tabs, pop-up items and placeholders.
QStringList shownTexts(QWidget *view)
{
    QStringList texts;
    // findChildren() searches the whole tree and does not look at visibility, so texts on tabs
    // that are not in front are gathered too.
    for (QLabel *label : view->findChildren<QLabel *>())
        texts << label->text();
    for (QAbstractButton *button : view->findChildren<QAbstractButton *>())
        texts << button->text();
    for (QGroupBox *box : view->findChildren<QGroupBox *>())
        texts << box->title();
    for (QTabWidget *tabs : view->findChildren<QTabWidget *>()) {
        for (int i = 0; i < tabs->count(); ++i)
            texts << tabs->tabText(i);
    }
    for (QComboBox *popUp : view->findChildren<QComboBox *>()) {
        for (int i = 0; i < popUp->count(); ++i)
            texts << popUp->itemText(i);
    }
    for (QLineEdit *field : view->findChildren<QLineEdit *>())
        texts << field->placeholderText();
    // A null QString equals an empty one, so this drops what widgets without a text add, such as a
    // line edit with no placeholder.
    texts.removeAll(QString());
    return texts;
}

// An English text that the catalogue translates but the view shows as it stands.
QStringList untranslated(QWidget *view)
{
    QStringList english;
    for (const QString &text : shownTexts(view)) {
        // The shown text itself serves as the key. "Částka" is no key and comes back as it is,
        // while an English text left in the view comes back in Czech and is reported. An English
        // text that the catalogue lacks passes unnoticed.
        if (Localized(text.toUtf8().constData()) != text)
            english << text;
    }
    return english;
}

class CzechInterface : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_preferences = std::make_unique<QKPreferences>(m_folder.filePath(QStringLiteral("prefs.ini")));
        // Written before the center is made and installs its translator, so that the Czech choice
        // is there to be read. The file lies in the temporary folder, which keeps the language out
        // of other tests.
        m_preferences->setValue(QStringLiteral("cs"), QKLocalizationCenter::preferenceKey());
        m_center = std::make_unique<QKLocalizationCenter>(m_preferences.get());
        ASSERT_TRUE(m_center->installTranslator());
        m_context = std::make_unique<QKManagedObjectContext>(&QKAccountStore::model());
        m_account = QKAccountStore::insertNewAccount(m_context.get(), QStringLiteral("cs"));
    }

    // Members are destroyed from the last to the first, so the context goes first, the center goes
    // before the preferences it was given, and the folder with prefs.ini goes last.
    QTemporaryDir m_folder;
    std::unique_ptr<QKPreferences> m_preferences;
    std::unique_ptr<QKLocalizationCenter> m_center;
    std::unique_ptr<QKManagedObjectContext> m_context;
    // Comes from m_context in SetUp(); the fixture does not delete it.
    QKAccount *m_account = nullptr;
};

TEST_F(CzechInterface, TheCompanyPaneTheStorageItemCreatorAndTheDiscountEditorSpeakCzech)
{
    QKGeneralPreferencePaneViewController pane;
    pane.setAccount(m_account);
    const QStringList general = shownTexts(pane.view());
    // The joined texts are printed on failure, to show what the view says instead.
    EXPECT_TRUE(general.contains(QStringLiteral("Název firmy:"))) << general.join(u'|').toStdString();
    EXPECT_TRUE(general.contains(QStringLiteral("IČ:"))) << general.join(u'|').toStdString();
    EXPECT_EQ(untranslated(pane.view()), QStringList());

    auto *invoice = new QKReceivedInvoice(m_account);
    m_account->invoices()->addReceivedInvoice(invoice);
    auto *line = new QKInvoiceItem(m_account);
    invoice->addInvoiceItem(line);
    // With an item in storage, so the tab that adds to it is offered too.
    auto *screws = new QKStorageItem(m_account);
    screws->setItemID(QStringLiteral("001"));
    m_account->storage()->addItem(screws);
    QKStorageItemCreatorViewController creator(line, m_account);
    const QStringList storage = shownTexts(creator.view());
    for (const char *czech : {"Přidat k existující položce", "Prodejní cena:", "Průměrovat nákupní cenu"})
        EXPECT_TRUE(storage.contains(QString::fromUtf8(czech))) << czech << ": " << storage.join(u'|').toStdString();
    EXPECT_EQ(untranslated(creator.view()), QStringList());

    // A discount of a fixed amount is an amount of money, not a quantity.
    QKSaleEditorViewController discount(new QKSale(m_account));
    auto *kind = discount.view()->findChild<QComboBox *>(QStringLiteral("kindPopUp"));
    ASSERT_NE(kind, nullptr);
    // The exact word is checked because untranslated() would accept a Czech text with the wrong
    // meaning as well.
    EXPECT_EQ(kind->itemText(1), QStringLiteral("Částka"));
    EXPECT_EQ(untranslated(discount.view()), QStringList());
}

TEST_F(CzechInterface, NoPreferencePaneShowsAnEnglishTextOfTheCatalogue)
{
    std::vector<std::unique_ptr<QKAccountBoundPreferencePaneViewController>> panes;
    panes.emplace_back(new QKGeneralPreferencePaneViewController);
    panes.emplace_back(new QKAutomatizationPreferencePaneViewController);
    panes.emplace_back(new QKPrintingPreferencePaneViewController);
    panes.emplace_back(new QKAdvancedPreferencePaneViewController);
    panes.emplace_back(new QKSubtypesPreferencePaneViewController);
    panes.emplace_back(new QKDocumentTypesPreferencePaneViewController);
    panes.emplace_back(new QKTaxTablePreferencePaneViewController);
    panes.emplace_back(new QKCustomFieldsPreferencePaneViewController);
    for (const auto &pane : panes) {
        // The account is set before the view is asked for, so texts that depend on it are among
        // those checked. The pane's name tells which one failed, as the loop gives them all the
        // same expectation.
        pane->setAccount(m_account);
        EXPECT_EQ(untranslated(pane->view()), QStringList()) << pane->paneName().toStdString();
    }
}

} // namespace
