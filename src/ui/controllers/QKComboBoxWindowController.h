#pragma once

#include "QKCoreUI/QKWindowController.h"

#include <QComboBox>
#include <QPointer>
#include <QStringList>

class QKComboBoxWindowControllerDelegate;

// A sheet asking for one line of text (an item's number), with suggestions in an editable combo
// box. While the delegate rejects the text a warning shows and Done only beeps.
class QKComboBoxWindowController : public QKWindowController
{
    Q_OBJECT

public:
    explicit QKComboBoxWindowController(
        const QString &windowNibName = QStringLiteral("QKComboBoxWindowController"), QObject *parent = nullptr);
    ~QKComboBoxWindowController() override;

    QKComboBoxWindowControllerDelegate *delegate() const;
    void setDelegate(QKComboBoxWindowControllerDelegate *delegate);
    // Read once, when the window loads.
    QStringList options() const { return m_options; }
    void setOptions(const QStringList &options) { m_options = options; }

    QComboBox *comboBox() const { return m_comboBox; }
    QWidget *warningView() const { return m_warningView; }

    void done(QObject *sender = nullptr);
    void cancel(QObject *sender = nullptr);

protected:
    QWidget *loadWindow() override;
    void windowDidLoad() override;

private:
    void close();
    bool revalidate();
    QString currentText() const;

    QPointer<QComboBox> m_comboBox;
    QPointer<QWidget> m_warningView;
    QKComboBoxWindowControllerDelegate *m_delegate = nullptr;
    QPointer<QObject> m_delegateGuard;
    bool m_delegateGuarded = false;
    QStringList m_options;
};
