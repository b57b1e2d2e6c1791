#pragma once

#include "QKCore/QKDecimal.h"
#include "QKCore/QKError.h"
#include "QKCore/QKMonth.h"
#include "QKCore/QKResult.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QPointer>
#include <QString>

class QKAccount;
class QObject;
class QXmlStreamWriter;

// The VAT control statement (kontrolní hlášení, form DPHKH1) of one month or one quarter, as the
// tax office's EPO schema describes it: the filing (VetaD), the taxpayer (VetaP, from the Czech
// locale data of the account's preferences), the sales (A.4 rows for a customer who is a payer,
// above 10,000 CZK including VAT, the rest summed in A.5), the purchases (B.2 rows above the same
// threshold, the rest in B.3) and the control totals (VetaC).
//
// Sent invoices and income cash documents are sales; received invoices, expense cash documents
// are purchases; bank statement items with VAT count on the side of their direction (they name
// no DIČ, so they only ever go into the sums). Amounts are in CZK, converted at each document's
// own rate; credit notes count negative. A document that cannot be placed makes the whole
// statement fail with an error naming it under FailingObjectKey; nothing is written then.
//
// The messages are fixed Czech texts: the statement exists only for the Czech tax office.
class QKKH_DPHGenerator
{
public:
    static const QString ErrorDomain; // "QKKH_DPHGeneratorErrorDomain"
    // The user-info key of the document the error is about (a QObject *).
    static const QString FailingObjectKey; // "QKKH_DPHGeneratorFailingObjectKey"
    enum ErrorCode {
        InvalidPeriodError = 1,
        MissingTaxpayerIdentityError = 2,
        InvalidTaxpayerIdentityError = 3,
        MissingDICError = 4,
        MalformedDICError = 5,
        MissingDateOfTaxableSupplyError = 6,
        MissingExchangeRateError = 7,
        UnknownVATRateError = 8,
        WriteError = 9,
    };

    // Sales and purchases of one party at or below this amount including VAT are summed.
    static QKDecimal threshold() { return QKDecimal(10000); }

    // The statement of `monthMask` (one month or one calendar quarter) of `year`; the error when
    // the period is neither or the account lacks the taxpayer's identity.
    static QKResult<QKKH_DPHGenerator> generator(
        QKAccount *account, const QString &emailAddress, QKMonth monthMask, int year);

    // The month (1-12) of a monthly statement, the quarter (1-4) of a quarterly one.
    int periodNumber() const { return m_periodNumber; }
    bool isQuarterly() const { return m_quarterly; }
    int year() const { return m_year; }
    QDate firstDay() const;
    QDate lastDay() const;

    // The filing date (d_poddp); today unless set.
    QDate filingDate() const { return m_filingDate; }
    void setFilingDate(const QDate &date) { m_filingDate = date; }

    // The XML document (UTF-8), or the error naming the document that cannot be placed.
    QKResult<QByteArray> generateXMLData() const;
    // The document written to `path` whole or not at all (an earlier file stays as it was).
    QKError writeToFile(const QString &path) const;

    // "DIČ" text in its digits ("CZ 12345678" gives "12345678"); empty when it is not a Czech
    // DIČ of 8 to 10 digits.
    static QString dicDigits(const QString &dic);

private:
    QKKH_DPHGenerator() = default;

    // The filing's record (VetaD): the form, its period and the filing date.
    void writeFiling(QXmlStreamWriter &xml) const;

    QPointer<QKAccount> m_account;
    QString m_emailAddress;
    int m_periodNumber = 0;
    bool m_quarterly = false;
    int m_year = 0;
    QDate m_filingDate;
};
