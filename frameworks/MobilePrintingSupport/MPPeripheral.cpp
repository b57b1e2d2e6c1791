#include "MobilePrintingSupport/MPPeripheral.h"

MPPeripheral::MPPeripheral(const QString &address, const QString &name, bool isLowEnergy, QObject *parent)
    : QObject(parent)
    , m_address(address)
    , m_name(name)
    , m_identifier(identifierForAddress(address))
    , m_isLowEnergy(isLowEnergy)
{ }

void MPPeripheral::setName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    emit nameChanged();
}

QUuid MPPeripheral::identifierForAddress(const QString &address)
{
    // A name-based (version 5) UUID in a namespace of our own: stable, and no address is
    // stored in the clear beside the options.
    static const QUuid Namespace(QStringLiteral("{6b1f0f2e-6a55-4c1e-9d1c-2f4e3b7a9c01}"));
    return QUuid::createUuidV5(Namespace, address.toUpper());
}
