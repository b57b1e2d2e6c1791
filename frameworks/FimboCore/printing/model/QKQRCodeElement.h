#pragma once

#include "FimboCore/printing/model/QKPrintElement.h"

class QKAccount;

// The payment QR code of the printed document (amount to pay, account, symbols) in the format
// the print setup chooses, drawn square in the middle of its rectangle. Nothing is printed for
// a document that is not paid by bank transfer.
class QKQRCodeElement : public QKPrintElement
{
    Q_OBJECT

public:
    explicit QKQRCodeElement(QKManagedObjectContext *context);
    explicit QKQRCodeElement(QKAccount *account);
    static void describeEntity(QKEntityDescription &entity);
    static const QKPrintElementClass &staticElementClass();
    const QKPrintElementClass &elementClass() const override { return staticElementClass(); }
};
