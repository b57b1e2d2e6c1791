#pragma once

#include "ui/controllers/preferences/QKLocaleSpecificPreferencePaneViewController.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

#include <functional>

class QKCzechLocaleSpecificPreferencesData;
class QVBoxLayout;

// "Hodnoty pro ČR": the account's EET settings (premises, cash register, DIČ, mode, the
// playground or the production service, its address and timeout) and its certificate: a PKCS #12
// file loaded with its password, whose password goes to the secret store only, the certificate
// chain shown, and a test of the connection that the service only validates. Fixed Czech texts.
class QKCzechLocaleSpecificPreferencePaneViewController : public QKLocaleSpecificPreferencePaneViewController
{
    Q_OBJECT

public:
    // Chooses the PKCS #12 file to load; empty when the user cancels.
    using FileChooser = std::function<QString(QWidget *parent)>;

    explicit QKCzechLocaleSpecificPreferencePaneViewController(QObject *parent = nullptr);
    ~QKCzechLocaleSpecificPreferencePaneViewController() override;

    QString paneName() const override;
    void loadPreferences() override;

    // The account's Czech settings, or none.
    QKCzechLocaleSpecificPreferencesData *czechData() const;

    // The file dialogue of every pane (tests replace it); none restores the real one.
    static void setFileChooser(FileChooser chooser);

    // The commands of the pane's buttons.
    void loadCertificate();
    void showCertificate();
    void testConnection();
    // A connection test is waiting for the service's answer.
    bool isTesting() const { return m_testing; }

    QLabel *certificateStatusLabel() const { return m_certificateStatusLabel; }
    QLabel *warningLabel() const { return m_warningLabel; }
    QProgressBar *testingActivityIndicator() const { return m_testingActivityIndicator; }
    QPushButton *testConnectionButton() const { return m_testButton; }

    // Larger files are not certificates.
    static constexpr qint64 MaximumCertificateFileSize = 1 << 20;

protected:
    QWidget *createContentView(QWidget *parent) override;
    void accountDidChange() override;

private:
    // The pane's groups, top to bottom.
    void addEETGroup(QVBoxLayout *layout, QWidget *content);
    void addCertificateGroup(QVBoxLayout *layout, QWidget *content);
    void addControlStatementGroup(QVBoxLayout *layout, QWidget *content);

    void updateCertificateStatus();
    void loadCertificateFile(const QString &path, const QString &password);
    void showWarning(const QString &warning);
    void showMessage(const QString &message, const QString &informative = QString());

    QPointer<QLabel> m_certificateStatusImageView;
    QPointer<QLabel> m_certificateStatusLabel;
    QPointer<QProgressBar> m_testingActivityIndicator;
    QPointer<QLabel> m_warningImageView;
    QPointer<QLabel> m_warningLabel;
    QPointer<QPushButton> m_testButton;
    bool m_testing = false;
};
