/*
 * Shows a price as an input amount, a VAT percentage and a read-only output amount, and writes
 * edits into its own copy, _price. The view is filled from the price once, and after that data
 * flows the other way: finishing an edit or clicking a segment reads the fields into _price and
 * refreshes the output. Reading is guarded twice, by _updatingPrice while the fields are being
 * filled and by a null check for calls made before the view exists.
 */
#include "ui/controls/buttons/selectors/QKPriceEditorViewController.h"

#include "QKCore/Localized.h"
#include "QKCoreUI/QKInterfaceLocalization.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLocale>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

namespace {
// This dynamic property on a field remembers whether it is marked, so markInvalid() needs no
// member for each field.
const char *InvalidProperty = "qkInvalidValue";
}

QKPriceEditorViewController::QKPriceEditorViewController(const QKPrice &price, QObject *parent)
    : QKViewController(QStringLiteral("QKPriceEditorViewController"), parent)
    , _price(price)
{ }

QKPriceEditorViewController::~QKPriceEditorViewController() = default;

QWidget *QKPriceEditorViewController::loadView()
{
    auto *view = new QWidget;
    auto *layout = new QVBoxLayout(view);

    auto *segments = new QHBoxLayout;
    segments->setSpacing(0);
    _priceTypeControl = new QButtonGroup(view);
    _priceTypeControl->setExclusive(true);
    const char *titles[] = {"VAT Exclusive", "VAT Inclusive"};
    for (int segment = 0; segment < 2; ++segment) {
        auto *button = new QPushButton(QString::fromUtf8(titles[segment]), view);
        button->setObjectName(QStringLiteral("priceTypeSegment%1").arg(segment));
        button->setCheckable(true);
        // The button id is the segment number that selectedSegment() returns, so 0 must stay
        // exclusive and 1 inclusive.
        _priceTypeControl->addButton(button, segment);
        segments->addWidget(button);
    }
    layout->addLayout(segments);

    auto *form = new QFormLayout;
    _inputPriceLabel = new QLabel(view);
    _inputPriceLabel->setObjectName(QStringLiteral("inputPriceLabel"));
    _inputPriceField = new QLineEdit(view);
    _inputPriceField->setObjectName(QStringLiteral("inputPriceField"));
    _inputPriceField->setAlignment(Qt::AlignRight);
    form->addRow(_inputPriceLabel, _inputPriceField);
    auto *percentageLabel = new QLabel(QStringLiteral("VAT %"), view);
    _VATPercentageField = new QLineEdit(view);
    _VATPercentageField->setObjectName(QStringLiteral("VATPercentageField"));
    _VATPercentageField->setAlignment(Qt::AlignRight);
    form->addRow(percentageLabel, _VATPercentageField);
    _outputPriceLabel = new QLabel(view);
    _outputPriceLabel->setObjectName(QStringLiteral("outputPriceLabel"));
    _outputPriceField = new QLineEdit(view);
    _outputPriceField->setObjectName(QStringLiteral("outputPriceField"));
    _outputPriceField->setAlignment(Qt::AlignRight);
    _outputPriceField->setReadOnly(true);
    form->addRow(_outputPriceLabel, _outputPriceField);
    layout->addLayout(form);

    QKInterfaceLocalization::localize(view);

    // idClicked comes from user clicks and not from setChecked(), so selecting a segment in code
    // does not reinterpret the amount.
    connect(_priceTypeControl, &QButtonGroup::idClicked, this, [this] { priceTypeHasChanged(_priceTypeControl); });
    connect(_inputPriceField, &QLineEdit::editingFinished, this, [this] { updatePrice(_inputPriceField); });
    connect(_VATPercentageField, &QLineEdit::editingFinished, this, [this] { updatePrice(_VATPercentageField); });

    // The fields must be filled before the next call reads them back: an empty field counts as
    // zero and would overwrite the price. The second call sets the two amount labels.
    _loadValues();
    priceTypeHasChanged(nullptr);
    return view;
}

int QKPriceEditorViewController::selectedSegment() const
{
    // checkedId() is -1 while no button is checked. That case, like a view not yet loaded, counts
    // as segment 0.
    return _priceTypeControl ? std::max(0, _priceTypeControl->checkedId()) : 0;
}

void QKPriceEditorViewController::setSelectedSegment(int segment)
{
    if (QAbstractButton *button = segmentButton(segment))
        button->setChecked(true);
}

QAbstractButton *QKPriceEditorViewController::segmentButton(int segment) const
{
    return _priceTypeControl ? _priceTypeControl->button(segment) : nullptr;
}

void QKPriceEditorViewController::_loadValues()
{
    // While this is set, updatePrice() and priceTypeHasChanged() return at once, so half-filled
    // fields cannot be read into the price.
    _updatingPrice = true;
    const bool inclusive = _price.isHeldVATInclusive();
    setSelectedSegment(inclusive ? 1 : 0);
    // The amount the price is held by becomes the input and the derived one the output. A price
    // held as 121 inclusive at 21% shows 121 as input and 100 as output.
    showAmount(_inputPriceField, inclusive ? _price.VATInclusive() : _price.VATExclusive());
    showPercentage(_price.vatPercentage());
    showAmount(_outputPriceField, inclusive ? _price.VATExclusive() : _price.VATInclusive());
    _updatingPrice = false;
}

void QKPriceEditorViewController::priceTypeHasChanged(QObject *)
{
    if (_updatingPrice || !_inputPriceField)
        return;
    const int segment = selectedSegment();
    const QString inclusive = Localized("VAT Inclusive"), exclusive = Localized("VAT Exclusive");
    _inputPriceLabel->setText(segment == 1 ? inclusive : exclusive);
    _outputPriceLabel->setText(segment == 1 ? exclusive : inclusive);
    // The typed number stays and only its meaning changes: 100 entered without VAT becomes 100
    // with VAT after a click on segment 1. updatePrice() then brings the output in line.
    if (std::optional<QKDecimal> amount = numberInField(_inputPriceField))
        setAmountOfSegment(segment, *amount);
    updatePrice(nullptr);
}

void QKPriceEditorViewController::updatePrice(QObject *)
{
    if (_updatingPrice || !_inputPriceField)
        return;
    // The percentage first, so that the derived amount uses the one on screen.
    if (std::optional<QKDecimal> percentage = numberInField(_VATPercentageField)) {
        // Text that is no number skips this step, so the earlier rate stays in force while the
        // amount below is still taken over.
        if (*percentage != _price.vatPercentage())
            _price.setVatPercentage(*percentage);
    }
    const int segment = selectedSegment();
    if (std::optional<QKDecimal> amount = numberInField(_inputPriceField))
        setAmountOfSegment(segment, *amount);
    showAmount(_outputPriceField, segment == 1 ? _price.VATExclusive() : _price.VATInclusive());
}

void QKPriceEditorViewController::setAmountOfSegment(int segment, const QKDecimal &amount)
{
    // Writing the amount the price already holds, as held, would only derive the other again.
    const bool inclusive = segment == 1;
    // The kind has to match as well as the amount. At 0% VAT both amounts are equal, yet switching
    // the segment must still change how the price is held.
    if (inclusive == _price.isHeldVATInclusive()
        && amount == (inclusive ? _price.VATInclusive() : _price.VATExclusive()))
        return;
    if (inclusive)
        _price.setVATInclusive(amount);
    else
        _price.setVATExclusive(amount);
}

std::optional<QKDecimal> QKPriceEditorViewController::numberInField(QLineEdit *field)
{
    if (!field)
        return std::nullopt;
    const QString text = field->text().trimmed();
    // An empty field means zero and is not marked, so clearing the amount sets it to 0 instead of
    // keeping the earlier value.
    const QKDecimal number = text.isEmpty() ? QKDecimal::zero() : QKDecimal::fromLocaleString(text);
    const bool invalid = number.isNaN();
    markInvalid(field, invalid);
    if (invalid)
        return std::nullopt;
    return number;
}

// With a floor of two decimals, 12.5 is shown with two and 12.345 with three.
void QKPriceEditorViewController::showAmount(QLineEdit *field, const QKDecimal &amount)
{
    if (!field)
        return;
    // At least cents, and every decimal the amount has, so that showing it loses nothing.
    field->setText(amount.toLocaleString(std::max(2, amount.scale())));
    markInvalid(field, false);
}

void QKPriceEditorViewController::showPercentage(const QKDecimal &percentage)
{
    if (!_VATPercentageField)
        return;
    // Unlike amounts, a rate gets no padding: 21 shows no decimals and 5.5 shows one. The floor of
    // 0 keeps a negative scale from being passed on.
    _VATPercentageField->setText(percentage.toLocaleString(std::max(0, percentage.scale())));
    markInvalid(_VATPercentageField, false);
}

void QKPriceEditorViewController::markInvalid(QLineEdit *field, bool invalid)
{
    // A property that was never set reads as false, so a new field counts as unmarked, and the
    // style sheet is only replaced when the state changes.
    if (field->property(InvalidProperty).toBool() == invalid)
        return;
    field->setProperty(InvalidProperty, invalid);
    field->setStyleSheet(invalid ? QStringLiteral("QLineEdit { border: 1px solid #d0021b; }") : QString());
    field->setToolTip(invalid ? Localized("Not a number: the price keeps its earlier value.") : QString());
}
