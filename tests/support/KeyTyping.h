#pragma once

#include <QString>

class QWidget;

namespace FimboTest {

// Types `text` into `widget` as a keyboard would, one key press and release per character, all
// at once: letters outside ASCII (Czech "ř", "ů") come as keys carrying their text, which
// QTest::keyClicks cannot send.
void typeText(QWidget *widget, const QString &text);

} // namespace FimboTest
