/*
 * Builds the pane of defaults for new invoices: a variable symbol format, two day counts and a
 * shipping type. The format field is bound through a transformer that the constructor registers by
 * name and that accepts just what isValidVariableSymbolFormat() accepts. The shipping pop-up keeps
 * a list of its own, so accountDidChange() reloads it for an account and empties it when there is
 * none.
 */
#include "ui/controllers/preferences/QKAutomatizationPreferencePaneViewController.h"

#include "ui/controls/popup_buttons/QKShippingTypePopUpButton.h"

#include "FimboCore/money/QKVariableSymbol.h"
#include "QKCore/Localized.h"
#include "QKCoreUI/QKImage.h"
#include "QKCoreUI/bindings/QKValueTransformer.h"

#include <QAction>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

const QString formatValidatorName = QStringLiteral("QKVariableSymbolFormatValidator");

void registerFormatTransformer()
{
    // The lambda runs for the first pane only; the static keeps later panes from registering the
    // name again.
    static const bool registered = [] {
        QKValueTransformer::registerTransformer(formatValidatorName,
            std::make_shared<QKValueTransformer>([](const QVariant &value) { return value; },
                [](const QVariant &value, QKError *error) -> QVariant {
                    // The trimmed text is also what is returned for storing, so spaces around a
                    // format are dropped. Input of spaces alone becomes the empty format, which is
                    // valid.
                    const QString format = value.toString().trimmed();
                    if (!QKAutomatizationPreferencePaneViewController::isValidVariableSymbolFormat(format)) {
                        if (error)
                            *error = QKError(QKValueTransformer::errorDomain(), 0,
                                Localized("Use YYYY or YY for the year, MM for the month, N for each digit of "
                                          "the document number and digits, at most 10 in all."));
                        return {};
                    }
                    return format;
                }));
        return true;
    }();
    Q_UNUSED(registered)
}

QSpinBox *daysBox(QWidget *parent, const QString &name)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(name);
    // A due date more than a year ahead is no automatic default.
    box->setRange(0, 365);
    // The space is joined on outside the translation, so the translated word needs none of its
    // own.
    box->setSuffix(QStringLiteral(" ") + Localized("days"));
    return box;
}

} // namespace

QKAutomatizationPreferencePaneViewController::QKAutomatizationPreferencePaneViewController(QObject *parent)
    : QKAccountBoundPreferencePaneViewController(QStringLiteral("QKAutomatizationPreferencePaneViewController"), parent)
{
    registerFormatTransformer();
}

QString QKAutomatizationPreferencePaneViewController::paneName() const
{
    return Localized("Automatization");
}

QIcon QKAutomatizationPreferencePaneViewController::paneIcon() const
{
    return QKImage::named(QStringLiteral("AutomatizationPreferences"));
}

// Walks the format in runs of equal characters and adds up the length of the symbol it would
// produce. "YYYYNNNN" has two runs of 4, length 8, and passes. "YYYNN" fails at once, since three
// Y are neither form of the year. Case matters: "yyNN" is refused.
bool QKAutomatizationPreferencePaneViewController::isValidVariableSymbolFormat(const QString &format)
{
    // An empty format is allowed; the field then shows the default format as its placeholder.
    if (format.isEmpty())
        return true;
    int length = 0;
    bool hasNumber = false;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        qsizetype run = 1;
        // The bounds are tested first, so at() is not called past the end. A run is at least 1
        // long, so the outer loop moves on each time.
        while (i + run < format.size() && format.at(i + run) == c)
            ++run;
        // isDigit() is also true for the digits of other scripts; the limit of 128 leaves 0 to 9.
        if (c.isDigit() && c.unicode() < 128) {
            length += int(run);
        } else if (c == QLatin1Char('Y')) {
            // Each run is judged alone, so a year may occur twice: "YYNNYY" passes with length 6.
            if (run != 2 && run != 4)
                return false;
            length += int(run);
        } else if (c == QLatin1Char('M')) {
            if (run != 2)
                return false;
            length += 2;
        } else if (c == QLatin1Char('N')) {
            hasNumber = true;
            length += int(run);
        } else {
            return false;
        }
        i += run;
    }
    // "YYYYMM" fails for want of an N, as it would give all documents of a month the same symbol.
    // With the limit of 10 that the error message names, "YYYYMMNNNN" just fits and one more N is
    // refused.
    return hasNumber && length <= QKVariableSymbol::MaximumLength;
}

QWidget *QKAutomatizationPreferencePaneViewController::createContentView(QWidget *parent)
{
    auto *content = new QWidget(parent);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *documents = new QGroupBox(Localized("New Invoices"), content);
    auto *form = new QFormLayout(documents);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    auto *format = new QLineEdit(documents);
    format->setObjectName(QStringLiteral("variableSymbolFormatField"));
    format->setMinimumWidth(format->fontMetrics().horizontalAdvance(QStringLiteral("YYYYNNNNNNNN")));
    format->setPlaceholderText(QKVariableSymbol::defaultFormat());
    QKBindingOptions validated;
    validated.valueTransformerName = formatValidatorName;
    bind(format, QKBinding::Binding::Value, QStringLiteral("preferences.variableSymbolFormat"), validated);
    form->addRow(Localized("Variable symbol format:"), format);
    auto *hint = new QLabel(Localized("YYYY or YY: year, MM: month, N: a digit of the document number"), documents);
    hint->setObjectName(QStringLiteral("variableSymbolFormatHint"));
    hint->setWordWrap(true);
    QFont small = hint->font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    hint->setFont(small);
    form->addRow(QString(), hint);

    auto *payDue = daysBox(documents, QStringLiteral("automaticPayDueDaysBox"));
    bind(payDue, QKBinding::Binding::Value, QStringLiteral("preferences.automaticPayDueDays"));
    form->addRow(Localized("Due date after:"), payDue);
    auto *taxDue = daysBox(documents, QStringLiteral("automaticTaxDueDaysBox"));
    bind(taxDue, QKBinding::Binding::Value, QStringLiteral("preferences.automaticTaxDueDays"));
    form->addRow(Localized("Date of taxable supply after:"), taxDue);

    m_shippingPopUp = new QKShippingTypePopUpButton(documents);
    m_shippingPopUp->setObjectName(QStringLiteral("defaultShippingPopUp"));
    m_shippingPopUp->setOwner(this);
    // The pop-up is made in code and not loaded from a nib, so this call is made by hand.
    m_shippingPopUp->awakeFromNib();
    // The binding goes to the pane itself and not through bind(), so the key path takes no
    // "selection." prefix.
    m_shippingPopUp->bindSelection(this, QStringLiteral("preferences.defaultShipping"));
    form->addRow(Localized("Shipping:"), m_shippingPopUp);
    layout->addWidget(documents);
    layout->addStretch(1);
    return content;
}

void QKAutomatizationPreferencePaneViewController::accountDidChange()
{
    // The account may be set before createContentView() has made the pop-up.
    if (!m_shippingPopUp)
        return;
    if (account()) {
        // The shipping types belong to the account, so the list is rebuilt for the new one.
        m_shippingPopUp->_reloadItems();
        return;
    }
    // Without an account the pop-up shows nothing, not the last account's shipping types.
    const QList<QAction *> items = m_shippingPopUp->itemArray();
    // The items were copied out beforehand, and the pop-up lets go of them before they are
    // deleted.
    m_shippingPopUp->setItems({});
    for (QAction *item : items) {
        // Only items that the pop-up owns as their parent are deleted; others are merely taken off
        // the list.
        if (item->parent() == m_shippingPopUp)
            item->deleteLater();
    }
}
