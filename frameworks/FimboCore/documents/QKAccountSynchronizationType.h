#pragma once

#include <QString>

#include <optional>

// How an account is kept in step with other devices. The raw values are stored in account
// metadata and are the item indices of the synchronisation pop-ups.
enum class QKAccountSynchronizationType : int {
    None = 0,
    ICloud = 1,
    Dropbox = 2,
};

// The type for a stored or chosen raw value, or nothing for a value no type has.
std::optional<QKAccountSynchronizationType> QKAccountSynchronizationTypeFromRawValue(int rawValue);

// The user-visible name of the type ("iCloud", "Dropbox", ...).
QString QKAccountSynchronizationTypeLocalizedName(QKAccountSynchronizationType type);
