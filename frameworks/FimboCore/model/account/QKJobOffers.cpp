/*
 * Owns the account's job offers through the "jobOffers" relationship. An offer's container
 * reference tells whether it belongs here, and both changing methods rely on it before they touch
 * the store. The notification follows a completed change only.
 */
#include "FimboCore/model/account/QKJobOffers.h"

#include "FimboCore/model/invoicing/QKJobOffer.h"
#include "FimboCore/store/QKEntityDescription.h"
#include "FimboCore/store/QKManagedObjectContext.h"
#include "QKCore/QKNotificationCenter.h"

const QString QKJobOffers::DidChangeNotification = QStringLiteral("QKJobOffersDidChange");

QKJobOffers::QKJobOffers(QKManagedObjectContext *context)
    : QKObject(context)
{ }

void QKJobOffers::describeEntity(QKEntityDescription &entity)
{
    entity.toMany("jobOffers", &QKJobOffers::m_jobOffers)
        .setInverse("jobOffersContainer")
        .setDeleteRule(QKDeleteRule::Cascade);
}

void QKJobOffers::addJobOffer(QKJobOffer *offer)
{
    // Adding an offer that is already here leaves its position alone and posts nothing.
    if (!offer || offer->jobOffersContainer() == this)
        return;
    insertIntoToMany("jobOffers", offer);
    QKNotificationCenter::defaultCenter().post(DidChangeNotification, this);
}

QKError QKJobOffers::removeJobOffer(QKJobOffer *offer)
{
    if (!offer || offer->jobOffersContainer() != this)
        return {};
    // The error return comes before the post, so a failed deletion stays unannounced.
    if (QKError error = managedObjectContext()->deleteObject(offer))
        return error;
    QKNotificationCenter::defaultCenter().post(DidChangeNotification, this);
    return {};
}
