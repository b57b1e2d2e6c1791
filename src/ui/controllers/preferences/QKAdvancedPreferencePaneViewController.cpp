/*
 * Builds a pane of three bound controls: a rounding choice and a currency code kept in the
 * account's preferences, and a checkbox kept in its local preferences. The currency text passes
 * through a value transformer that the constructor registers by name, before createContentView()
 * binds the field with that name. The transformer's first function passes the value through
 * unchanged; the second checks and normalises what was typed.
 */
#include "ui/controllers/preferences/QKAdvancedPreferencePaneViewController.h"

#include "QKCore/Localized.h"
#include "QKCoreUI/bindings/QKValueTransformer.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QStyle>
#include <QVBoxLayout>

namespace {

const QString currencyValidatorName = QStringLiteral("QKCurrencyAbbreviationValidator");

// A currency is named by its three-letter ISO code; documents compare it as text.
void registerCurrencyTransformer()
{
    // A static local is initialised once, so the first pane registers the transformer and later
    // panes skip it.
    static const bool registered = [] {
        QKValueTransformer::registerTransformer(currencyValidatorName,
            std::make_shared<QKValueTransformer>([](const QVariant &value) { return value; },
                [](const QVariant &value, QKError *error) -> QVariant {
                    // Trimming and upper-casing come before the check, so " czk " is accepted and
                    // returned as "CZK".
                    const QString code = value.toString().trimmed().toUpper();
                    // Only the form is checked, not whether the currency exists: "XYZ" passes,
                    // "KČ" fails on its length and "KČS" on its second letter. Empty text fails
                    // too, as its size is 0.
                    bool valid = code.size() == 3;
                    for (const QChar c : code)
                        valid = valid && c >= QLatin1Char('A') && c <= QLatin1Char('Z');
                    if (!valid) {
                        // The caller may pass no error object; the invalid QVariant alone then
                        // tells of the refusal.
                        if (error)
                            *error = QKError(QKValueTransformer::errorDomain(), 0,
                                Localized("Enter the three-letter code of the currency, such as CZK."));
                        return {};
                    }
                    return code;
                }));
        return true;
    }();
    Q_UNUSED(registered)
}

} // namespace

QKAdvancedPreferencePaneViewController::QKAdvancedPreferencePaneViewController(QObject *parent)
    : QKAccountBoundPreferencePaneViewController(QStringLiteral("QKAdvancedPreferencePaneViewController"), parent)
{
    registerCurrencyTransformer();
}

QString QKAdvancedPreferencePaneViewController::paneName() const
{
    return Localized("Advanced");
}

QIcon QKAdvancedPreferencePaneViewController::paneIcon() const
{
    return QApplication::style()->standardIcon(QStyle::SP_FileDialogInfoView);
}

QWidget *QKAdvancedPreferencePaneViewController::createContentView(QWidget *parent)
{
    auto *content = new QWidget(parent);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *amounts = new QGroupBox(Localized("Amounts"), content);
    auto *form = new QFormLayout(amounts);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    auto *rounding = new QComboBox(amounts);
    rounding->setObjectName(QStringLiteral("roundedSumRoundingPopUp"));
    // In the order of the stored values (QKRoundedSumRounding).
    rounding->addItems(
        {Localized("Whole crowns for CZK, hundredths otherwise"), Localized("Whole units"), Localized("Hundredths")});
    // The index itself is the stored value: choosing the second entry writes 1. Reordering the
    // entries, or inserting one before the end, would change the meaning of values already saved.
    bind(rounding, QKBinding::Binding::CurrentIndex, QStringLiteral("preferences.roundedSumRounding"));
    form->addRow(Localized("Round the amount to pay to:"), rounding);
    auto *currency = new QLineEdit(amounts);
    currency->setObjectName(QStringLiteral("homeCurrencyField"));
    // Six wide letters are the upper limit, ample for a code of three.
    currency->setMaximumWidth(currency->fontMetrics().horizontalAdvance(QStringLiteral("WWWWWW")));
    QKBindingOptions validated;
    validated.valueTransformerName = currencyValidatorName;
    bind(currency, QKBinding::Binding::Value, QStringLiteral("preferences.homeCurrencyAbbreviation"), validated);
    form->addRow(Localized("Home currency:"), currency);
    layout->addWidget(amounts);

    auto *computer = new QGroupBox(Localized("On This Computer"), content);
    auto *computerLayout = new QVBoxLayout(computer);
    auto *average = new QCheckBox(Localized("Average the purchase price when items are added to storage"), computer);
    average->setObjectName(QStringLiteral("averagePriceCheckBox"));
    // This path leads through localPreferences, so the value is kept apart from the rounding and
    // the currency above.
    bind(average, QKBinding::Binding::Checked,
        QStringLiteral("localPreferences.makeAveragePriceWhenAddingItemsToStorage"));
    computerLayout->addWidget(average);
    layout->addWidget(computer);
    // The stretch takes the spare height, which keeps both groups together at the top.
    layout->addStretch(1);
    return content;
}
