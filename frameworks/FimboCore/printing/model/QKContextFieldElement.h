#pragma once

#include "FimboCore/printing/model/QKPrintElement.h"
#include "FimboCore/printing/model/QKPrintTextAlignment.h"
#include "FimboCore/printing/model/QKPrintableDocumentField.h"

#include <optional>

class QKAccount;
class QKFont;

// One field of the printed document with its title above or before it ("Due Date", the date).
class QKContextFieldElement : public QKPrintElement
{
    Q_OBJECT
    Q_PROPERTY(int documentField READ documentField WRITE setDocumentField NOTIFY documentFieldChanged)
    Q_PROPERTY(QString fieldTitle READ fieldTitle WRITE setFieldTitle NOTIFY fieldTitleChanged)
    Q_PROPERTY(bool showsTitle READ showsTitle WRITE setShowsTitle NOTIFY showsTitleChanged)
    Q_PROPERTY(int alignment READ alignment WRITE setAlignment NOTIFY alignmentChanged)
    Q_PROPERTY(QKFont *titleFont READ titleFont NOTIFY titleFontChanged)
    Q_PROPERTY(QKFont *valueFont READ valueFont NOTIFY valueFontChanged)

public:
    explicit QKContextFieldElement(QKManagedObjectContext *context);
    explicit QKContextFieldElement(QKAccount *account);
    static void describeEntity(QKEntityDescription &entity);
    void awakeFromInsert() override;
    static const QKPrintElementClass &staticElementClass();
    const QKPrintElementClass &elementClass() const override { return staticElementClass(); }
    QList<QKFont *> fonts() const override;

    // The raw value of a QKPrintableDocumentField (what the settings pop-up's tags carry).
    int documentField() const { return m_documentField; }
    void setDocumentField(int field);
    // None when the stored number names no field (a template from a newer version).
    std::optional<QKPrintableDocumentField> field() const;
    // The printed title; empty prints the field's own name.
    QString fieldTitle() const { return m_fieldTitle; }
    void setFieldTitle(const QString &title) { setAttribute(m_fieldTitle, title, "fieldTitle"); }
    QString printedTitle() const;
    bool showsTitle() const { return m_showsTitle; }
    void setShowsTitle(bool shows) { setAttribute(m_showsTitle, shows, "showsTitle"); }
    // A QKPrintTextAlignment raw value.
    int alignment() const { return m_alignment; }
    void setAlignment(int alignment);
    QKFont *titleFont() const { return m_titleFont; }
    QKFont *valueFont() const { return m_valueFont; }

signals:
    void documentFieldChanged();
    void fieldTitleChanged();
    void showsTitleChanged();
    void alignmentChanged();
    void titleFontChanged();
    void valueFontChanged();

private:
    qint16 m_documentField = 0;
    QString m_fieldTitle;
    bool m_showsTitle = true;
    qint16 m_alignment = qint16(QKPrintTextAlignment::Left);
    QKFont *m_titleFont = nullptr;
    QKFont *m_valueFont = nullptr;
};
