/*
 * Converts stored numbers to synchronization types and types to display names. A new type needs a
 * case in both switches.
 */
#include "FimboCore/documents/QKAccountSynchronizationType.h"

#include "QKCore/Localized.h"

std::optional<QKAccountSynchronizationType> QKAccountSynchronizationTypeFromRawValue(int rawValue)
{
    // Matching cases rather than casting keeps unknown numbers out of the enum: 2 gives Dropbox,
    // while 3 or -1 gives nullopt, which QKAccountMetadata::read() reports as InvalidError.
    switch (rawValue) {
    case int(QKAccountSynchronizationType::None):
        return QKAccountSynchronizationType::None;
    case int(QKAccountSynchronizationType::ICloud):
        return QKAccountSynchronizationType::ICloud;
    case int(QKAccountSynchronizationType::Dropbox):
        return QKAccountSynchronizationType::Dropbox;
    }
    return std::nullopt;
}

QString QKAccountSynchronizationTypeLocalizedName(QKAccountSynchronizationType type)
{
    switch (type) {
    case QKAccountSynchronizationType::None:
        return Localized("No Synchronization");
    case QKAccountSynchronizationType::ICloud:
        // Product names stay as they are in every language.
        return QStringLiteral("iCloud");
    case QKAccountSynchronizationType::Dropbox:
        return QStringLiteral("Dropbox");
    }
    return QString();
}
