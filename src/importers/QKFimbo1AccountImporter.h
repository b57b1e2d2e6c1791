#pragma once

#include "importers/QKAccountImporter.h"

#include <QVariant>

#include <functional>

// Imports an account saved by Fimbo 1.x: a property list (XML or binary) with the extension
// "vnk". Its top level is a dictionary:
//
//   QKDatabaseVersionKey  the format version; only 59 (the last 1.x format) is accepted, as a
//                         number or as a numeric string
//   addressBook           { contacts: [contact, ...] }
//   invoices              { sentInvoices: [invoice, ...], receivedInvoices: [invoice, ...] }
//   jobOffers             { jobOffers: [offer, ...] }
//   cashier               { incomeDocuments: [document, ...], expenseDocuments: [document, ...] }
//
// Each item is the dictionary form of its entity (QKObject::dictionaryRepresentation: keys
// are attribute names, decimals as text, dates as dates, owned children nested as arrays,
// references as dictionaries of their attributes); anything else in the file is ignored.
// QKAccount::loadFromDictionary checks every item's keys and types before anything goes in.
// The import is all or nothing: a refusal, a fault in any item or an exception leaves the
// account exactly as it was.
class QKFimbo1AccountImporter : public QKAccountImporter
{
public:
    static constexpr int supportedDatabaseVersion = 59;
    static QString databaseVersionKey() { return QStringLiteral("QKDatabaseVersionKey"); }

    QStringList requiredFileNameExtensions() const override;

    [[nodiscard]] QKError importDataFromURL(const QUrl &url, QKAccount *account) override;

    // The version a dictionary's QKDatabaseVersionKey names: an integer number, or a string
    // of one; 0 when absent or anything else.
    static int databaseVersion(const QVariant &value);
};
