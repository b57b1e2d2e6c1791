#pragma once

#include "FimboCore/bankfiles/QKBankStatementFile.h"
#include "FimboCore/bankfiles/QKFileItem.h"
#include "QKCore/QKError.h"
#include "QKCore/QKResult.h"

#include <QByteArray>
#include <QString>

#include <memory>

// A statement in ČSOB's BB-TXT export: one record a line, fields separated by ";" (quoted where
// they hold one), the first field naming the record, the others in the record's known column
// order, in UTF-8 or windows-1250:
//
//   HLAVA         CISLO_UCTU; MENA; CISLO_VYPISU; DATUM_VYPISU; ZUSTATEK_START; ZUSTATEK_END;
//                 OBRAT_DR; OBRAT_CR
//   UC_POLOZKA    DATUM_ZAUCT; ZNAMENKO; CASTKA; CISLO_PROTIUCTU; KOD_BANKY; VS; KS; SS;
//                 NAZEV_PROTIUCTU; ZPRAVA_PRIJEMCI1; ZPRAVA_PRIJEMCI2; ZPRAVA_PRIJEMCI3;
//                 ZPRAVA_PRIJEMCI4 (the last five may be left off)
//   NEUC_POLOZKA  the same columns: a movement not booked yet, which is not part of the statement
//
// ZNAMENKO is "+" for money in and "-" for money out (a reversal carries the opposite sign of
// what it reverses); CASTKA is unsigned with a decimal comma. One HLAVA comes first; its
// balances and turnovers must agree with each other and with the booked movements.
class QKCSOBTXTFile : public QKBankStatementFile
{
    Q_OBJECT

public:
    static QKResult<std::shared_ptr<QKBankStatementFile>> fromFile(const QString &path);
    static QKResult<std::shared_ptr<QKBankStatementFile>> fromData(const QByteArray &data, const QString &fileName);

    QString currency() const { return m_currency; }

private:
    struct Record;

    QKCSOBTXTFile() = default;

    // The statement's number, date, balances and turnovers from its HLAVA record.
    QKError readHeader(const Record &record);
    // A movement's values from a UC_POLOZKA or NEUC_POLOZKA record.
    static QKResult<QKFileItem::Values> readMovement(const Record &record);

    QString m_currency;
};
