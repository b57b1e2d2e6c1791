/*
 * Lets the user edit one printer's encoding and line width through a combo box and a spin box.
 * loadView builds the controls, and viewDidLoad sets them from the options before it connects
 * them, so that opening the popover changes nothing. From then on a change goes straight into
 * m_options, with no confirming step.
 */
#include "ui/controllers/QKMobilePrinterOptionsController.h"

#include "QKCore/Localized.h"

#include <QComboBox>
#include <QFormLayout>
#include <QSpinBox>
#include <QWidget>

namespace {

// Whatever is not Latin2 reads as ASCII. A further encoding would need a title here and a case in
// both raw value methods below.
QString encodingTitle(MPPrinter::Encoding encoding)
{
    return encoding == MPPrinter::Encoding::Latin2 ? QStringLiteral("Latin-2") : QStringLiteral("ASCII");
}

} // namespace

QKMobilePrinterOptionsController::QKMobilePrinterOptionsController(const MPPrinter::Options &options, QObject *parent)
    : QKViewController(QStringLiteral("QKMobilePrinterOptionsController"), parent)
    , m_options(options)
{ }

int QKMobilePrinterOptionsController::selectedEncodingRawValue() const
{
    return m_options.encoding() == MPPrinter::Encoding::Latin2 ? int(MPPrinter::Encoding::Latin2)
                                                               : int(MPPrinter::Encoding::ASCII);
}

void QKMobilePrinterOptionsController::setSelectedEncodingRawValue(int rawValue)
{
    if (rawValue == int(MPPrinter::Encoding::Latin2))
        m_options.setEncoding(MPPrinter::Encoding::Latin2);
    else if (rawValue == int(MPPrinter::Encoding::ASCII))
        m_options.setEncoding(MPPrinter::Encoding::ASCII);
}

QWidget *QKMobilePrinterOptionsController::loadView()
{
    auto *view = new QWidget();
    auto *form = new QFormLayout(view);
    _encondingPopUpButton = new QComboBox(view);
    _encondingPopUpButton->setObjectName(QStringLiteral("encodingPopUpButton"));
    m_lineWidthField = new QSpinBox(view);
    m_lineWidthField->setObjectName(QStringLiteral("lineWidthField"));
    // Set before any value, so that setValue in viewDidLoad is held within these limits.
    m_lineWidthField->setRange(MPPrinter::Options::MinimumLineWidth, MPPrinter::Options::MaximumLineWidth);
    m_lineWidthField->setSuffix(Localized(" characters"));
    form->addRow(Localized("Encoding:"), _encondingPopUpButton);
    form->addRow(Localized("Line width:"), m_lineWidthField);
    return view;
}

void QKMobilePrinterOptionsController::viewDidLoad()
{
    _encondingPopUpButton->clear();
    for (MPPrinter::Encoding encoding : MPPrinter::allEncodings())
        _encondingPopUpButton->addItem(encodingTitle(encoding), int(encoding));
    // Items are matched by the raw value stored with them, not by position, so the order of
    // allEncodings does not matter. Without a match findData gives -1 and the box shows no choice.
    _encondingPopUpButton->setCurrentIndex(_encondingPopUpButton->findData(selectedEncodingRawValue()));
    // Qt sends activated for a choice made by the user, not for setCurrentIndex.
    connect(_encondingPopUpButton, &QComboBox::activated, this,
        [this](int index) { setSelectedEncodingRawValue(_encondingPopUpButton->itemData(index).toInt()); });

    m_lineWidthField->setValue(m_options.lineWidth());
    connect(m_lineWidthField, &QSpinBox::valueChanged, this, [this](int width) { m_options.setLineWidth(width); });
}
