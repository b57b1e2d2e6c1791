#pragma once

#include "QKCore/QKDecimal.h"

#include <QDate>
#include <QList>
#include <QLocale>

#include <functional>

class QKAccount;

// The account's documents as the overviews read them: every sent and received invoice and
// every cash document, with its VAT bases and VAT per rate in the account's currency (foreign
// invoices converted at their own rate, each amount rounded to 0.01).
class QKOverviewDocuments
{
public:
    struct Rate
    {
        QKDecimal percentage;
        QKDecimal base;
        QKDecimal vat;
    };
    struct Document
    {
        bool isIncome = true;
        bool isCash = false;
        // The date of taxable supply, else the issue date.
        QDate date;
        QList<Rate> rates;
        QKDecimal base; // Σ bases
        QKDecimal vat; // Σ VAT
    };

    // Calls `visit` for every document dated within [from, until].
    static void forEach(const QKAccount *account, const QDate &from, const QDate &until,
        const std::function<void(const Document &)> &visit);

    // Money in and out of the cash register within [from, until]: the documents' amounts paid.
    static void cashTotals(
        const QKAccount *account, const QDate &from, const QDate &until, QKDecimal &in, QKDecimal &out);

    // Money as the overviews print it: two decimals, grouped.
    static QString moneyText(const QKDecimal &amount, const QLocale &locale);
    static QKDecimal add(const QKDecimal &a, const QKDecimal &b);
};
