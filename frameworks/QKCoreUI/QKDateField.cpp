#include "QKCoreUI/QKDateField.h"

#include "QKCore/Localized.h"
#include "QKCore/QKDateFormat.h"

#include <QApplication>
#include <QColor>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>
#include <QRegularExpression>

namespace {

const char *const InvalidProperty = "qkInvalidValue";

enum class Order { DayMonthYear, MonthDayYear, YearMonthDay };

Order orderOf(const QLocale &locale)
{
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    const qsizetype day = format.indexOf(QLatin1Char('d'));
    const qsizetype month = format.indexOf(QLatin1Char('M'));
    const qsizetype year = format.indexOf(QLatin1Char('y'));
    if (year >= 0 && year < day && year < month)
        return Order::YearMonthDay;
    if (month >= 0 && day >= 0 && month < day)
        return Order::MonthDayYear;
    return Order::DayMonthYear;
}

} // namespace

QKDateField::QKDateField(QWidget *parent)
    : QDateEdit(parent)
{
    // Typed text is read as a whole when the edit ends, never key by key.
    setKeyboardTracking(false);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    setDisplayFormat(QKDateFormat::shortDateFormat(locale()));
}

bool QKDateField::event(QEvent *event)
{
    const bool handled = QDateEdit::event(event);
    // The format follows the field's locale, as the date edit's own default format would.
    if (event->type() == QEvent::LocaleChange)
        setDisplayFormat(QKDateFormat::shortDateFormat(locale()));
    return handled;
}

std::optional<QDate> QKDateField::dateFromText(const QString &text, const QLocale &locale)
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*(\\d{1,4})\\s*[./-]\\s*(\\d{1,2})\\s*[./-]\\s*(\\d{1,4})\\s*\\.?\\s*$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QString first = match.captured(1);
    const QString last = match.captured(3);
    int day = 0;
    int month = 0;
    QString year;
    if (first.size() == 4) {
        year = first;
        month = match.captured(2).toInt();
        day = last.toInt();
        if (last.size() > 2)
            return std::nullopt;
    } else {
        if (first.size() > 2 || (last.size() != 2 && last.size() != 4))
            return std::nullopt;
        year = last;
        const bool monthFirst = orderOf(locale) == Order::MonthDayYear;
        day = (monthFirst ? match.captured(2) : first).toInt();
        month = (monthFirst ? first : match.captured(2)).toInt();
    }
    int fullYear = year.toInt();
    if (year.size() == 2)
        fullYear += 2000;
    const QDate date(fullYear, month, day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QDate QKDateField::typedDate() const
{
    if (m_typing) {
        const std::optional<QDate> typed = dateFromText(lineEdit()->text(), locale());
        if (typed && *typed >= minimumDate() && *typed <= maximumDate())
            return *typed;
    }
    return date();
}

bool QKDateField::isMarkedInvalid() const
{
    return property(InvalidProperty).toBool();
}

QValidator::State QKDateField::validate(QString &input, int &pos) const
{
    if (!m_typing)
        return QDateEdit::validate(input, pos);
    // While the user types, any text may be on its way to a date.
    const std::optional<QDate> date = dateFromText(input, locale());
    if (date && *date >= minimumDate() && *date <= maximumDate())
        return QValidator::Acceptable;
    return QValidator::Intermediate;
}

void QKDateField::fixup(QString &input) const
{
    if (!m_typing)
        QDateEdit::fixup(input);
}

QDateTime QKDateField::dateTimeFromText(const QString &text) const
{
    if (m_typing) {
        if (const std::optional<QDate> date = dateFromText(text, locale()))
            return QDateTime(*date, QTime(0, 0));
    }
    return QDateEdit::dateTimeFromText(text);
}

void QKDateField::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    const QString text = event->text();
    const bool printable
        = !text.isEmpty() && text.at(0).isPrint() && !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
    const bool moves = key == Qt::Key_Backspace || key == Qt::Key_Delete || key == Qt::Key_Left || key == Qt::Key_Right
        || key == Qt::Key_Home || key == Qt::Key_End;
    if (printable || (m_typing && moves)) {
        // The key goes to the text as in a line edit, past the sections' own handling of digits
        // and separators; the date edit would put its sections back at each change of the text.
        beginTyping();
        lineEdit()->event(event);
        return;
    }
    if (m_typing && key == Qt::Key_Escape) {
        endTyping();
        lineEdit()->setText(shownText());
        mark(false);
        event->accept();
        return;
    }
    if (m_typing && (key == Qt::Key_Tab || key == Qt::Key_Backtab)) {
        // A typed date is one piece: Tab leaves the field rather than stepping through sections.
        interpretTypedText();
        focusNextPrevChild(key == Qt::Key_Tab);
        event->accept();
        return;
    }
    if (m_typing)
        interpretTypedText();
    QDateEdit::keyPressEvent(event);
}

void QKDateField::focusOutEvent(QFocusEvent *event)
{
    if (m_typing)
        interpretTypedText();
    QDateEdit::focusOutEvent(event);
}

bool QKDateField::interpretTypedText()
{
    if (!m_typing)
        return true;
    const QString text = lineEdit()->text();
    endTyping();
    // A field that can be empty is emptied by erasing its text.
    const bool emptied = text.trimmed().isEmpty() && !specialValueText().isEmpty();
    const std::optional<QDate> typed = emptied ? minimumDate() : dateFromText(text, locale());
    const bool valid = typed && *typed >= minimumDate() && *typed <= maximumDate();
    if (valid)
        setDate(*typed);
    // The field shows its own format again: the typed date, or the one it had.
    lineEdit()->setText(shownText());
    mark(!valid);
    return valid;
}

void QKDateField::beginTyping()
{
    if (m_typing)
        return;
    m_typing = true;
    lineEdit()->blockSignals(true);
}

void QKDateField::endTyping()
{
    if (!m_typing)
        return;
    m_typing = false;
    lineEdit()->blockSignals(false);
}

QString QKDateField::shownText() const
{
    if (!specialValueText().isEmpty() && date() == minimumDate())
        return specialValueText();
    return textFromDateTime(QDateTime(date(), QTime(0, 0)));
}

void QKDateField::mark(bool invalid)
{
    if (isMarkedInvalid() == invalid)
        return;
    setProperty(InvalidProperty, invalid);
    // A tinted field rather than a style sheet, which would redraw the box and shrink it.
    QPalette tinted = QApplication::palette(this);
    if (invalid) {
        tinted.setColor(QPalette::Base, QColor(0xfb, 0xe3, 0xe4));
        tinted.setColor(QPalette::Text, QColor(0xa0, 0x00, 0x10));
    }
    setPalette(tinted);
    setToolTip(invalid ? Localized("Not a date: the field keeps its earlier date.") : QString());
}
