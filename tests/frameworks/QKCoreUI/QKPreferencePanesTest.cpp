/*
 * Walks a preferences window through opening, switching and closing, and checks the order of the
 * calls it makes. The panes and the window's hooks write into one shared journal, so its entries
 * show how loading and saving interleave with the selection. The journal is emptied before each
 * step that is checked, except that closing relies on it having stayed empty.
 */
#include "FimboTest.h"
#include "QKCoreUI/QKImage.h"
#include "QKCoreUI/QKPreferencePanesWindowController.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

namespace {

// Shared by all panes and the window; a test has to clear it before it compares.
QStringList journal;

class Pane : public QKPreferencePaneViewController
{
public:
    explicit Pane(const QString &name)
        : QKPreferencePaneViewController(name)
        , m_name(name)
    { }

    QString paneName() const override { return m_name; }
    // Looks for the pane's name with "Preferences" added, for example "PrintingPreferences".
    // Asking exists() first matters because named() logs an image it cannot find; a pane without
    // one simply has a null icon.
    QIcon paneIcon() const override
    {
        const QString image = m_name + QStringLiteral("Preferences");
        return QKImage::exists(image) ? QKImage::named(image) : QIcon();
    }
    void loadPreferences() override { journal << QStringLiteral("load ") + m_name; }
    void savePreferences() override { journal << QStringLiteral("save ") + m_name; }

protected:
    QWidget *loadView() override { return new QLabel(m_name); }

private:
    QString m_name;
};

// Records the selection hooks, which are called around the loading: "will" comes before a pane's
// "load" and "did" after it.
class PanesWindow : public QKPreferencePanesWindowController
{
protected:
    void willSelectPane(QKPreferencePaneViewController *pane) override
    {
        journal << QStringLiteral("will ") + pane->paneName();
    }
    void didSelectPane(QKPreferencePaneViewController *pane) override
    {
        journal << QStringLiteral("did ") + pane->paneName();
    }
};

} // namespace

TEST(QKPreferencePanesWindowController, ShowsOnePaneAtATimeAndLoadsAndSavesAroundSwitches)
{
    journal.clear();
    auto *general = new Pane(QStringLiteral("General"));
    auto *printing = new Pane(QStringLiteral("Printing"));
    auto *subtypes = new Pane(QStringLiteral("Subtypes"));
    // The panes come in two groups, but allPanes() runs through them as one list in the order
    // given. Nothing was selected yet; showing the window picks the first pane.
    PanesWindow *controller = QKPreferencePanesWindowController::controller<PanesWindow>(
        {QKPreferencePanesSection({general, printing}), QKPreferencePanesSection({subtypes})});
    ASSERT_EQ(controller->sections().size(), 2);
    EXPECT_EQ(controller->allPanes(), (QList<QKPreferencePaneViewController *> {general, printing, subtypes}));

    controller->showWindow();
    EXPECT_EQ(controller->selectedPane(), general);
    EXPECT_EQ(journal, (QStringList {"will General", "load General", "did General"}));
    EXPECT_EQ(controller->window()->windowTitle(), "General");

    journal.clear();
    QTest::mouseClick(controller->buttonForPane(subtypes), Qt::LeftButton);
    EXPECT_EQ(controller->selectedPane(), subtypes);
    // The pane being left is saved before the new one is announced or loaded, so a new pane that
    // reads the same settings gets the saved values.
    EXPECT_EQ(journal, (QStringList {"save General", "will Subtypes", "load Subtypes", "did Subtypes"}));
    auto *stack = controller->window()->findChild<QStackedWidget *>();
    ASSERT_NE(stack, nullptr);
    // The stack holds the pane's own view and not a wrapper around it.
    EXPECT_EQ(stack->currentWidget(), subtypes->view());
    EXPECT_TRUE(controller->buttonForPane(subtypes)->isChecked());
    EXPECT_FALSE(controller->buttonForPane(general)->isChecked());

    controller->window()->grab().save(FimboTest::screenshotDirectory() + QStringLiteral("/QKPreferencePanes.png"));

    journal.clear();
    controller->selectPane(subtypes);
    EXPECT_TRUE(journal.isEmpty()) << "selecting the pane shown changes nothing";

    controller->window()->close();
    // Closing saves the pane that is shown, once. General was already saved when it was left and
    // does not appear again.
    EXPECT_EQ(journal, QStringList {"save Subtypes"});

    // Closing did not delete the controller, so the test does, and this pointer shows whether the
    // pane goes with it.
    QPointer<Pane> alive(general);
    delete controller;
    EXPECT_TRUE(alive.isNull()) << "the window controller owns its panes";
}
