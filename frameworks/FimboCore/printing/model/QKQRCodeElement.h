#pragma once

#include "FimboCore/printing/model/QKPrintElement.h"

class QKAccount;

// The payment QR code of the printed document (amount to pay, account, symbols) in the format
// the element asks for (automatic: the print setup's choice), drawn square in the middle of its rectangle. Nothing is
// printed for a document that is not paid by bank transfer.
class QKQRCodeElement : public QKPrintElement
{
    Q_OBJECT
    Q_PROPERTY(int qrCodeFormat READ qrCodeFormat WRITE setQRCodeFormat NOTIFY qrCodeFormatChanged)

public:
    // Stored numbers: templates saved before the choice existed read as Automatic.
    enum Format { Automatic = 0, SPD = 1, PayBySquare = 2, EPC = 3 };
    Q_ENUM(Format)

    explicit QKQRCodeElement(QKManagedObjectContext *context);
    explicit QKQRCodeElement(QKAccount *account);
    static void describeEntity(QKEntityDescription &entity);
    static const QKPrintElementClass &staticElementClass();
    const QKPrintElementClass &elementClass() const override { return staticElementClass(); }

    int qrCodeFormat() const { return m_qrCodeFormat; }
    void setQRCodeFormat(int format);

signals:
    void qrCodeFormatChanged();

private:
    qint16 m_qrCodeFormat = Automatic;
};
