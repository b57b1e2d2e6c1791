#pragma once

#include "FimboCore/documents/QKAccountSynchronizationType.h"

#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QUrl>

class QKAccountPromise;
using QKAccountPromisePtr = QSharedPointer<QKAccountPromise>;

// The handle of one account folder, known before (and without) opening its store: its name,
// location, the stable document identifier and the synchronisation type from the folder's
// metadata. The name and URL never change; renaming an account gives a new promise.
class QKAccountPromise : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QUrl URL READ URL CONSTANT)
    Q_PROPERTY(QString documentIdentifier READ documentIdentifier NOTIFY metadataChanged)
    Q_PROPERTY(int synchronizationType READ synchronizationTypeRawValue NOTIFY metadataChanged)

public:
    // Reads the folder's metadata. An existing folder without metadata is given some, so its
    // identifier stays the same from now on; unusable metadata is left alone and logged.
    explicit QKAccountPromise(const QUrl &URL, QObject *parent = nullptr);

    static QKAccountPromisePtr create(const QUrl &URL);

    // The folder's name without the account extension.
    const QString &name() const { return m_name; }
    const QUrl &URL() const { return m_url; }
    QString path() const { return m_url.toLocalFile(); }

    // Empty when the folder has no usable metadata.
    const QString &documentIdentifier() const { return m_documentIdentifier; }
    QKAccountSynchronizationType synchronizationType() const { return m_synchronizationType; }
    int synchronizationTypeRawValue() const { return int(m_synchronizationType); }

    // Whether the promise's folder is (still) there.
    bool exists() const;

    // The account name a folder path stands for, or an empty text when the path is no account
    // folder ("Books.fimboaccount" gives "Books").
    static QString accountNameForPath(const QString &path);

    // Reads the metadata again, after the folder was replaced or its type changed.
    void reloadMetadata();

signals:
    void metadataChanged();

private:
    QUrl m_url;
    QString m_name;
    QString m_documentIdentifier;
    QKAccountSynchronizationType m_synchronizationType = QKAccountSynchronizationType::None;
};
