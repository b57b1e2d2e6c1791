#pragma once

#include "FimboCore/printing/model/QKOverviewTable.h"

#include <QObject>
#include <QString>

class QKAccount;

// The additional context of an overview print (QKPrintSetup::additionalContext): what the
// overview's sheet or the printing module lets the user choose. Subclasses are plain value
// holders whose properties the sheets bind to; the printing module's overviews also say what
// they print of an account.
class QKOverviewPrintSetup : public QObject
{
    Q_OBJECT

public:
    explicit QKOverviewPrintSetup(QObject *parent = nullptr);

    // The printed heading in the print's `language` (QKPrintSetup::language); empty for an
    // overview that takes its title elsewhere.
    virtual QString overviewTitle(const QString &language) const;
    // The rows and totals of `account` for the choices made, their words and amounts in the
    // print's `language`; empty for an overview whose rows are printed items.
    virtual QKOverviewTable tableForAccount(const QKAccount *account, const QString &language) const;
};
