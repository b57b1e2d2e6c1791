#pragma once

#include <QString>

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

} // namespace FimboTest
