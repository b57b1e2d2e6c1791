#pragma once

#include "FimboCore/eet/QKEETCommunicator.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// Sending to EET with the outcome shown in sheets: the toolbar's sending and the connection
// test of the Czech preferences pane. All texts are fixed Czech texts.
class QKEETCommunicatorUI
{
public:
    using Command = QKEETCommunicator::PaymentCommand;
    using Response = QKEETCommunicator::PaymentResponse;
    using SuccessHandler = std::function<void(const Response::Payload &payload)>;

    // How much of a sent or received XML document the data sheet shows.
    static constexpr int MaximumShownXMLLength = 1024;

    // The user defaults key of the production addresses other than the service's own host that
    // the user agreed to send to (a list of URLs).
    static const QString ConfirmedEndpointsKey; // "QKEETConfirmedProductionEndpoints"

    // Sends `command` and waits for the answer (the windows keep painting meanwhile). A success
    // goes to `successHandler`; anything else is a sheet on `window`, unless the window closed
    // while the service was answering. Before the first sending to a production address that is
    // not the service's own host, the user is asked; without a yes nothing is sent.
    static void sendPayment(QKEETCommunicator &communicator, const Command &command, bool validatingOnly,
        QWidget *window, const SuccessHandler &successHandler,
        const QKEETCommunicator::AttemptHandler &willSend = QKEETCommunicator::AttemptHandler());

    // Asks, once per address, whether sales may go to the communicator's unofficial production
    // address; true when they may (always for the official service and the playground).
    static bool confirmEndpoint(const QKEETCommunicator &communicator);

    // The sheet of a failed sending or of the service's error answer.
    static void showSendingError(const QKEETCommunicator::SendingError &error, QWidget *window);
    static void showErrorResponse(const Response &response, QWidget *window);
    // The sheet of a passed sending or verification: `message`, the service's confirmation below.
    static void showConfirmation(const QString &message, const QString &confirmation, QWidget *window);
    // The sheet of a communicator that could not be made.
    static void showInitializationError(const QKEETCommunicator::InitializationError &error, QWidget *window);

    // The verification mode's answer: the service's single message that the message passed.
    static bool isPassedVerification(const Response &response);
    // "Varování:", a blank line and the warnings as a bullet list; empty without warnings.
    static QString warningsText(const QStringList &warnings);
    // `xml` indented for reading and cut in its middle to MaximumShownXMLLength characters.
    static QString shownXML(const QByteArray &xml);
};
