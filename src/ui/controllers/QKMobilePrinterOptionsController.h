#pragma once

#include "MobilePrintingSupport/MPPrinter.h"
#include "QKCoreUI/QKViewController.h"
#include <QComboBox>
#include <QSpinBox>

#include <QPointer>

// The options popover of one receipt printer: its character set and its line width. Every
// change is kept for that printer at once.
class QKMobilePrinterOptionsController : public QKViewController
{
    Q_OBJECT
    Q_PROPERTY(int selectedEncodingRawValue READ selectedEncodingRawValue WRITE setSelectedEncodingRawValue)

public:
    explicit QKMobilePrinterOptionsController(const MPPrinter::Options &options, QObject *parent = nullptr);

    const MPPrinter::Options &options() const { return m_options; }

    // 18 for Latin-2, 0 for ASCII; any other value leaves the encoding as it is.
    int selectedEncodingRawValue() const;
    void setSelectedEncodingRawValue(int rawValue);

    QComboBox *encodingPopUpButton() const { return _encondingPopUpButton; }
    QSpinBox *lineWidthField() const { return m_lineWidthField; }

protected:
    QWidget *loadView() override;
    void viewDidLoad() override;

private:
    MPPrinter::Options m_options;
    QPointer<QComboBox> _encondingPopUpButton;
    QPointer<QSpinBox> m_lineWidthField;
};
