/*
 * Maps status numbers to Czech messages for the user.
 */
#include "FimboCore/secrets/QKSecretStore.h"

QString QKSecretStore::statusMessage(qint32 status)
{
    switch (status) {
    case Success:
        return QStringLiteral("Bez chyby.");
    case EntryNotFound:
        return QStringLiteral("Heslo není v úložišti hesel uloženo.");
    case CouldNotDeleteEntry:
        return QStringLiteral("Heslo se nepodařilo z úložiště hesel odstranit.");
    case AccessDeniedByUser:
        return QStringLiteral("Přístup k úložišti hesel byl odmítnut.");
    case AccessDenied:
        return QStringLiteral("Úložiště hesel nepovolilo přístup.");
    case NoBackendAvailable:
        return QStringLiteral("V systému neběží žádné úložiště hesel (Secret Service).");
    case NotImplemented:
        return QStringLiteral("Úložiště hesel tuto operaci nepodporuje.");
    // OtherError and numbers outside the enum end up here. A caller that shows the message has to
    // be ready for an empty one and supply its own text.
    default:
        return {};
    }
}
