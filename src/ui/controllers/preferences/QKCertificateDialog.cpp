/*
 * Shows a certificate chain as a list with the details of one certificate beneath it. The
 * constructor keeps its own copy of the chain and fills the list in the same order, so a row
 * number doubles as an index into the chain. Each change of the current row runs showCertificate,
 * which puts the text built by details into the label. The free helpers at the top turn names,
 * digests and dates into text and hold no state. beginSheet is the entry that also arranges for
 * the dialogue's deletion.
 */
#include "ui/controllers/preferences/QKCertificateDialog.h"

#include "QKCoreUI/QKWindowController.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A name attribute can occur more than once in a certificate, so Qt returns a list: "Sales" and
// "Prague" become "Sales, Prague".
QString nameOf(const QStringList &parts)
{
    return parts.isEmpty() ? QString() : parts.join(QStringLiteral(", "));
}

// "CN=…, O=…, C=…" from the parts a reader needs.
QString distinguishedName(const QSslCertificate &certificate, bool issuer)
{
    // The order of this list is the order in the written name.
    const QList<QPair<QSslCertificate::SubjectInfo, QString>> parts {{QSslCertificate::CommonName, "CN"},
        {QSslCertificate::Organization, "O"}, {QSslCertificate::OrganizationalUnitName, "OU"},
        {QSslCertificate::LocalityName, "L"}, {QSslCertificate::CountryName, "C"},
        {QSslCertificate::SerialNumber, "SERIALNUMBER"}};
    QStringList written;
    for (const auto &[info, label] : parts) {
        const QString value = nameOf(issuer ? certificate.issuerInfo(info) : certificate.subjectInfo(info));
        // Absent attributes are left out with their label: a common name "Shop" and a country "CZ"
        // give "CN=Shop, C=CZ", with no bare "O=" between them.
        if (!value.isEmpty())
            written.append(label + QLatin1Char('=') + value);
    }
    return written.join(QStringLiteral(", "));
}

QString fingerprint(const QSslCertificate &certificate)
{
    // SHA-256 yields 32 bytes, so this is 64 hex digits, and the result is 32 pairs with 31
    // colons, 95 characters.
    const QByteArray hex = certificate.digest(QCryptographicHash::Sha256).toHex().toUpper();
    QStringList pairs;
    for (qsizetype i = 0; i < hex.size(); i += 2)
        pairs.append(QString::fromLatin1(hex.mid(i, 2)));
    return pairs.join(QLatin1Char(':'));
}

QString validityDate(const QDateTime &date)
{
    return date.isValid() ? date.toLocalTime().toString(QStringLiteral("d. M. yyyy HH:mm:ss")) : QStringLiteral("—");
}

} // namespace

QKCertificateDialog::QKCertificateDialog(const QList<QSslCertificate> &chain, QWidget *parent)
    : QDialog(parent)
    , m_chain(chain)
{
    setObjectName(QStringLiteral("QKCertificateDialog"));
    setWindowTitle(QStringLiteral("Certifikát"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Řetězec certifikátů:"), this));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("certificateChainList"));
    for (const QSslCertificate &certificate : std::as_const(m_chain)) {
        QString name = nameOf(certificate.subjectInfo(QSslCertificate::CommonName));
        // Without a common name the row would be blank, so the whole subject stands in.
        if (name.isEmpty())
            name = distinguishedName(certificate, false);
        m_list->addItem(name);
    }
    // Room for about four rows; longer chains scroll. With a row of 18 and a frame of 1 this gives
    // 72 + 2 + 4 = 78. It has to follow the filling, because the hint is taken from row 0.
    m_list->setMaximumHeight(m_list->sizeHintForRow(0) * 4 + 2 * m_list->frameWidth() + 4);
    layout->addWidget(m_list);
    m_details = new QLabel(this);
    m_details->setObjectName(QStringLiteral("certificateDetailsLabel"));
    m_details->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_details->setWordWrap(true);
    m_details->setMinimumWidth(520);
    layout->addWidget(m_details, 1);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    // Connected before the first row is selected, since that selection is what fills the label
    // initially.
    connect(m_list, &QListWidget::currentRowChanged, this, &QKCertificateDialog::showCertificate);
    if (!m_chain.isEmpty())
        m_list->setCurrentRow(0);
}

QKCertificateDialog *QKCertificateDialog::beginSheet(const QList<QSslCertificate> &chain, QWidget *window)
{
    // Owned by the window, so it goes with it; otherwise it goes when it closes.
    auto *dialog = new QKCertificateDialog(chain, window ? window->window() : nullptr);
    // The window may destroy the dialogue before the handler runs; the guarded pointer is then
    // null and nothing is deleted twice.
    const QPointer<QKCertificateDialog> shown(dialog);
    QKWindowController::beginSheet(dialog, window, [shown](int) {
        if (shown)
            shown->deleteLater();
    });
    return dialog;
}

QString QKCertificateDialog::details(const QSslCertificate &certificate)
{
    QStringList lines;
    lines.append(QStringLiteral("Subjekt: ") + distinguishedName(certificate, false));
    lines.append(QStringLiteral("Vydavatel: ") + distinguishedName(certificate, true));
    lines.append(QStringLiteral("Sériové číslo: ") + QString::fromLatin1(certificate.serialNumber()));
    lines.append(QStringLiteral("Platný od: ") + validityDate(certificate.effectiveDate()));
    lines.append(QStringLiteral("Platný do: ") + validityDate(certificate.expiryDate()));
    lines.append(QStringLiteral("Otisk SHA-256: ") + fingerprint(certificate));
    return lines.join(QLatin1Char('\n'));
}

void QKCertificateDialog::showCertificate(int row)
{
    // The list reports row -1 when nothing is current; the label is then cleared and the chain is
    // not indexed.
    m_details->setText(row >= 0 && row < m_chain.size() ? details(m_chain.at(row)) : QString());
}
