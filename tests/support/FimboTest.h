#pragma once

#include <QString>

class QFileDialog;
class QWidget;

// Shared helpers of the test programs.
namespace FimboTest {

// The temporary folder that HOME and the XDG folders point into for this test run.
QString temporaryRoot();

// Where tests save screenshots for a person to look at (build/screenshots).
QString screenshotDirectory();

// The folder of real public sample files (bank statements, ARES answers, ...).
QString realDataDirectory();

// Small fixtures kept with the tests (tests/data).
QString testDataDirectory();

// How long a test waits for what should come at once. Generous, because a loaded machine can
// be slow, and a wait that succeeds returns as soon as its condition holds.
inline constexpr int patience = 15000;

// Runs the event loop until the work queued before the call (posted events, queued calls,
// zero-delay timers) has run. A check that something did not happen comes after this, not
// after a guessed time. False if that work did not finish within `timeout`.
[[nodiscard]] bool runQueuedWork(int timeout = patience);

// Chooses `path` in an open file panel as a user typing it would, and accepts. selectFile()
// alone leaves the name field as it is once that field has the focus, which on a loaded
// machine it may already have.
void chooseFile(QFileDialog *panel, const QString &path);

// Saves a screenshot of `widget` once its pending layout has run.
void saveScreenshot(QWidget *widget, const QString &fileName);

} // namespace FimboTest
