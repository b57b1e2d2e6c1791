#pragma once

#include "FimboCore/money/QKPrice.h"
#include "QKCoreUI/QKViewController.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

// Edits a price: the amount typed without or with VAT (segment 0 or 1) and the VAT
// percentage; the other amount follows. Amounts go between the fields and the price as exact
// decimals. Text that is not a number leaves the price as it was and marks its field.
//
// A field whose text is still what the editor showed writes nothing, so opening and closing
// the editor without an edit leaves the price exactly as it came.
class QKPriceEditorViewController : public QKViewController
{
    Q_OBJECT

public:
    explicit QKPriceEditorViewController(const QKPrice &price, QObject *parent = nullptr);
    ~QKPriceEditorViewController() override;

    // The edited price; read it after updatePrice().
    const QKPrice &price() const { return _price; }

    // The kind of the input amount: 0 VAT-exclusive, 1 VAT-inclusive.
    int selectedSegment() const;
    void setSelectedSegment(int segment);

    void priceTypeHasChanged(QObject *sender = nullptr);
    // Takes over what the fields hold; also called before the price is read.
    void updatePrice(QObject *sender = nullptr);

    QAbstractButton *segmentButton(int segment) const;

protected:
    QWidget *loadView() override;

private:
    void _loadValues();
    // The field's number; nullopt (and the field marked) for text that is not one.
    std::optional<QKDecimal> numberInField(QLineEdit *field);
    void showAmount(QLineEdit *field, const QKDecimal &amount);
    void showPercentage(const QKDecimal &percentage);
    void setAmountOfSegment(int segment, const QKDecimal &amount);
    static void markInvalid(QLineEdit *field, bool invalid);

    QPointer<QButtonGroup> _priceTypeControl;
    QPointer<QLabel> _inputPriceLabel;
    QPointer<QLineEdit> _inputPriceField;
    QPointer<QLineEdit> _VATPercentageField;
    QPointer<QLabel> _outputPriceLabel;
    QPointer<QLineEdit> _outputPriceField;
    bool _updatingPrice = false;
    QKPrice _price;
};
