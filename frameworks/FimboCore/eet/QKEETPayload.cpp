/*
 * Words a stored confirmation as one block of Czech text for display, with a note for the
 * playground and a bulleted list when there are warnings.
 */
#include "FimboCore/eet/QKEETPayload.h"

#include "QKCore/QKDateFormat.h"

#include <QLocale>

#include <utility>

QKEETPayload::QKEETPayload(
    QString fik, QString bkp, QDateTime receivedDate, QString messageUUID, bool playground, QStringList warnings)
    : m_fik(std::move(fik))
    , m_bkp(std::move(bkp))
    , m_receivedDate(std::move(receivedDate))
    , m_messageUUID(std::move(messageUUID))
    , m_playground(playground)
    , m_warnings(std::move(warnings))
{ }

QString QKEETPayload::description() const
{
    const QLocale czech(QLocale::Czech, QLocale::CzechRepublic);
    // The three-value arg() substitutes in one pass, so a "%1" inside a code stays as it is.
    QString text = QStringLiteral("FIK: %1\nBKP: %2\nPřijato: %3")
                       .arg(m_fik, m_bkp, QKDateFormat::shortText(m_receivedDate.toLocalTime(), czech));
    if (m_playground)
        text += QStringLiteral("\n(ověřovací prostředí, tržba není evidována)");
    // Warnings "a" and "b" become "• a" and "• b" on separate lines.
    if (!m_warnings.isEmpty())
        text += QStringLiteral("\n\nVarování:\n• ") + m_warnings.join(QStringLiteral("\n• "));
    return text;
}
