#pragma once

#include "QKCore/QKDecimal.h"
#include "QKCore/QKURLHandler.h"

#include <QString>
#include <QUrl>

#include <optional>

// Takes the program's "fimbo" URLs. fimbo://timeentry?time=1.5&note=Consulting&price=800 adds
// a line (1.5 units of Consulting at 800) to a sent invoice the user picks from the unlocked
// open accounts, after a confirmation that shows what will be added.
class QKIntegrationCenter : public QKURLHandler
{
public:
    struct TimeEntry
    {
        QKDecimal time;
        QString note;
        QKDecimal price;
    };

    // Time and price beyond this are refused as no real time entry.
    static constexpr long long maximumMagnitude = 1000000000;
    // A longer note is no time entry: it would take seconds to show and become the line's text.
    static constexpr int maximumNoteLength = 4000;
    // How much of the note the confirmation shows, on one line.
    static constexpr int shownNoteLength = 80;

    bool handleURL(const QUrl &url) override;
    void handlerShouldProcessURL(const QUrl &url);

    // The entry a time-entry URL carries, or nothing with the reason in `failure` (a value
    // missing, a number that is not a plain decimal, not finite or out of range).
    static std::optional<TimeEntry> timeEntryFromURL(const QUrl &url, QString *failure = nullptr);

    // The URL as a log line shows it: no line breaks or other control characters, at most
    // a few hundred characters.
    static QString describeForLog(const QUrl &url);

    // The note as the confirmation shows it: on one line, without control or direction
    // characters, shortened, so that it cannot hide or imitate the time and price.
    static QString noteForConfirmation(const QString &note);

private:
    void _addTimeEntryFromURL(const QUrl &url);
};
