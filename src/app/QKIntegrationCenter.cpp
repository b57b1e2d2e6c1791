#include "app/QKIntegrationCenter.h"

#include "app/QKAccountDocument.h"

#include "FimboCore/documents/QKDocumentController.h"
#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKInvoices.h"
#include "FimboCore/model/invoicing/QKInvoiceItem.h"
#include "FimboCore/model/invoicing/QKSentInvoice.h"
#include "QKCore/Localized.h"
#include "QKCore/QKLog.h"
#include "QKCore/QKStringHelpers.h"
#include "QKCore/QKURLHelpers.h"
#include "QKCoreUI/QKAlert.h"
#include "QKCoreUI/QKPopUpButton.h"

#include <QAction>
#include <QFontMetrics>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>

#include <memory>
#include <vector>

namespace {

// Plain decimals only: no exponent, no "nan" or "inf", a bounded number of digits.
std::optional<QKDecimal> parseNumber(const QString &text)
{
    static const QRegularExpression plain(QStringLiteral("^[+-]?[0-9]{1,12}(\\.[0-9]{1,8})?$"));
    if (!plain.match(text).hasMatch())
        return std::nullopt;
    const QKDecimal value = QKDecimal::fromString(text);
    if (value.isNaN() || value.abs() > QKDecimal(QKIntegrationCenter::maximumMagnitude))
        return std::nullopt;
    return value;
}

QString menuTitle(const QKSentInvoice *invoice)
{
    return invoice->documentNumber() + QLatin1Char('/') + QString::number(invoice->year()) + QStringLiteral(" - ")
        + truncatingMiddle(invoice->text(), 32);
}

// A locked account gives nothing away, not even its invoices' numbers: the open accounts that
// are unlocked, and in `anyOpen` whether any account is open at all.
QList<QKAccountDocument *> unlockedAccountDocuments(bool *anyOpen)
{
    QList<QKAccountDocument *> documents;
    const QList<QKDocument *> all = QKDocumentController::shared()->documents();
    for (QKDocument *document : all) {
        auto *accountDocument = qobject_cast<QKAccountDocument *>(document);
        if (!accountDocument || !accountDocument->account())
            continue;
        *anyOpen = true;
        if (!accountDocument->isLocked())
            documents.append(accountDocument);
    }
    return documents;
}

void showNoAccountAlert(bool anyOpen)
{
    QKAlert alert;
    alert.setMessageText(
        anyOpen ? Localized("There are no unlocked accounts open.") : Localized("There are no accounts open."));
    alert.setInformativeText(
        anyOpen ? Localized("Unlock an account and try again.") : Localized("Open an account and try again."));
    alert.addOKButton();
    alert.runModal();
}

// The sent invoices of `documents`, last first: flat for one account, else a submenu titled
// after each account that has any, kept in `submenus`.
QList<QAction *> invoiceChoices(
    const QList<QKAccountDocument *> &documents, std::vector<std::unique_ptr<QMenu>> &submenus)
{
    QList<QAction *> choices;
    for (QKAccountDocument *document : documents) {
        const QList<QKSentInvoice *> invoices = document->account()->invoices()
            ? document->account()->invoices()->sentInvoices()
            : QList<QKSentInvoice *>();
        if (invoices.isEmpty())
            continue;
        QList<QAction *> items;
        for (auto it = invoices.crbegin(); it != invoices.crend(); ++it) {
            auto *item = new QAction(menuTitle(*it));
            item->setData(QVariant::fromValue<QObject *>(*it));
            items.append(item);
        }
        if (documents.size() == 1) {
            choices = items;
            break;
        }
        QString title = document->window() ? document->window()->windowTitle() : QString();
        if (title.isEmpty() && document->accountPromise())
            title = document->accountPromise()->name();
        auto &submenu = submenus.emplace_back(std::make_unique<QMenu>(title));
        for (QAction *item : std::as_const(items)) {
            item->setParent(submenu.get());
            submenu->addAction(item);
        }
        choices.append(submenu->menuAction());
    }
    return choices;
}

// Shown in the user's locale, with at least `minimumDecimals` and as exact as it came.
QString shownNumber(const QKDecimal &value, int minimumDecimals)
{
    const QString plain = value.toString();
    const int dot = int(plain.indexOf(u'.'));
    const int decimals = dot < 0 ? 0 : int(plain.size()) - dot - 1;
    return value.toLocaleString(qMax(decimals, minimumDecimals));
}

// The widest title among `items` and their submenus.
int widestTitle(const QList<QAction *> &items, const QFontMetrics &metrics)
{
    int widest = 0;
    for (const QAction *item : items) {
        widest = qMax(widest, metrics.horizontalAdvance(item->text()));
        if (const QMenu *sub = item->menu())
            widest = qMax(widest, widestTitle(sub->actions(), metrics));
    }
    return widest;
}

// The confirmation, with the invoice to add `entry` to chosen among `choices`; none when the
// user cancels.
QPointer<QKSentInvoice> askForInvoice(const QKIntegrationCenter::TimeEntry &entry, const QList<QAction *> &choices)
{
    QKAlert alert;
    alert.setMessageText(Localized("Select an invoice to add the time to:"));
    // What is added comes first, the note last on one line of its own; the price with at least
    // its two decimals, the time as exact as it came.
    alert.setInformativeText(Localized("Price: %@\nTime: %@\nNote: %@", shownNumber(entry.price, 2),
        shownNumber(entry.time, 0), QKIntegrationCenter::noteForConfirmation(entry.note)));
    alert.addOKButton();
    alert.addCancelButton();
    QKPopUpButton *popUp = alert.createAccessoryPopUpButton(choices);
    popUp->setObjectName(QStringLiteral("invoicePopUpButton"));
    // Wide enough for the longest title, which may sit in a submenu.
    popUp->setMinimumWidth(qMax(popUp->minimumWidth(), widestTitle(choices, popUp->fontMetrics()) + 48));
    QPointer<QKPopUpButton> guard(popUp);
    if (alert.runModal() != QKAlert::FirstButtonReturn || !guard)
        return nullptr;
    QAction *selected = popUp->selectedItem();
    return selected ? qobject_cast<QKSentInvoice *>(selected->data().value<QObject *>()) : nullptr;
}

// `account` is still open, in a document that is unlocked.
bool isOpenAndUnlocked(const QKAccount *account)
{
    bool reachable = false;
    const QList<QKDocument *> now = QKDocumentController::shared()->documents();
    for (QKDocument *document : now) {
        auto *accountDocument = qobject_cast<QKAccountDocument *>(document);
        if (accountDocument && accountDocument->account() == account)
            reachable = !accountDocument->isLocked();
    }
    return reachable;
}

} // namespace

bool QKIntegrationCenter::handleURL(const QUrl &url)
{
    handlerShouldProcessURL(url);
    return true;
}

void QKIntegrationCenter::handlerShouldProcessURL(const QUrl &url)
{
    if (url.host() == QLatin1String("timeentry")) {
        _addTimeEntryFromURL(url);
        return;
    }
    QKLog(QStringLiteral("Unknown URL type ") + describeForLog(url), "handlerShouldProcessURL(_:)", __FILE__, __LINE__);
}

QString QKIntegrationCenter::describeForLog(const QUrl &url)
{
    QString text = url.toString();
    text.removeIf([](QChar c) {
        return c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
    });
    constexpr int limit = 400;
    if (text.size() > limit)
        text = text.left(limit) + QStringLiteral("…");
    return text;
}

QString QKIntegrationCenter::noteForConfirmation(const QString &note)
{
    QString line;
    line.reserve(note.size());
    for (const char32_t c : note.toUcs4()) {
        const QChar::Category category = QChar::category(c);
        // Line breaks and tabs become spaces; other controls and the invisible format
        // characters (direction overrides and isolates, zero-width marks) go.
        if (c == '\n' || c == '\r' || c == '\t' || category == QChar::Separator_Line
            || category == QChar::Separator_Paragraph)
            line += QLatin1Char(' ');
        else if (category != QChar::Other_Control && category != QChar::Other_Format)
            line += QString::fromUcs4(&c, 1);
    }
    line = line.simplified();
    if (line.size() > shownNoteLength) {
        qsizetype cut = shownNoteLength - 1;
        if (line.at(cut - 1).isHighSurrogate())
            --cut;
        line = line.left(cut) + QStringLiteral("…");
    }
    return line;
}

std::optional<QKIntegrationCenter::TimeEntry> QKIntegrationCenter::timeEntryFromURL(const QUrl &url, QString *failure)
{
    const QMap<QString, QString> query = queryDictionary(url);
    if (!query.contains(QStringLiteral("time")) || !query.contains(QStringLiteral("note"))
        || !query.contains(QStringLiteral("price"))) {
        if (failure)
            *failure = QStringLiteral("Incomplete data in ");
        return std::nullopt;
    }
    const std::optional<QKDecimal> time = parseNumber(query.value(QStringLiteral("time")));
    const std::optional<QKDecimal> price = parseNumber(query.value(QStringLiteral("price")));
    if (!time || !price || *time <= QKDecimal::zero()) {
        if (failure)
            *failure = QStringLiteral("Time or price is not a plain decimal number in range in ");
        return std::nullopt;
    }
    const QString note = query.value(QStringLiteral("note"));
    if (note.size() > maximumNoteLength) {
        if (failure)
            *failure = QStringLiteral("The note is too long in ");
        return std::nullopt;
    }
    return TimeEntry {*time, note, *price};
}

void QKIntegrationCenter::_addTimeEntryFromURL(const QUrl &url)
{
    QString failure;
    const std::optional<TimeEntry> entry = timeEntryFromURL(url, &failure);
    if (!entry) {
        QKLog(failure + describeForLog(url), "_addTimeEntryFromURL(_:)", __FILE__, __LINE__);
        return;
    }

    bool anyOpen = false;
    const QList<QKAccountDocument *> documents = unlockedAccountDocuments(&anyOpen);
    if (documents.isEmpty()) {
        showNoAccountAlert(anyOpen);
        return;
    }

    // The menus live until the alert has gone; the pop-up owns the flat items.
    std::vector<std::unique_ptr<QMenu>> submenus;
    const QList<QAction *> choices = invoiceChoices(documents, submenus);
    const QPointer<QKSentInvoice> invoice = askForInvoice(*entry, choices);
    // The invoice may have gone with its account while the alert was up, and its document must
    // still be open and unlocked (it may have closed or locked meanwhile).
    if (!invoice || !invoice->account() || !isOpenAndUnlocked(invoice->account()))
        return;
    auto *item = new QKInvoiceItem(invoice->account());
    item->setText(entry->note);
    item->setUnitCount(entry->time);
    item->setUnitPrice(entry->price);
    invoice->addInvoiceItem(item);
}
