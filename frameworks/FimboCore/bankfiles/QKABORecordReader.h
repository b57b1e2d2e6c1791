#pragma once

#include "FimboCore/bankfiles/QKFileItem.h"
#include "QKCore/QKDecimal.h"
#include "QKCore/QKResult.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// The records 074 (statement header) and 075 (movement) that the GPC and ABO exports of Czech
// banks share, with the message records 076, 078 and 079. Records are fixed-width text of at
// most 128 characters, one a line (CR LF or LF), in UTF-8 or windows-1250. Columns, 1-based:
//
//   074  1-3 "074" | 4-19 own account | 20-39 account name | 40-45 old balance date DDMMYY |
//        46-59 old balance in hundredths, 60 its sign | 61-74 new balance, 75 sign |
//        76-89 debit turnover, 90 sign | 91-104 credit turnover, 105 sign |
//        106-108 statement number | 109-114 statement date DDMMYY | 115-128 filler
//   075  1-3 "075" | 4-19 own account | 20-35 counter-account | 36-48 document number |
//        49-60 amount in hundredths | 61 posting code | 62-71 variable symbol |
//        72-81 "00", counter-party bank code (4), constant symbol (4) | 82-91 specific symbol |
//        92-97 value date DDMMYY | 98-117 text | 118 change code | 119-122 currency |
//        123-128 posting date DDMMYY
//   076, 078, 079  the type, then free text belonging to the movement above
//
// Posting codes: 1 debit, 2 credit, 4 reversal of a debit (money back in), 5 reversal of a
// credit (money back out). Signs of balances and turnovers are "+" or "-" ("0" is a plus, as
// Fio writes it). The header's balances and turnovers are a summary: one that does not read
// is left absent (placeholder headers exist), but when all four read they must agree. The
// number and the date of the statement must read.
//
// A GPC movement carries every column; ABO exports may end a movement after the value date
// (column 97). A line longer than 128 characters, a movement before the header, a second
// header or any other record type is refused.
class QKABORecordReader
{
public:
    struct Header
    {
        QString accountNumber;
        QString accountName;
        std::optional<QKDecimal> openingBalance;
        std::optional<QKDecimal> closingBalance;
        std::optional<QKDecimal> debitTurnover;
        std::optional<QKDecimal> creditTurnover;
        long long statementNumber = 0;
        QDate date;
    };

    struct Statement
    {
        Header header;
        QList<QKFileItem::Values> items;
    };

    static constexpr int RecordLength = 128;
    // The shortest movement an ABO export writes: through the value date.
    static constexpr int ShortestABOMovement = 97;

    static QKResult<Statement> read(const QByteArray &data, const QString &fileName, bool trailingFieldsOptional);

    // "prefix-number" of 16 digits without leading zeros, with "/bank" when given; "" for zeros.
    static QString accountText(const QString &digits, const QString &bankCode = QString());
};
