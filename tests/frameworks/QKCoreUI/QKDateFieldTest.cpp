/*
 * Takes a date field in an active window through a date set by code, a date typed at the keyboard
 * and a change of locale, and checks the text shown after each. The steps build on each other: the
 * typed date is the one shown again in the new locale.
 */
#include "QKCoreUI/QKDateField.h"
#include "FimboTest.h"
#include "KeyTyping.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QFormLayout>
#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <QWidget>

TEST(QKDateField, ShowsTheYearInFourDigitsInTheLocalesOrder)
{
    QWidget window;
    auto *form = new QFormLayout(&window);
    auto *field = new QKDateField(&window);
    auto *other = new QLineEdit(&window);
    form->addRow(QStringLiteral("Datum"), field);
    form->addRow(QStringLiteral("Jiné"), other);
    field->setLocale(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    field->setDate(QDate(2026, 12, 27));
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(field->text(), QStringLiteral("27.12.2026"));

    // A date typed with a two-digit year is shown back with its whole year.
    field->setFocus();
    // With everything selected, the typed text replaces the old date instead of being added to it.
    field->selectAll();
    FimboTest::typeText(field, QStringLiteral("24.1.27"));
    // Leaving the field ends the edit.
    other->setFocus();
    EXPECT_EQ(field->date(), QDate(2027, 1, 24));
    EXPECT_EQ(field->text(), QStringLiteral("24.01.2027"));
    FimboTest::saveScreenshot(&window, QStringLiteral("QKDateField-czech.png"));

    // The format follows a change of the field's locale.
    field->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(field->text(), QStringLiteral("1/24/2027"));
}
