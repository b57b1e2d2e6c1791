#pragma once

#include "FimboCore/printing/model/QKPrintElement.h"

class QKAccount;
class QKFont;

// The value of one of the account's custom fields on the printed document, named by the
// field's name (so a template survives the field being made anew), with the name as title.
class QKCustomFieldElement : public QKPrintElement
{
    Q_OBJECT
    Q_PROPERTY(QString customFieldName READ customFieldName WRITE setCustomFieldName NOTIFY customFieldNameChanged)
    Q_PROPERTY(bool showsTitle READ showsTitle WRITE setShowsTitle NOTIFY showsTitleChanged)
    Q_PROPERTY(QKFont *font READ font NOTIFY fontChanged)

public:
    explicit QKCustomFieldElement(QKManagedObjectContext *context);
    explicit QKCustomFieldElement(QKAccount *account);
    static void describeEntity(QKEntityDescription &entity);
    void awakeFromInsert() override;
    static const QKPrintElementClass &staticElementClass();
    const QKPrintElementClass &elementClass() const override { return staticElementClass(); }
    QList<QKFont *> fonts() const override;

    QString customFieldName() const { return m_customFieldName; }
    void setCustomFieldName(const QString &name) { setAttribute(m_customFieldName, name, "customFieldName"); }
    bool showsTitle() const { return m_showsTitle; }
    void setShowsTitle(bool shows) { setAttribute(m_showsTitle, shows, "showsTitle"); }
    QKFont *font() const { return m_font; }

signals:
    void customFieldNameChanged();
    void showsTitleChanged();
    void fontChanged();

private:
    QString m_customFieldName;
    bool m_showsTitle = true;
    QKFont *m_font = nullptr;
};
