/*
 * Checks how table columns, a hiding view and a text field follow an account's VAT settings. Each
 * test connects its controls to a list module or a table, calls awakeFromNib, and then changes the
 * account's preferences directly. The controls have to follow at once, without being told again.
 * Others are left without a module or delegate on purpose, and they must keep the state their form
 * gave them. Where that counts as a wiring error, a recorder collects the messages.
 */
#include "SentInvoicesListModule.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/preferences/QKPreferences.h"
#include "QKCore/QKDecimal.h"
#include "QKCore/QKSoftAssert.h"
#include "QKCoreUI/bindings/QKArrayController.h"
#include "QKCoreUI/bindings/QKArrayControllerModel.h"
#include "ui/tableview/QKModuleOutlineView.h"
#include "ui/tableview/QKModuleTableView.h"
#include "ui/tableview/columns/QKVATDependingColumn.h"
#include "ui/tableview/columns/QKVATExclusiveColumn.h"
#include "ui/tableview/columns/QKVATInclusiveColumn.h"
#include "ui/views/QKVATHidingView.h"
#include "ui/views/QKVATInclusiveTextField.h"

#include <QApplication>
#include <QLabel>
#include <QStandardItemModel>
#include <QStringList>
#include <QTableView>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Records the wiring errors reported while it lives, in place of failing the test.
class RecordedSoftAsserts
{
public:
    // The handler is shared by the whole process and holds a pointer to this object, which is why
    // copying is forbidden. The destructor sets an empty handler and not the one before, so two
    // recorders must not overlap.
    RecordedSoftAsserts()
    {
        QKSetSoftAssertHandler([this](const QString &message) { messages.append(message); });
    }
    ~RecordedSoftAsserts() { QKSetSoftAssertHandler({}); }
    RecordedSoftAsserts(const RecordedSoftAsserts &) = delete;
    RecordedSoftAsserts &operator=(const RecordedSoftAsserts &) = delete;

    QStringList messages;
};

} // namespace

TEST(QKVATColumns, FollowBothPaysVATAndTheVATPercentage)
{
    ModuleTestAccount fixture;
    FimboCore::QKPreferences *preferences = fixture.account()->preferences();
    preferences->setPaysVAT(true);
    SentInvoicesListModule module(fixture.account());
    QKModuleTableView table;
    table.setModule(&module);
    QStandardItemModel model(0, 3);
    table.setModel(&model);
    auto *depending = new QKVATDependingColumn(&table, 0);
    auto *exclusive = new QKVATExclusiveColumn(&table, 1);
    auto *inclusive = new QKVATInclusiveColumn(&table, 2);
    // The casts give the three columns one common type, which the braced list needs in order to be
    // looped over.
    for (QKVATPreferencesObservingColumn *column : {static_cast<QKVATPreferencesObservingColumn *>(depending),
             static_cast<QKVATPreferencesObservingColumn *>(exclusive),
             static_cast<QKVATPreferencesObservingColumn *>(inclusive)})
        column->awakeFromNib();
    auto header = [&](int column) { return model.headerData(column, Qt::Horizontal).toString(); };

    EXPECT_FALSE(table.isColumnHidden(0));
    EXPECT_EQ(header(1), QStringLiteral("VAT Excl"));
    EXPECT_EQ(header(2), QStringLiteral("VAT Incl"));

    // Without VAT the two amounts are the same thing, so both headers read "Total" and the column
    // that depends on VAT is hidden.
    preferences->setPaysVAT(false);
    EXPECT_TRUE(table.isColumnHidden(0));
    EXPECT_EQ(header(1), QStringLiteral("Total"));
    EXPECT_EQ(header(2), QStringLiteral("Total"));

    // A change of the percentage re-applies the columns as well.
    table.setColumnHidden(0, false);
    preferences->setVatPercentage(QKDecimal(15));
    EXPECT_TRUE(table.isColumnHidden(0));

    preferences->setPaysVAT(true);
    EXPECT_FALSE(table.isColumnHidden(0));
    EXPECT_EQ(header(1), QStringLiteral("VAT Excl"));

    // A table without a module leaves its columns as they are.
    QKModuleTableView orphan;
    QStandardItemModel orphanModel(0, 1);
    orphan.setModel(&orphanModel);
    // Hidden beforehand, while the account pays VAT: had the setting been applied, the column
    // would be shown. That it stays hidden proves it was left alone.
    orphan.setColumnHidden(0, true);
    QKVATDependingColumn loose(&orphan, 0);
    loose.awakeFromNib();
    EXPECT_TRUE(orphan.isColumnHidden(0));
}

TEST(QKVATColumns, AColumnOfATableThatIsNoModuleTableIsReportedAndLeftAsItIs)
{
    ModuleTestAccount fixture;
    // A non-payer's setting would hide the first column and rename the second, so the unchanged
    // table below shows that neither column was applied.
    fixture.account()->preferences()->setPaysVAT(false);
    QTableView plain;
    QStandardItemModel model(0, 2);
    model.setHeaderData(1, Qt::Horizontal, QStringLiteral("Amount"));
    plain.setModel(&model);
    QKVATDependingColumn depending(&plain, 0);
    QKVATExclusiveColumn exclusive(&plain, 1);

    // Made before the calls it has to record and alive until the test ends. One message is
    // expected from each of the two columns.
    RecordedSoftAsserts recorded;
    depending.awakeFromNib();
    exclusive.awakeFromNib();

    EXPECT_EQ(recorded.messages.size(), 2);
    EXPECT_FALSE(plain.isColumnHidden(0));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Amount"));
}

TEST(QKVATColumns, RenameTheHeadersOfAnArrayControllerOutline)
{
    ModuleTestAccount fixture;
    FimboCore::QKPreferences *preferences = fixture.account()->preferences();
    preferences->setPaysVAT(true);
    SentInvoicesListModule module(fixture.account());
    QKModuleOutlineView outline;
    outline.setModule(&module);
    QKArrayController lines;
    QKArrayControllerModel model(&lines);
    model.addColumn(QStringLiteral("text"), QStringLiteral("Text"));
    model.addColumn(QStringLiteral("price"), QStringLiteral("Price"));
    model.addColumn(QStringLiteral("vat"), QStringLiteral("VAT"));
    outline.setModel(&model);
    QKVATExclusiveColumn exclusive(&outline, 1);
    QKVATDependingColumn depending(&outline, 2);
    exclusive.awakeFromNib();
    depending.awakeFromNib();
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("VAT Excl"));
    EXPECT_FALSE(outline.isColumnHidden(2));

    preferences->setPaysVAT(false);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Total"));
    // The new title is kept in the model's own column list too, not just in the header data it
    // hands out.
    EXPECT_EQ(model.columns().at(1).title, QStringLiteral("Total"));
    EXPECT_TRUE(outline.isColumnHidden(2));
}

TEST(QKVATHidingView, CollapsesForANonPayerWhateverVisibilityIsAsked)
{
    ModuleTestAccount fixture;
    FimboCore::QKPreferences *preferences = fixture.account()->preferences();
    preferences->setPaysVAT(true);
    SentInvoicesListModule module(fixture.account());
    QWidget form;
    auto *layout = new QVBoxLayout(&form);
    auto *view = new QKVATHidingView(&form);
    // A fixed height sets the maximum height to 40. The view has to remember it while collapsed to
    // 0 and give it back afterwards.
    view->setFixedHeight(40);
    new QLabel(QStringLiteral("DPH"), view);
    layout->addWidget(view);
    // The delegate leads the view to the account's settings, so it is set before awakeFromNib
    // reads them.
    view->setDelegate(&module);
    view->awakeFromNib();
    // A widget counts as visible only when its window is shown, so the form comes up before
    // visibility is checked.
    form.show();
    EXPECT_EQ(view->maximumHeight(), 40);
    EXPECT_TRUE(view->isVisible());

    // The request has no effect while the account pays VAT: the setting decides and not the
    // caller. The same holds the other way round for a non-payer below.
    view->setVisible(false);
    EXPECT_TRUE(view->isVisible()) << "a payer's view stays shown";

    // Followed at once on either setting.
    preferences->setPaysVAT(false);
    EXPECT_FALSE(view->isVisible());
    EXPECT_EQ(view->maximumHeight(), 0);
    view->setVisible(true);
    EXPECT_FALSE(view->isVisible()) << "a non-payer's view stays hidden";

    preferences->setPaysVAT(true);
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(view->maximumHeight(), 40);
}

TEST(QKVATHidingView, APayerGetsTheLaidOutHeightBackWhenNoHeightWasGiven)
{
    ModuleTestAccount fixture;
    FimboCore::QKPreferences *preferences = fixture.account()->preferences();
    preferences->setPaysVAT(false);
    SentInvoicesListModule module(fixture.account());
    QWidget form;
    auto *layout = new QVBoxLayout(&form);
    // Shown before the view is added, so the view has to hide itself in a running form and not
    // just start out hidden.
    form.show();
    // Added to a shown form before its delegate is there: the layout shows it like any widget.
    auto *view = new QKVATHidingView(&form);
    auto *rows = new QVBoxLayout(view);
    for (const char *text : {"Základ", "DPH 21 %", "DPH 12 %", "Celkem"})
        rows->addWidget(new QLabel(QString::fromUtf8(text), view));
    layout->addWidget(view);
    view->setDelegate(&module);
    view->awakeFromNib();
    EXPECT_FALSE(view->isVisible());
    EXPECT_EQ(view->maximumHeight(), 0);

    preferences->setPaysVAT(true);
    // The layout hands out the new height while events are processed; measured earlier, the view
    // could still have its collapsed size.
    QApplication::processEvents();
    EXPECT_TRUE(view->isVisible());
    // Qt's value for no limit. As no height was fixed, the view must not be held to one, and the
    // layout gives it at least the room its four rows ask for.
    EXPECT_EQ(view->maximumHeight(), QWIDGETSIZE_MAX);
    EXPECT_GE(view->height(), view->sizeHint().height());
}

TEST(QKVATHidingView, WithoutItsDelegateIsReportedAndKeepsItsFormUsable)
{
    QWidget form;
    auto *layout = new QVBoxLayout(&form);
    auto *view = new QKVATHidingView(&form);
    view->setFixedHeight(40);
    layout->addWidget(view);
    form.show();

    RecordedSoftAsserts recorded;
    // With no delegate there is no setting to follow. The missing connection is reported once, and
    // from then on the view obeys setVisible like a plain widget, unlike a connected one.
    view->awakeFromNib();
    EXPECT_EQ(recorded.messages.size(), 1);
    EXPECT_TRUE(view->isVisible()) << "left as its form laid it out";
    EXPECT_EQ(view->maximumHeight(), 40);
    view->setVisible(false);
    EXPECT_FALSE(view->isVisible()) << "then shown and hidden as asked";
    view->setVisible(true);
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(view->maximumHeight(), 40);
}

TEST(QKVATInclusiveTextField, ReadsVATInclOrTotalAndFollowsTheSettings)
{
    ModuleTestAccount fixture;
    FimboCore::QKPreferences *preferences = fixture.account()->preferences();
    preferences->setPaysVAT(true);
    SentInvoicesListModule module(fixture.account());

    // Without a delegate the field keeps its own text. No recorder is set up here, so this case
    // must not be reported as an error.
    QKVATInclusiveTextField unconnected;
    unconnected.setText(QStringLiteral("as given"));
    unconnected.awakeFromNib();
    EXPECT_EQ(unconnected.text(), QStringLiteral("as given"));

    QKVATInclusiveTextField field;
    field.setVATDelegate(&module);
    field.awakeFromNib();
    EXPECT_EQ(field.text(), QStringLiteral("VAT Incl"));
    // The label goes to "Total" and back with the setting; awakeFromNib is not called again in
    // between.
    preferences->setPaysVAT(false);
    EXPECT_EQ(field.text(), QStringLiteral("Total"));
    preferences->setPaysVAT(true);
    EXPECT_EQ(field.text(), QStringLiteral("VAT Incl"));
}
