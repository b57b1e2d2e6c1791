#pragma once

#include "QKCoreUI/QKViewController.h"

#include <QString>

class ZVUpdateProvider;

// The support dialog's general page: how to reach support, the installed version, a check
// for updates, the log folder, and diagnostic facts to paste into a message (no user data).
class ZVGenericSupportViewController : public QKViewController
{
    Q_OBJECT

public:
    explicit ZVGenericSupportViewController(QObject *parent = nullptr);
    ~ZVGenericSupportViewController() override;

    // The address the "Write to Support" button opens a message to; hidden when empty.
    QString supportEmailAddress() const { return m_email; }
    void setSupportEmailAddress(const QString &address);

    ZVUpdateProvider *updateProvider() const { return m_updateProvider; }
    void setUpdateProvider(ZVUpdateProvider *provider) { m_updateProvider = provider; }

    static QString diagnosticInformation();

public slots:
    void checkForUpdates(QObject *sender);
    void copyDiagnosticInformation(QObject *sender);
    void openLogFolder(QObject *sender);
    void writeToSupport(QObject *sender);

protected:
    QWidget *loadView() override;

private:
    QString m_email;
    ZVUpdateProvider *m_updateProvider = nullptr;
    QWidget *m_emailButton = nullptr;
};
