#pragma once

#include "FimboCore/bankfiles/QKBankStatementFile.h"

#include <QByteArray>
#include <QString>

#include <memory>

// Movements exported as CSV from Česká spořitelna's internet banking. The columns are found
// by their titles through an alias table (Czech and English exports name them differently and
// their order changes between versions), in UTF-8 or windows-1250, separated by ";" or ",":
//
//   date        "Datum zaúčtování", "Datum provedení", "Datum", "Booking date", "Processing date", "Date"
//   amount      "Částka", "Objem", "Amount" (signed, decimal comma or point, grouped by spaces)
//   VS, KS, SS  "Variabilní symbol", "VS", "Variable symbol", ... likewise for the other two
//   account     "Protiúčet", "Číslo protiúčtu", "Partner account", with "Kód banky", "Bank code"
//   name        "Název protiúčtu", "Název protistrany", "Partner name", "Protistrana"
//   message     "Zpráva pro příjemce", "Zpráva", "Popis transakce", "Message", "Description"
//   note        "Poznámka", "Note", "Reference"
//
// Date and amount are required, the rest optional. A negative amount is money going out (a
// reversal is written with the opposite sign). The file carries neither statement number nor
// date: the import asks for the number.
class QKCSCSVFile : public QKBankStatementFile
{
    Q_OBJECT

public:
    static QKResult<std::shared_ptr<QKBankStatementFile>> fromFile(const QString &path);
    static QKResult<std::shared_ptr<QKBankStatementFile>> fromData(const QByteArray &data, const QString &fileName);

private:
    QKCSCSVFile() = default;
};
