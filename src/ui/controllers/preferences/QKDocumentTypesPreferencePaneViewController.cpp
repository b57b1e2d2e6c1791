/*
 * Shows an account's document types in an editable table and lets the user add and remove them.
 * The table displays what the array controller holds, and reload() fills that from the
 * preferences. Adding and removing change the preferences, not the controller; the preferences'
 * documentTypesChanged signal then brings the new list back through reload(). Edits typed into a
 * cell first pass the validator set in createContentView(), which guards the abbreviations because
 * types are looked up by them.
 */
#include "ui/controllers/preferences/QKDocumentTypesPreferencePaneViewController.h"

#include "ui/controllers/preferences/QKPreferenceListEditor.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/preferences/QKDocumentType.h"
#include "FimboCore/model/preferences/QKPreferences.h"
#include "QKCore/Localized.h"
#include "QKCoreUI/QKImage.h"
#include "QKCoreUI/bindings/QKArrayController.h"

#include <QApplication>
#include <QVBoxLayout>

QKDocumentTypesPreferencePaneViewController::QKDocumentTypesPreferencePaneViewController(QObject *parent)
    : QKAccountBoundPreferencePaneViewController(QStringLiteral("QKDocumentTypesPreferencePaneViewController"), parent)
    , m_documentTypesArrayController(new QKArrayController(this))
{
    m_documentTypesArrayController->setSortDescriptors(sortDescriptors());
}

QString QKDocumentTypesPreferencePaneViewController::paneName() const
{
    return Localized("Document Types");
}

QIcon QKDocumentTypesPreferencePaneViewController::paneIcon() const
{
    return QKImage::named(QStringLiteral("DocumentTypesPreferences"));
}

bool QKDocumentTypesPreferencePaneViewController::isProgramAbbreviation(const QString &abbreviation)
{
    // The cash register files new documents under "PP" and "PV", the bank import under "BV".
    return abbreviation == QLatin1String("PP") || abbreviation == QLatin1String("PV")
        || abbreviation == QLatin1String("BV");
}

QWidget *QKDocumentTypesPreferencePaneViewController::createContentView(QWidget *parent)
{
    QKPreferenceListEditor::Column abbreviation;
    abbreviation.keyPath = QStringLiteral("abbreviation");
    abbreviation.title = Localized("Abbreviation");
    abbreviation.editable = true;
    QKPreferenceListEditor::Column name;
    name.keyPath = QStringLiteral("name");
    name.title = Localized("Name");
    name.editable = true;
    m_listEditor = new QKPreferenceListEditor(m_documentTypesArrayController, {abbreviation, name}, parent);
    m_listEditor->setObjectName(QStringLiteral("documentTypesEditor"));
    // Returns the reason for a refusal, or an empty string to accept. Names pass unchecked. The
    // order of the tests decides the message: clearing “PP” reports that the abbreviation stays,
    // not that one is needed. The text is trimmed first, so an entry of spaces alone counts as
    // empty.
    m_listEditor->setValidator([this](QObject *object, const QString &keyPath, const QVariant &value) -> QString {
        auto *type = qobject_cast<QKDocumentType *>(object);
        if (!type || keyPath != QLatin1String("abbreviation"))
            return QString();
        const QString text = value.toString().trimmed();
        // The test looks at the abbreviation the type has now, not at the proposed one: “PP” to
        // “PP” passes, “PP” to “P1” is refused.
        if (isProgramAbbreviation(type->abbreviation()) && text != type->abbreviation())
            return Localized("The program files documents under “%@”: its abbreviation stays.", type->abbreviation());
        if (text.isEmpty())
            return Localized("A document type needs an abbreviation.");
        FimboCore::QKPreferences *current = preferences();
        QKDocumentType *other = current ? current->documentTypeWithAbbreviation(text) : nullptr;
        // Confirming a cell without changing it makes the lookup find the edited type itself,
        // which is no clash.
        if (other && other != type)
            return Localized("The abbreviation “%@” is taken.", text);
        return QString();
    });
    connect(m_listEditor, &QKPreferenceListEditor::addClicked, this, [this] { addDocumentType(); });
    connect(m_listEditor, &QKPreferenceListEditor::removeClicked, this, [this] { removeDocumentType(); });
    return m_listEditor;
}

void QKDocumentTypesPreferencePaneViewController::accountDidChange()
{
    // The preferences of the account shown before must stop triggering reload(). On the first call
    // the connection is still empty and disconnecting it does nothing.
    disconnect(m_listConnection);
    if (FimboCore::QKPreferences *current = preferences())
        m_listConnection = connect(current, &FimboCore::QKPreferences::documentTypesChanged, this,
            &QKDocumentTypesPreferencePaneViewController::reload);
    reload();
}

void QKDocumentTypesPreferencePaneViewController::reload()
{
    FimboCore::QKPreferences *current = preferences();
    // Without preferences the list is emptied, so no type of the previous account stays in the
    // table.
    m_documentTypesArrayController->setContent(current ? current->documentTypes() : QList<QKDocumentType *>());
}

void QKDocumentTypesPreferencePaneViewController::addDocumentType(QObject *sender)
{
    Q_UNUSED(sender)
    FimboCore::QKPreferences *current = preferences();
    if (!current) {
        QApplication::beep();
        return;
    }
    auto *type = new QKDocumentType(account());
    // A free abbreviation, so that the new type can be told from the others at once.
    QString abbreviation;
    // The empty start value makes the body run at least once. With D1 and D2 taken, the loop tries
    // D1, then D2, and ends with D3.
    for (int number = 1; abbreviation.isEmpty() || current->documentTypeWithAbbreviation(abbreviation); ++number)
        abbreviation = QStringLiteral("D") + QString::number(number);
    // Both fields are filled before the type joins the preferences, so whoever hears of the
    // addition finds a complete type.
    type->setAbbreviation(abbreviation);
    type->setName(Localized("New Document Type"));
    current->addDocumentType(type);
    // This has to follow the addition: the new type reaches the controller through reload(), which
    // runs on the preferences' change signal.
    m_documentTypesArrayController->setSelectedObjects({type});
}

void QKDocumentTypesPreferencePaneViewController::removeDocumentType(QObject *sender)
{
    Q_UNUSED(sender)
    FimboCore::QKPreferences *current = preferences();
    const QList<QObject *> selected = m_documentTypesArrayController->selectedObjects();
    // When several rows are selected, the first one alone is removed. An empty selection gives
    // null and ends in the beep below.
    auto *type = selected.isEmpty() ? nullptr : qobject_cast<QKDocumentType *>(selected.constFirst());
    if (!current || !type) {
        QApplication::beep();
        return;
    }
    if (isProgramAbbreviation(type->abbreviation())) {
        m_listEditor->showMessage(
            Localized("The program files documents under “%@”: it cannot be removed.", type->abbreviation()));
        return;
    }
    // Takes away a refusal left from an earlier attempt, since this removal goes ahead.
    m_listEditor->showMessage(QString());
    current->removeDocumentType(type);
}
