#pragma once

#include "FimboCore/store/QKObject.h"

#include <QString>

class QKAccount;
class QKEntityDescription;
namespace FimboCore {
class QKPreferences;
}

Q_MOC_INCLUDE("FimboCore/model/preferences/QKPreferences.h")

// A way goods reach the customer. Built-in types (personal collection, post, courier) come
// with every account and cannot be removed; the user adds custom ones.
class QKShipping : public QKObject
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(qint16 builtInType READ builtInType WRITE setBuiltInType NOTIFY builtInTypeChanged)
    Q_PROPERTY(bool isBuiltIn READ isBuiltIn NOTIFY builtInTypeChanged STORED false)
    Q_PROPERTY(int index READ index NOTIFY indexChanged STORED false)
    Q_PROPERTY(FimboCore::QKPreferences *preferences READ preferences NOTIFY preferencesChanged)

public:
    // The stored values of builtInType.
    enum BuiltInType : qint16 {
        Custom = -1,
        PersonalCollection = 0,
        Post = 1,
        Courier = 2,
    };

    explicit QKShipping(QKManagedObjectContext *context);
    // A new one in the account's context, in no preferences yet.
    explicit QKShipping(QKAccount *account);
    static void describeEntity(QKEntityDescription &entity);

    QString title() const override { return m_name; }

    QString name() const { return m_name; }
    void setName(const QString &v) { setAttribute(m_name, v, "name"); }
    qint16 builtInType() const { return m_builtInType; }
    void setBuiltInType(qint16 v) { setAttribute(m_builtInType, v, "builtInType"); }
    bool isBuiltIn() const { return m_builtInType != Custom; }
    int index() const;
    FimboCore::QKPreferences *preferences() const { return m_preferences; }

signals:
    void nameChanged();
    void builtInTypeChanged();
    void indexChanged();
    void preferencesChanged();

protected:
    void valueDidChange(const QByteArray &key) override;

private:
    friend class FimboCore::QKPreferences;

    QString m_name;
    qint16 m_builtInType = Custom;
    FimboCore::QKPreferences *m_preferences = nullptr;
};
