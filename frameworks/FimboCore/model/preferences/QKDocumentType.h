#pragma once

#include "FimboCore/store/QKObject.h"

#include <QString>

class QKAccount;
class QKEntityDescription;
namespace FimboCore {
class QKPreferences;
}

Q_MOC_INCLUDE("FimboCore/model/preferences/QKPreferences.h")

// A kind of accounting document ("PP" income cash document, "PV" expense cash document, "BV"
// bank statement, ...). Documents find theirs by abbreviation.
class QKDocumentType : public QKObject
{
    Q_OBJECT
    Q_PROPERTY(QString abbreviation READ abbreviation WRITE setAbbreviation NOTIFY abbreviationChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(int index READ index NOTIFY indexChanged STORED false)
    Q_PROPERTY(FimboCore::QKPreferences *preferences READ preferences NOTIFY preferencesChanged)

public:
    explicit QKDocumentType(QKManagedObjectContext *context);
    // A new one in the account's context, in no preferences yet.
    explicit QKDocumentType(QKAccount *account);
    static void describeEntity(QKEntityDescription &entity);

    QString title() const override { return m_abbreviation; }
    QString subtitle() const override { return m_name; }

    QString abbreviation() const { return m_abbreviation; }
    void setAbbreviation(const QString &v) { setAttribute(m_abbreviation, v, "abbreviation"); }
    QString name() const { return m_name; }
    void setName(const QString &v) { setAttribute(m_name, v, "name"); }
    int index() const;
    FimboCore::QKPreferences *preferences() const { return m_preferences; }

    // The first document type of the preferences in `context` with exactly that abbreviation.
    static QKDocumentType *documentTypeWithAbbreviation(
        const QString &abbreviation, const QKManagedObjectContext *context);
    static QKDocumentType *documentTypeWithAbbreviation(const QString &abbreviation, const QKAccount *account);

signals:
    void abbreviationChanged();
    void nameChanged();
    void indexChanged();
    void preferencesChanged();

protected:
    void valueDidChange(const QByteArray &key) override;

private:
    friend class FimboCore::QKPreferences;

    QString m_abbreviation;
    QString m_name;
    FimboCore::QKPreferences *m_preferences = nullptr;
};
