/*
 * Test responders for the command router, which finds the target of a menu action by walking a
 * chain of objects. Responder and Delegate note each action they receive as text, so a test can
 * see who was reached and in what order. DocumentWindowController supplies the chain.
 */
#pragma once

#include "QKCoreUI/QKCommandRouter.h"
#include "QKCoreUI/QKWindowController.h"

#include <QAction>
#include <QMainWindow>
#include <QObject>

// Responders of the command-router tests: moc needs them in a header.
namespace RouterTest {

class Responder : public QObject
{
    Q_OBJECT

public:
    explicit Responder(const QString &name) { setObjectName(name); }

    QStringList received;
    bool printable = true;

public slots:
    void print(QObject *sender)
    {
        // A null sender is allowed and leaves the name empty, giving "print from " with nothing
        // after it.
        received << QStringLiteral("print from ") + (sender ? sender->objectName() : QString());
    }
    void saveDocument(QObject *) { received << QStringLiteral("save"); }

public:
    // Invokable so that it can be called by name through the meta-object. Only the print: action
    // depends on the printable flag; every other item is reported as enabled.
    Q_INVOKABLE bool validateMenuItem(QAction *item)
    {
        if (QKCommandRouter::actionOf(item) == "print:")
            return printable;
        return true;
    }
};

class DocumentWindowController : public QKWindowController
{
public:
    Responder *module = nullptr;
    Responder *document = nullptr;
    // The order is the priority: module before document before the controller itself. Both members
    // start as null, so the chain can contain null entries until a test sets them.
    QList<QObject *> responderChain() override { return {module, document, this}; }

protected:
    QWidget *loadWindow() override { return new QMainWindow; }
};

class Delegate : public QObject
{
    Q_OBJECT

public:
    QStringList received;

public slots:
    void about(QObject *) { received << QStringLiteral("about"); }
};

} // namespace RouterTest
