#pragma once

#include <QDate>
#include <QDateEdit>
#include <QLocale>
#include <QString>

#include <optional>

// A date field that takes a date typed as people write it. The section-by-section editing of
// QDateEdit drops or reorders keys when a date is typed in one go ("24. 1. 2027"), so the text is
// free while it is typed and is read when the edit ends: day, month and year in the order of
// the field's locale (a year of four digits first reads as year-month-day), any of ". / -" and
// spaces between them, a two-digit year in this century. A text that is no date keeps the date
// the field had and marks the field until the next date. It shows its date in the locale's short
// format with the year in four digits.
class QKDateField : public QDateEdit
{
    Q_OBJECT
    // What item delegates read and write: the typed date before the field has read its text,
    // since a delegate commits on Tab or a click elsewhere before the field sees either.
    Q_PROPERTY(QDate typedDate READ typedDate WRITE setDate USER true)

public:
    explicit QKDateField(QWidget *parent = nullptr);

    // The date `text` names in `locale`'s order of day, month and year, or none.
    static std::optional<QDate> dateFromText(const QString &text, const QLocale &locale);

    // The date the text typed so far names when the field would take it, else date().
    QDate typedDate() const;

    // True while the text last typed was no date.
    bool isMarkedInvalid() const;
    // Reads the text typed so far into the date, or marks the field and shows the date it had;
    // false when the text was no date. Nothing typed: true. Bindings call it before they read.
    bool interpretTypedText();

protected:
    bool event(QEvent *event) override;
    QValidator::State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;
    QDateTime dateTimeFromText(const QString &text) const override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void mark(bool invalid);
    void beginTyping();
    void endTyping();
    QString shownText() const;

    bool m_typing = false;
};
