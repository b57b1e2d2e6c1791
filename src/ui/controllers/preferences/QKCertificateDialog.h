#pragma once

#include <QDialog>
#include <QList>
#include <QSslCertificate>

class QLabel;
class QListWidget;

// A certificate chain for reading: the chain's certificates in a list (the holder's first) and,
// for the one chosen, its subject, issuer, serial number, validity and SHA-256 fingerprint. It
// shows public data only. Fixed Czech texts, as the EET pane around it.
class QKCertificateDialog : public QDialog
{
    Q_OBJECT

public:
    explicit QKCertificateDialog(const QList<QSslCertificate> &chain, QWidget *parent = nullptr);

    // Shows the dialogue as a sheet on `window`; it deletes itself when it closes.
    static QKCertificateDialog *beginSheet(const QList<QSslCertificate> &chain, QWidget *window);

    // The details of `certificate` as the dialogue shows them: one "label: value" line each.
    static QString details(const QSslCertificate &certificate);

    QListWidget *chainList() const { return m_list; }
    QLabel *detailsLabel() const { return m_details; }

private:
    void showCertificate(int row);

    QList<QSslCertificate> m_chain;
    QListWidget *m_list = nullptr;
    QLabel *m_details = nullptr;
};
