/*
 * Localizes a small window and a menu twice with a translator installed, then checks the titles,
 * labels, tool tip, placeholder and combo box items. The calls get only the window and the menu,
 * so nested widgets and the submenu have to be found from there. All texts are compared after the
 * translator is removed, as the widgets keep the strings they were given.
 */
#include "QKCoreUI/QKInterfaceLocalization.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTranslator>
#include <QVBoxLayout>

namespace {

// A translation where "Save" leads to "Store" and "Store" to "Keep", so that a second
// pass over the same texts would show.
class ChainTranslator : public QTranslator
{
public:
    // Answers only for the context "Localizable". Another context, or a text that is not in the
    // table, gives a null string, which Qt takes as no translation; that is why "Untranslated"
    // stays as it is.
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        static const QHash<QString, QString> table {
            {"Save", "Store"},
            {"Store", "Keep"},
            {"Print...", "Tisk..."},
            {"Cancel", "Zrušit"},
            {"File", "Soubor"},
            {"Preferences", "Předvolby"},
            {"Account name", "Název účtu"},
            {"Monthly", "Měsíčně"},
        };
        if (qstrcmp(context, "Localizable") != 0)
            return {};
        return table.value(QString::fromUtf8(source));
    }
    // A QTranslator without a loaded file reports itself empty; this one answers from its table
    // and has to say otherwise.
    bool isEmpty() const override { return false; }
};

} // namespace

TEST(QKInterfaceLocalization, ReplacesEveryTextOnceWithItsLocalization)
{
    ChainTranslator translator;
    QCoreApplication::installTranslator(&translator);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Preferences"));
    auto *layout = new QVBoxLayout(&window);
    auto *label = new QLabel(QStringLiteral("Save"), &window);
    auto *button = new QPushButton(QStringLiteral("&Save"), &window);
    button->setToolTip(QStringLiteral("Cancel"));
    auto *box = new QGroupBox(QStringLiteral("Print..."), &window);
    // The field and the combo box are children of the group box, so localize() has to go down more
    // than one level to reach them.
    auto *field = new QLineEdit(box);
    field->setPlaceholderText(QStringLiteral("Account name"));
    auto *combo = new QComboBox(box);
    combo->addItems({QStringLiteral("Monthly"), QStringLiteral("Untranslated")});
    layout->addWidget(label);
    layout->addWidget(button);
    layout->addWidget(box);

    QMenu menu(QStringLiteral("File"));
    QAction *print = menu.addAction(QStringLiteral("Print..."));
    QMenu *sub = menu.addMenu(QStringLiteral("Save"));

    // After the first pass the label reads "Store", which is itself a key of the table. The second
    // pass must leave it alone; looking it up again would turn it into "Keep".
    for (int pass = 0; pass < 2; ++pass) {
        QKInterfaceLocalization::localize(&window);
        QKInterfaceLocalization::localize(&menu);
    }
    QCoreApplication::removeTranslator(&translator);

    EXPECT_EQ(window.windowTitle(), "Předvolby");
    EXPECT_EQ(label->text(), "Store");
    EXPECT_EQ(button->text(), "&Store") << "the mnemonic stays out of the lookup";
    EXPECT_EQ(button->toolTip(), "Zrušit");
    EXPECT_EQ(box->title(), "Tisk...");
    EXPECT_EQ(field->placeholderText(), "Název účtu");
    EXPECT_EQ(combo->itemText(0), "Měsíčně");
    EXPECT_EQ(combo->itemText(1), "Untranslated");
    EXPECT_EQ(menu.title(), "Soubor");
    EXPECT_EQ(print->text(), "Tisk...");
    EXPECT_EQ(sub->title(), "Store");
}
