#pragma once

#include "FimboCore/store/QKObject.h"
#include "QKCore/QKError.h"

#include <QList>
#include <QString>

class QKEntityDescription;
class QKJobOffer;

Q_MOC_INCLUDE("FimboCore/model/invoicing/QKJobOffer.h")

// The account's job offers in the order they were added. Adding and removing posts
// QKJobOffersDidChange with the container as object.
class QKJobOffers : public QKObject
{
    Q_OBJECT
    Q_PROPERTY(QList<QKJobOffer *> jobOffers READ jobOffers NOTIFY jobOffersChanged)

public:
    static const QString DidChangeNotification; // "QKJobOffersDidChange"

    explicit QKJobOffers(QKManagedObjectContext *context);
    static void describeEntity(QKEntityDescription &entity);

    QList<QKJobOffer *> jobOffers() const { return m_jobOffers; }
    void addJobOffer(QKJobOffer *offer);
    QKError removeJobOffer(QKJobOffer *offer);

signals:
    void jobOffersChanged();

private:
    QList<QKJobOffer *> m_jobOffers;
};
