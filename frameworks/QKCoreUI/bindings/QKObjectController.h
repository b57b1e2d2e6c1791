#pragma once

#include "QKCoreUI/bindings/QKController.h"

#include <QList>
#include <QObject>
#include <QPointer>

// Holds one object, its content, for the fields bound to "selection.<key path>". Setting new
// content first commits the fields' pending edits.
class QKObjectController : public QKController
{
    Q_OBJECT
    Q_PROPERTY(QObject *content READ content WRITE setContent NOTIFY contentChanged)
    Q_PROPERTY(QObject *selection READ selection NOTIFY contentChanged)
    Q_PROPERTY(QList<QObject *> selectedObjects READ selectedObjects NOTIFY contentChanged)

public:
    explicit QKObjectController(QObject *parent = nullptr);
    ~QKObjectController() override;

    QObject *content() const { return m_content; }
    // The content becomes null when its object is destroyed.
    void setContent(QObject *content);

    QObject *selection() const { return m_content; }
    QList<QObject *> selectedObjects() const;

signals:
    void contentChanged();

private:
    void contentDestroyed();

    QPointer<QObject> m_content;
    QMetaObject::Connection m_destroyedConnection;
};
