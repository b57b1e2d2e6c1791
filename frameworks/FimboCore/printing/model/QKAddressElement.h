#pragma once

#include "FimboCore/printing/model/QKPrintElement.h"

#include <QByteArray>
#include <QImage>

class QKAccount;
class QKFont;

// The address block of one party of the document (name, address, IČ, DIČ), optionally with an
// image beside it (a logo).
class QKAddressElement : public QKPrintElement
{
    Q_OBJECT
    Q_PROPERTY(int addressType READ addressType WRITE setAddressType NOTIFY addressTypeChanged)
    Q_PROPERTY(QKFont *font READ font NOTIFY fontChanged)
    Q_PROPERTY(QByteArray imageData READ imageData WRITE setImageData NOTIFY imageDataChanged)

public:
    enum AddressType : qint16 {
        Customer = 0, // the document's contact
        Supplier = 1, // the account's own company
    };

    explicit QKAddressElement(QKManagedObjectContext *context);
    explicit QKAddressElement(QKAccount *account);
    static void describeEntity(QKEntityDescription &entity);
    void awakeFromInsert() override;
    static const QKPrintElementClass &staticElementClass();
    const QKPrintElementClass &elementClass() const override { return staticElementClass(); }
    QList<QKFont *> fonts() const override;

    int addressType() const { return m_addressType; }
    void setAddressType(int type);
    QKFont *font() const { return m_font; }
    // Encoded image bytes (PNG, JPEG, ...); empty for none.
    QByteArray imageData() const { return m_imageData; }
    void setImageData(const QByteArray &data) { setAttribute(m_imageData, data, "imageData"); }
    QImage image() const;
    // Stored as PNG; a null image removes it.
    void setImage(const QImage &image);

signals:
    void addressTypeChanged();
    void fontChanged();
    void imageDataChanged();

private:
    qint16 m_addressType = Customer;
    QKFont *m_font = nullptr;
    QByteArray m_imageData;
};
