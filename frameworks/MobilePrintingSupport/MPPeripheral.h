#pragma once

#include <QObject>
#include <QString>
#include <QUuid>

// One Bluetooth device that may be a receipt printer. Its identifier is derived from the device
// address, so the same printer has the same identifier in every session (and its options are
// found again). The name may arrive after the device itself.
class MPPeripheral : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name NOTIFY nameChanged)

public:
    MPPeripheral(const QString &address, const QString &name, bool isLowEnergy, QObject *parent = nullptr);

    // Empty while the device has not told its name.
    QString name() const { return m_name; }
    void setName(const QString &name);
    QString address() const { return m_address; }
    QUuid identifier() const { return m_identifier; }
    // Reached over a Low Energy characteristic rather than an RFCOMM serial port.
    bool isLowEnergy() const { return m_isLowEnergy; }

    static QUuid identifierForAddress(const QString &address);

signals:
    void nameChanged();

private:
    QString m_address;
    QString m_name;
    QUuid m_identifier;
    bool m_isLowEnergy;
};
