/*
 * Lets the user edit an account's custom fields in a two-column list. The account's preferences
 * hold the fields; reload copies them into the array controller, which the list editor displays.
 * Adding and removing act on the preferences, and their customFieldsChanged signal brings the
 * result back through reload. accountDidChange moves that connection to the preferences of the
 * current account.
 */
#include "ui/controllers/preferences/QKCustomFieldsPreferencePaneViewController.h"

#include "ui/controllers/preferences/QKPreferenceListEditor.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/preferences/QKCustomField.h"
#include "FimboCore/model/preferences/QKPreferences.h"
#include "QKCore/Localized.h"
#include "QKCoreUI/QKImage.h"
#include "QKCoreUI/bindings/QKArrayController.h"

#include <QApplication>

// The array controller is made here and not with the view, so reload has somewhere to put the
// fields before createContentView has run.
QKCustomFieldsPreferencePaneViewController::QKCustomFieldsPreferencePaneViewController(QObject *parent)
    : QKAccountBoundPreferencePaneViewController(QStringLiteral("QKCustomFieldsPreferencePaneViewController"), parent)
    , m_customFieldsArrayController(new QKArrayController(this))
{
    m_customFieldsArrayController->setObjectName(QStringLiteral("customFieldsArrayController"));
    m_customFieldsArrayController->setSortDescriptors(sortDescriptors());
}

QString QKCustomFieldsPreferencePaneViewController::paneName() const
{
    return Localized("Custom Fields");
}

QIcon QKCustomFieldsPreferencePaneViewController::paneIcon() const
{
    return QKImage::named(QStringLiteral("CustomFieldsPreferences"));
}

QWidget *QKCustomFieldsPreferencePaneViewController::createContentView(QWidget *parent)
{
    QKPreferenceListEditor::Column name;
    name.keyPath = QStringLiteral("fieldName");
    name.title = Localized("Field");
    name.editable = true;
    QKPreferenceListEditor::Column value;
    value.keyPath = QStringLiteral("defaultValue");
    value.title = Localized("Default Value");
    value.editable = true;
    m_listEditor = new QKPreferenceListEditor(m_customFieldsArrayController, {name, value}, parent);
    m_listEditor->setObjectName(QStringLiteral("customFieldsEditor"));
    // An empty result means no objection. Only the name is checked: "  " trims to nothing and is
    // refused, while an empty default value passes.
    m_listEditor->setValidator([](QObject *object, const QString &keyPath, const QVariant &proposed) -> QString {
        if (qobject_cast<QKCustomField *>(object) && keyPath == QLatin1String("fieldName")
            && proposed.toString().trimmed().isEmpty())
            return Localized("A field needs a name.");
        return QString();
    });
    // The lambdas let both slots run with their default null sender.
    connect(m_listEditor, &QKPreferenceListEditor::addClicked, this, [this] { addCustomField(); });
    connect(m_listEditor, &QKPreferenceListEditor::removeClicked, this, [this] { removeCustomField(); });
    return m_listEditor;
}

void QKCustomFieldsPreferencePaneViewController::accountDidChange()
{
    // Without this, changes in the former account's preferences would go on calling reload. On the
    // first call the handle is still empty, and disconnecting it does nothing.
    disconnect(m_listConnection);
    if (FimboCore::QKPreferences *current = preferences())
        m_listConnection = connect(current, &FimboCore::QKPreferences::customFieldsChanged, this,
            &QKCustomFieldsPreferencePaneViewController::reload);
    reload();
}

void QKCustomFieldsPreferencePaneViewController::reload()
{
    FimboCore::QKPreferences *current = preferences();
    // Without preferences the list is emptied, so no fields of the former account stay on screen.
    m_customFieldsArrayController->setContent(current ? current->customFields() : QList<QKCustomField *>());
}

void QKCustomFieldsPreferencePaneViewController::addCustomField(QObject *sender)
{
    Q_UNUSED(sender)
    FimboCore::QKPreferences *current = preferences();
    if (!current) {
        QApplication::beep();
        return;
    }
    auto *field = new QKCustomField(account());
    field->setFieldName(Localized("My Field"));
    field->setDefaultValue(Localized("Default Value"));
    current->addCustomField(field);
    // Selecting comes last because it refers to the controller's content, which reload refreshes
    // when the preferences report the added field.
    m_customFieldsArrayController->setSelectedObjects({field});
}

void QKCustomFieldsPreferencePaneViewController::removeCustomField(QObject *sender)
{
    Q_UNUSED(sender)
    FimboCore::QKPreferences *current = preferences();
    const QList<QObject *> selected = m_customFieldsArrayController->selectedObjects();
    // Only the first selected object is taken; the cast gives null for anything that is not a
    // custom field, which ends in the beep below.
    auto *field = selected.isEmpty() ? nullptr : qobject_cast<QKCustomField *>(selected.constFirst());
    if (!current || !field) {
        QApplication::beep();
        return;
    }
    // The list is not touched here: the change signal leads to reload.
    current->removeCustomField(field);
}
