#pragma once

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QWidget>

class QKError;
class _QKPrinterWrapper;

// One printer of the receipt-printer list: its name and identifier, a print button with a
// progress indicator in its place while the printer connects, and an options button.
class QKMobilePrinterCellView : public QWidget
{
    Q_OBJECT

public:
    explicit QKMobilePrinterCellView(QWidget *parent = nullptr);
    ~QKMobilePrinterCellView() override;

    // The row shown: a _QKPrinterWrapper.
    QObject *objectValue() const { return m_objectValue; }
    void setObjectValue(QObject *objectValue);

    QPushButton *printButton() const { return _printButton; }
    QPushButton *optionsButton() const { return m_optionsButton; }
    QProgressBar *progressIndicator() const { return _progressIndicator; }

    // Prints the row's document on the row's printer, connecting to it first when needed.
    void printDocument(QObject *sender = nullptr);
    // The printer's options in a popover under `sender`, the options button.
    void showOptions(QWidget *sender);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void updateLabels();
    void sendReceipt(_QKPrinterWrapper *row);
    void beginWaiting();
    void endWaiting();
    void printingFinished(const QKError &error);
    void showError(const QKError &error);

    QPointer<QObject> m_objectValue;
    QPointer<QPushButton> _printButton;
    QPointer<QProgressBar> _progressIndicator;
    QPointer<QPushButton> m_optionsButton;
    QPointer<QLabel> m_nameLabel;
    QPointer<QLabel> m_uuidLabel;
    bool m_showsSystemProgress = false;
};
