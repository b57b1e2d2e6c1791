/*
 * Runs one EET sending from the question to the result and shows what went wrong in sheets.
 * sendPayment() first passes confirmEndpoint(), then waits in the communicator, and the outcome
 * goes to showSendingError(), to the success handler or to showErrorResponse(). An error response
 * also offers the sent and received XML, which showXMLSheet() displays after shownXML() has
 * indented and shortened it. Windows that must last through a wait are held in a QPointer, since
 * they may close meanwhile. Addresses the user agreed to are remembered in the preferences.
 */
#include "ui/util/QKEETCommunicatorUI.h"

#include "QKCore/QKPreferences.h"
#include "QKCore/QKSettings.h"
#include "QKCore/QKStringHelpers.h"
#include "QKCoreUI/QKAlert.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QUrl>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <variant>

namespace {

const QString verificationPassed = QStringLiteral("Ověřování proběhlo vpořádku.");

// Codes and XML read badly in a narrow box: its texts get room.
void widen(QKAlert &alert, int width)
{
    // The object names are those QMessageBox gives its own labels, which is how the rule reaches
    // them; `%1` becomes the width, 380px for showConfirmation().
    alert.window()->setStyleSheet(
        QStringLiteral("QLabel#qt_msgbox_label, QLabel#qt_msgbox_informativelabel { min-width: %1px; }").arg(width));
}

void showXMLSheet(const QByteArray &xml, const QPointer<QWidget> &window)
{
    // The window may have closed while the sheet that led here was open.
    if (!window)
        return;
    QKAlert alert;
    // Computed once and captured below, so the copy button puts the displayed, possibly shortened
    // text on the clipboard, not the whole document.
    const QString shown = QKEETCommunicatorUI::shownXML(xml);
    alert.setMessageText(shown.isEmpty() ? QStringLiteral("Žádná data.") : QStringLiteral("Data:"));
    alert.setInformativeText(shown);
    alert.addOKButton();
    alert.addButton(QStringLiteral("Kopírovat"));
    // Base64 and long attribute lines have no blanks to wrap at: the text is shown in a view
    // that wraps anywhere, in place of the label.
    auto *view = new QPlainTextEdit;
    view->setObjectName(QStringLiteral("xmlView"));
    view->setReadOnly(true);
    view->setWordWrapMode(QTextOption::WrapAnywhere);
    view->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    view->setPlainText(shown);
    view->setMinimumSize(620, 320);
    alert.setAccessoryView(view);
    alert.beginSheetModal(window, [shown](int response) {
        // Responses follow the order in which buttons were added: OK is the first, copying the
        // second.
        if (response != QKAlert::SecondButtonReturn)
            return;
        QClipboard *clipboard = QApplication::clipboard();
        clipboard->clear();
        clipboard->setText(shown);
    });
    // The view already shows this text, so the label holding the same text is hidden where it
    // exists.
    if (auto *label = alert.window()->findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel")))
        label->hide();
}

// Writes what `reader` reads, one element a line, keeping the document's own prefixes.
QString indented(QXmlStreamReader &reader)
{
    QString text;
    QXmlStreamWriter writer(&text);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(2);
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartDocument:
            // The version is empty when the document has no XML declaration, and then none is
            // added.
            if (!reader.documentVersion().isEmpty())
                writer.writeStartDocument(reader.documentVersion().toString());
            break;
        case QXmlStreamReader::StartElement:
            // The qualified name goes out as one plain string, so `a:b` stays `a:b` and the writer
            // makes up no prefixes of its own.
            writer.writeStartElement(reader.qualifiedName().toString());
            for (const QXmlStreamNamespaceDeclaration &declaration : reader.namespaceDeclarations())
                writer.writeAttribute(declaration.prefix().isEmpty()
                        ? QStringLiteral("xmlns")
                        : QStringLiteral("xmlns:") + declaration.prefix().toString(),
                    declaration.namespaceUri().toString());
            for (const QXmlStreamAttribute &attribute : reader.attributes())
                writer.writeAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
            break;
        case QXmlStreamReader::EndElement:
            writer.writeEndElement();
            break;
        case QXmlStreamReader::Characters:
            // Blanks between elements are dropped because the writer adds its own line breaks;
            // kept, they would mix with the new indentation.
            if (!reader.isWhitespace())
                writer.writeCharacters(reader.text().toString());
            break;
        case QXmlStreamReader::Comment:
            writer.writeComment(reader.text().toString());
            break;
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            // The communicator refuses these; shown as they came.
            return QString();
        // Processing instructions are left out of the indented text. A parse error also lands
        // here, and atEnd() then ends the loop.
        default:
            break;
        }
    }
    // After a parse error the part already written is discarded, so shownXML() falls back to the
    // raw text instead of showing half a document.
    return reader.hasError() ? QString() : text.trimmed();
}

} // namespace

const QString QKEETCommunicatorUI::ConfirmedEndpointsKey = QKSettings::EETConfirmedProductionEndpoints.name();

bool QKEETCommunicatorUI::confirmEndpoint(const QKEETCommunicator &communicator)
{
    if (!communicator.sendsToUnofficialProductionEndpoint())
        return true;
    // User name and password are removed, so they are neither displayed nor saved, and a change of
    // them does not ask again. A different path or port makes a new address and a new question.
    const QString address = communicator.endpoint().toString(QUrl::RemoveUserInfo);
    QKPreferences &preferences = QKPreferences::shared();
    QStringList confirmed = preferences.value(ConfirmedEndpointsKey).toStringList();
    if (confirmed.contains(address))
        return true;
    QKAlert alert;
    alert.setMessageText(QStringLiteral("Tržby se mají odesílat na adresu „%1“, která není adresou služby EET "
                                        "Finanční správy (%2).")
                             .arg(address, QUrl(QKEETCommunicator::ProductionURL).host()));
    alert.setInformativeText(QStringLiteral("Podepsané údaje o tržbách dostane ten, kdo tuto adresu provozuje. "
                                            "Odesílejte je tam, jen pokud adresu znáte a důvěřujete jí. Pro tuto "
                                            "adresu se na to už nezeptáme."));
    alert.addButton(QStringLiteral("Zrušit"));
    alert.addButton(QStringLiteral("Odeslat"));
    // Cancel was added first, so sending is the second button. Any other response counts as a no
    // and saves nothing, so the next attempt asks again.
    if (alert.runModal() != QKAlert::SecondButtonReturn)
        return false;
    // Added to the list read above, so that earlier agreements survive the write.
    confirmed.append(address);
    preferences.perform([&] { preferences.setValue(confirmed, ConfirmedEndpointsKey); }, true);
    return true;
}

void QKEETCommunicatorUI::sendPayment(QKEETCommunicator &communicator, const Command &command, bool validatingOnly,
    QWidget *window, const SuccessHandler &successHandler, const QKEETCommunicator::AttemptHandler &willSend)
{
    // Taken before the question and the sending, because the window can close during either and
    // the raw pointer would then dangle.
    const QPointer<QWidget> shownOn(window);
    if (!confirmEndpoint(communicator))
        return;
    const QKEETCommunicator::Outcome outcome = communicator.sendPayment(command, validatingOnly, willSend);
    if (const auto *error = std::get_if<QKEETCommunicator::SendingError>(&outcome)) {
        if (shownOn)
            showSendingError(*error, shownOn);
        return;
    }
    // std::get() relies on the error alternative having returned above.
    const Response &response = std::get<Response>(outcome);
    if (response.isSuccess()) {
        // The handler runs even if the window has closed meanwhile, so it must guard its own use
        // of that window. Without a handler a success passes silently.
        if (successHandler)
            successHandler(response.payload());
        return;
    }
    // A passed verification comes here too, because it does not count as a success;
    // showErrorResponse() tells the two apart.
    if (shownOn)
        showErrorResponse(response, shownOn);
}

void QKEETCommunicatorUI::showSendingError(const QKEETCommunicator::SendingError &error, QWidget *window)
{
    // System errors are handed to QKAlert whole; the others contribute only their localized
    // description.
    if (error.isSystemError()) {
        QKAlert(error.systemError()).beginSheetModal(window);
        return;
    }
    QKAlert alert;
    alert.setMessageText(error.localizedDescription());
    alert.addOKButton();
    alert.beginSheetModal(window);
}

void QKEETCommunicatorUI::showErrorResponse(const Response &response, QWidget *window)
{
    QKAlert alert;
    if (isPassedVerification(response)) {
        alert.setMessageText(verificationPassed);
        alert.setInformativeText(warningsText(response.warnings()));
    } else {
        alert.setMessageText(QStringLiteral("Během ověřování spojení se vyskytla jedna či více chyb:"));
        alert.setInformativeText(response.description());
    }
    alert.addOKButton();
    alert.addButton(QStringLiteral("Zobrazit zaslaná data..."));
    alert.addButton(QStringLiteral("Zobrazit přijatá data..."));
    // The lambda gets copies because it can run after this method has returned and the caller's
    // response is gone. Its own `response` is the button pressed and hides the parameter of that
    // name.
    const QByteArray sent = response.sentXML();
    const QByteArray received = response.receivedXML();
    const QPointer<QWidget> shownOn(window);
    alert.beginSheetModal(window, [sent, received, shownOn](int response) {
        // OK is first, sent data second and received data third; a button added between them would
        // shift these checks.
        if (response == QKAlert::SecondButtonReturn)
            showXMLSheet(sent, shownOn);
        else if (response == QKAlert::ThirdButtonReturn)
            showXMLSheet(received, shownOn);
    });
}

void QKEETCommunicatorUI::showConfirmation(const QString &message, const QString &confirmation, QWidget *window)
{
    QKAlert alert;
    alert.setMessageText(message);
    alert.setInformativeText(confirmation);
    alert.addOKButton();
    widen(alert, 380);
    alert.beginSheetModal(window);
}

void QKEETCommunicatorUI::showInitializationError(const QKEETCommunicator::InitializationError &error, QWidget *window)
{
    QKAlert alert;
    alert.setMessageText(error.localizedDescription());
    alert.addOKButton();
    alert.beginSheetModal(window);
}

bool QKEETCommunicatorUI::isPassedVerification(const Response &response)
{
    // Three things must hold: no success, exactly one message, and this beginning. The comparison
    // is exact about case and the absence of diacritics, while whatever follows the prefix may
    // vary. Two messages count as an error even if the first one matches. The size check also
    // keeps constFirst() off an empty list.
    return !response.isSuccess() && response.messages().size() == 1
        && response.messages().constFirst().startsWith(
            QStringLiteral("Datovou zpravu evidovane trzby v overovacim modu se podarilo zpracovat"));
}

QString QKEETCommunicatorUI::warningsText(const QStringList &warnings)
{
    if (warnings.isEmpty())
        return {};
    // Warnings A and B give the heading, an empty line, then "• A" and "• B" on lines of their
    // own, with no line break at the end.
    QStringList bullets;
    for (const QString &warning : warnings)
        bullets.append(QStringLiteral("• ") + warning);
    return QStringLiteral("Varování:\n\n") + bullets.join(QLatin1Char('\n'));
}

QString QKEETCommunicatorUI::shownXML(const QByteArray &xml)
{
    QXmlStreamReader reader(xml);
    // With namespace processing on, an undeclared prefix would be a parse error; off, such a
    // document can still be indented.
    reader.setNamespaceProcessing(false);
    const QString pretty = indented(reader);
    // What indented() gives up on is decoded as UTF-8 and shown unindented. The cut comes after
    // indenting, so added blanks count towards the limit: 900 characters that grow to 1100 are
    // shortened to fit 1024.
    return truncatingMiddle(pretty.isEmpty() ? QString::fromUtf8(xml) : pretty, MaximumShownXMLLength);
}
