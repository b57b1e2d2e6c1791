#pragma once

#include "FimboCore/model/invoicing/QKJobOffer.h"
#include "ui/controllers/QKComboBoxWindowControllerDelegate.h"
#include "ui/controls/buttons/selectors/QKContactSelectorButton.h"
#include "ui/modules/abstract/QKPrintableModule.h"
#include "ui/modules/abstract/QKTypedItemImportingModule.h"
#include "ui/modules/abstract/QKTypedListModule.h"

#include <QPointer>
#include <QSet>

#include <memory>

class QFormLayout;
class QKComboBoxWindowController;
class QKSentInvoice;
class QPushButton;

// The account's job offers (quotations), grouped by year. An offer becomes a sent invoice under
// a number asked in the item-ID sheet; once it has one, its button shows that invoice instead.
class QKJobOffersModule : public QKTypedListModule<QKJobOffer>,
                          public QKTypedItemImportingModule<QKJobOffer>,
                          public QKPrintableModule,
                          public QKComboBoxWindowControllerDelegate,
                          public QKContactSelectorButtonDelegate
{
    Q_OBJECT

public:
    QKJobOffersModule(QKAccount *account, QKModuleDelegate *delegate);
    ~QKJobOffersModule() override;

    static QString moduleIconName() { return QStringLiteral("JobOffers"); }
    static QString moduleName();

    // The sheet of the conversion under way (or of the last one that ended with a number).
    QKComboBoxWindowController *comboBoxWindowController() const { return _comboBoxWindowController.get(); }
    void setComboBoxWindowController(QKComboBoxWindowController *controller);

    QKJobOffer *selectedJobOffer() const;
    QPushButton *invoiceButton() const { return m_invoiceButton; }
    QLineEdit *textField() const { return m_textField; }
    QLineEdit *preliminaryPriceField() const { return m_preliminaryPriceField; }

    // The number offered for an invoice made from `offer`: one past the greatest number of the
    // sent invoices of its year, five digits at least.
    QString proposedInvoiceNumber(const QKJobOffer *offer) const;

    // The invoice button's action: shows the offer's invoice in the sent invoices, or asks for
    // a number and makes one.
    void createOrSelectInvoice(QObject *sender = nullptr);

    void comboBoxWindowControllerDidSelectString(
        QKComboBoxWindowController *controller, const QString &string) override;
    bool comboBoxWindowControllerValidateString(QKComboBoxWindowController *controller, const QString &string) override;
    void comboBoxWindowControllerDidCancel(QKComboBoxWindowController *controller) override;
    void contactSelectorButton(QKContactSelectorButton *button, QKSelectorButtonItem *didSelectContact) override;

    bool isYearBased() const override { return true; }

    // The list module's print: the checks, then the print setup sheet.
    void print(QObject *sender) override;
    QList<std::shared_ptr<QKToolbarItem>> toolbarItemsForToolbarView(QKToolbarView *toolbarView) override;

protected:
    QList<QKJobOffer *> allEntities() const override;
    void insertImported(QKJobOffer *offer) override;
    void prepareAndInsertDuplicated(QKJobOffer *offer) override;
    void prepareAndInsert(QKJobOffer *offer) override;
    void remove(QKJobOffer *offer) override;
    QWidget *createDetailView(QWidget *parent) override;

private:
    // The detail pane's rows: number, text and contact, the date, the preliminary price, the
    // invoice made from the offer.
    void addPartyRows(QFormLayout *form, QWidget *detail);
    void addDateRow(QFormLayout *form, QWidget *detail);
    void addPriceRow(QFormLayout *form, QWidget *detail);
    void addInvoiceRow(QFormLayout *form, QWidget *detail);
    // The years whose sent invoices an invoice made from `offer` must not share a number with:
    // the offer's own, and that of its date, which the invoice takes as its year.
    static QSet<int> invoiceYearsOf(const QKJobOffer *offer);
    bool isInvoiceNumberTaken(const QKJobOffer *offer, const QString &number) const;
    QKSentInvoice *makeInvoice(QKJobOffer *offer, const QString &number);
    void showInvoice(QKSentInvoice *invoice);

    std::unique_ptr<QKComboBoxWindowController, void (*)(QKComboBoxWindowController *)> _comboBoxWindowController;
    // The offer the sheet was opened for: its answer acts on it, whatever is selected by then.
    QPointer<QKJobOffer> m_convertedOffer;
    QPointer<QPushButton> m_invoiceButton;
    QPointer<QLineEdit> m_textField;
    QPointer<QLineEdit> m_preliminaryPriceField;
};
