#pragma once

#include "FimboCore/printing/model/QKPrintElement.h"

#include <QByteArray>
#include <QImage>

class QKAccount;

// An image: the element's own bytes, or the company logo or signature of the account's
// preferences (so a template stays right when the logo is replaced).
class QKImageElement : public QKPrintElement
{
    Q_OBJECT
    Q_PROPERTY(int imageSource READ imageSource WRITE setImageSource NOTIFY imageSourceChanged)
    Q_PROPERTY(QByteArray imageData READ imageData WRITE setImageData NOTIFY imageDataChanged)
    Q_PROPERTY(bool keepsAspectRatio READ keepsAspectRatio WRITE setKeepsAspectRatio NOTIFY keepsAspectRatioChanged)

public:
    enum ImageSource : qint16 {
        OwnImage = 0, // imageData
        CompanyLogo = 1,
        Signature = 2,
    };

    explicit QKImageElement(QKManagedObjectContext *context);
    explicit QKImageElement(QKAccount *account);
    static void describeEntity(QKEntityDescription &entity);
    static const QKPrintElementClass &staticElementClass();
    const QKPrintElementClass &elementClass() const override { return staticElementClass(); }

    int imageSource() const { return m_imageSource; }
    void setImageSource(int source);
    // Encoded image bytes (PNG, JPEG, ...); empty for none.
    QByteArray imageData() const { return m_imageData; }
    void setImageData(const QByteArray &data) { setAttribute(m_imageData, data, "imageData"); }
    QImage image() const;
    // Stored as PNG; a null image removes it.
    void setImage(const QImage &image);
    // The bytes printed: the own image, or the preferences' logo or signature.
    QByteArray printedImageData() const;
    bool keepsAspectRatio() const { return m_keepsAspectRatio; }
    void setKeepsAspectRatio(bool keeps) { setAttribute(m_keepsAspectRatio, keeps, "keepsAspectRatio"); }

signals:
    void imageSourceChanged();
    void imageDataChanged();
    void keepsAspectRatioChanged();

private:
    qint16 m_imageSource = OwnImage;
    QByteArray m_imageData;
    bool m_keepsAspectRatio = true;
};
