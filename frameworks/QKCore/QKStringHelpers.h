#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// Text helpers the modules share.

// The integer at the start of `text` after leading white space (an optional sign, then
// digits): "00012" gives 12, "12abc" 12, "abc" 0. Digits beyond the 64-bit range are
// refused (nullopt), never clamped to a number the text does not hold.
std::optional<qint64> integerValue(const QString &text);

// The number at the start of `text` after leading white space, with "." as the decimal
// separator whatever the locale and an optional exponent: "12.5 %" gives 12.5, "abc" 0.
double doubleValue(const QString &text);

// `text` as searches compare it: compatibility-decomposed, without combining marks and
// case-folded, so "Šroub" and "sroub" are the same.
QString foldedForSearch(const QString &text);

// `text` without `prefix` when it starts with it (case-sensitive), else `text` unchanged.
QString deletingPrefix(const QString &text, const QString &prefix);

// `text` percent-encoded (as UTF-8) for use as one URL path segment: everything but the
// unreserved characters and ! $ & ' ( ) * + , ; = : @ is encoded, "/" included.
QString encodingIllegalURLCharacters(const QString &text);

// `text` shortened in its middle with "…" so that it has at most `maximumLength` characters
// (UTF-16 units, never splitting a surrogate pair); shorter text is returned as it is.
QString truncatingMiddle(const QString &text, int maximumLength);

// `text` made fit to name one file inside a folder: path separators, NUL and other control
// characters become "-", and leading dots and blanks are dropped, so that neither ".." nor a
// hidden name can come out. Empty when nothing is left.
QString safeFileName(const QString &text);
