/*
 * Edits an account's tax rates and checks a changed cell before it is accepted. The list editor
 * shows the array controller's content, which reload() refills from the preferences when the
 * account or its list of definitions changes. The validator joins the new value of one cell with
 * the stored values of the others and asks refusalFor() for a reason to refuse; an empty string
 * lets the edit through. Adding and removing touch only the preferences' list, and the rows follow
 * through taxDefinitionsChanged.
 */
#include "ui/controllers/preferences/QKTaxTablePreferencePaneViewController.h"

#include "ui/controllers/preferences/QKPreferenceListEditor.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/preferences/QKPreferences.h"
#include "FimboCore/model/preferences/QKTaxDefinition.h"
#include "QKCore/Localized.h"
#include "QKCore/QKDecimal.h"
#include "QKCoreUI/QKImage.h"
#include "QKCoreUI/bindings/QKArrayController.h"
#include "QKCoreUI/bindings/QKValueConversion.h"

#include <QApplication>

namespace {

// Null dates are open-ended.
bool periodsOverlap(const QDate &fromA, const QDate &untilA, const QDate &fromB, const QDate &untilB)
{
    // A period lies wholly before the other only when both dates at the gap are set. The
    // comparison is strict because the last day counts: an end on 31 December and a start on 1
    // January do not overlap, but an end and a start both on 1 January do.
    const bool aEndsBeforeB = untilA.isValid() && fromB.isValid() && untilA < fromB;
    const bool bEndsBeforeA = untilB.isValid() && fromA.isValid() && untilB < fromA;
    return !aEndsBeforeB && !bEndsBeforeA;
}

} // namespace

QKTaxTablePreferencePaneViewController::QKTaxTablePreferencePaneViewController(QObject *parent)
    : QKAccountBoundPreferencePaneViewController(QStringLiteral("QKTaxTablePreferencePaneViewController"), parent)
    , m_taxDefinitionsArrayController(new QKArrayController(this))
{
    m_taxDefinitionsArrayController->setSortDescriptors(sortDescriptors());
}

QString QKTaxTablePreferencePaneViewController::paneName() const
{
    return Localized("Tax Table");
}

QIcon QKTaxTablePreferencePaneViewController::paneIcon() const
{
    return QKImage::named(QStringLiteral("TaxTablePreferences"));
}

// The checks run in order and the first that fails gives the message. The values are passed in
// because the definition still holds the old one while an edit is being checked; the definition
// itself serves to find the table and to leave its own row out of the comparison.
QString QKTaxTablePreferencePaneViewController::refusalFor(
    const QKTaxDefinition *definition, const QKDecimal &percentage, const QDate &validFrom, const QDate &validUntil)
{
    // Equal dates pass, as a period of one day, and a missing date on either side skips the check.
    if (validFrom.isValid() && validUntil.isValid() && validUntil < validFrom)
        return Localized("The rate cannot end before it begins.");
    // A row whose rate is not entered yet is no duplicate of anything.
    if (percentage.isNaN())
        return QString();
    // Both ends are allowed: 0 and 100 pass, while -1 and 100.5 are refused.
    if (percentage < QKDecimal(0) || percentage > QKDecimal(100))
        return Localized("The rate must be a number from 0 to 100.");
    // Without preferences there is no table to compare with, so values that passed the checks
    // above are accepted.
    const FimboCore::QKPreferences *preferences = definition ? definition->preferences() : nullptr;
    if (!preferences)
        return QString();
    for (const QKTaxDefinition *other : preferences->taxDefinitions()) {
        // The row must skip itself, or it would clash with its own rate and period, for example
        // when only its end date is changed.
        if (other == definition || other->percentage().isNaN() || other->percentage() != percentage)
            continue;
        // The same rate may appear twice if the days are apart: 21 ending on 31 December can stand
        // beside 21 starting the next day, but not beside a 21 without dates, which covers every
        // day.
        if (periodsOverlap(validFrom, validUntil, other->validFrom(), other->validUntil()))
            return Localized("The rate %@ %% is already in the table for some of these days (“%@”).",
                QKValueConversion::displayText(QVariant::fromValue(percentage)), other->name());
    }
    return QString();
}

QWidget *QKTaxTablePreferencePaneViewController::createContentView(QWidget *parent)
{
    QKPreferenceListEditor::Column name;
    name.keyPath = QStringLiteral("name");
    name.title = Localized("Name");
    name.editable = true;
    QKPreferenceListEditor::Column percentage;
    percentage.keyPath = QStringLiteral("percentage");
    percentage.title = Localized("Rate") + QStringLiteral(" (%)");
    percentage.editable = true;
    percentage.alignment = Qt::AlignRight | Qt::AlignVCenter;
    QKPreferenceListEditor::Column from;
    from.keyPath = QStringLiteral("validFrom");
    from.title = Localized("Valid From");
    from.editable = true;
    QKPreferenceListEditor::Column until;
    until.keyPath = QStringLiteral("validUntil");
    until.title = Localized("Valid Until");
    until.editable = true;
    m_listEditor = new QKPreferenceListEditor(m_taxDefinitionsArrayController, {name, percentage, from, until}, parent);
    m_listEditor->setObjectName(QStringLiteral("taxTableEditor"));
    // The value is the new content of a single cell, and an empty answer accepts it. The lambda
    // captures nothing, as the row and the static refusalFor() give it all it needs.
    m_listEditor->setValidator([](QObject *object, const QString &keyPath, const QVariant &value) -> QString {
        auto *definition = qobject_cast<QKTaxDefinition *>(object);
        if (!definition)
            return QString();
        // Start from the stored values and replace only the edited one, so that the rate and both
        // dates are judged together.
        QKDecimal rate = definition->percentage();
        QDate validFrom = definition->validFrom();
        QDate validUntil = definition->validUntil();
        if (keyPath == QLatin1String("percentage")) {
            QKError error;
            const QVariant converted
                = QKValueConversion::valueForProperty(value, QMetaType::fromType<QKDecimal>(), &error);
            // Text that cannot be converted gets the same message as a rate out of range.
            if (error || !converted.isValid())
                return Localized("The rate must be a number from 0 to 100.");
            rate = converted.value<QKDecimal>();
            // refusalFor() lets a missing rate pass for the sake of new rows, so it has to be
            // refused here: a user may leave a new rate unset but cannot enter "no number" as one.
            if (rate.isNaN())
                return Localized("The rate must be a number from 0 to 100.");
        } else if (keyPath == QLatin1String("validFrom")) {
            // A value that is no date becomes an invalid QDate, which the checks treat as
            // open-ended.
            validFrom = value.toDate();
        } else if (keyPath == QLatin1String("validUntil")) {
            validUntil = value.toDate();
        } else {
            // The other columns, here the name, are accepted without a check.
            return QString();
        }
        return refusalFor(definition, rate, validFrom, validUntil);
    });
    connect(m_listEditor, &QKPreferenceListEditor::addClicked, this, [this] { addTaxDefinition(); });
    connect(m_listEditor, &QKPreferenceListEditor::removeClicked, this, [this] { removeTaxDefinition(); });
    return m_listEditor;
}

void QKTaxTablePreferencePaneViewController::accountDidChange()
{
    // Drop the link to the previous preferences first; otherwise their changes would still trigger
    // reload() after a switch of account. On the first call the handle is empty and this does
    // nothing.
    disconnect(m_listConnection);
    if (FimboCore::QKPreferences *current = preferences())
        m_listConnection = connect(current, &FimboCore::QKPreferences::taxDefinitionsChanged, this,
            &QKTaxTablePreferencePaneViewController::reload);
    // Runs even when there are no preferences, so that the previous account's rows disappear.
    reload();
}

void QKTaxTablePreferencePaneViewController::reload()
{
    FimboCore::QKPreferences *current = preferences();
    m_taxDefinitionsArrayController->setContent(current ? current->taxDefinitions() : QList<QKTaxDefinition *>());
}

void QKTaxTablePreferencePaneViewController::addTaxDefinition(QObject *sender)
{
    Q_UNUSED(sender)
    FimboCore::QKPreferences *current = preferences();
    if (!current) {
        QApplication::beep();
        return;
    }
    auto *definition = new QKTaxDefinition(account());
    definition->setName(Localized("New Rate"));
    // No rate until the user enters one, so that the new row duplicates none.
    definition->setPercentage(QKDecimal::notANumber());
    // Added only once the name and the unset rate are in place, so that whatever reacts to the new
    // row finds it filled in.
    current->addTaxDefinition(definition);
    // The row reaches the array controller through reload(), so it can be selected only after the
    // add.
    m_taxDefinitionsArrayController->setSelectedObjects({definition});
}

void QKTaxTablePreferencePaneViewController::removeTaxDefinition(QObject *sender)
{
    Q_UNUSED(sender)
    FimboCore::QKPreferences *current = preferences();
    const QList<QObject *> selected = m_taxDefinitionsArrayController->selectedObjects();
    // Only the first selected row is removed. The check for an empty list must come first, since
    // constFirst() needs at least one element.
    auto *definition = selected.isEmpty() ? nullptr : qobject_cast<QKTaxDefinition *>(selected.constFirst());
    if (!current || !definition) {
        QApplication::beep();
        return;
    }
    current->removeTaxDefinition(definition);
}
