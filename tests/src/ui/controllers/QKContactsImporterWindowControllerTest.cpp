/*
 * Checks the import of contacts from a vCard file into an account's address book. The fixture
 * writes the cards to a temporary folder and stores the path in the preferences, from which the
 * controller takes the file once open() shows its window. The tests then narrow the rows by group
 * or search, tick some and import, and compare the rows, the delegate's counters and the address
 * book. Nothing is listed before open() has seen the load finish.
 */
#include "ControlsTestAccount.h"

#include "FimboCore/model/account/QKAddressBook.h"
#include "FimboCore/model/contacts/QKContact.h"
#include "QKCore/QKLocalizationCenter.h"
#include "QKCore/QKPreferences.h"
#include "ui/controllers/QKContactImportCandidate.h"
#include "ui/controllers/QKContactsImporterWindowController.h"

#include "FimboTest.h"
#include "KeyTyping.h"
#include "ModalDriver.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Three people and a company of a desktop address book, in a group and a category.
const QByteArray contactsFile = "BEGIN:VCARD\nVERSION:4.0\nUID:urn:uuid:a\nN:Nováková;Eva;;;\nFN:Eva Nováková\n"
                                "EMAIL:eva@doma.cz\nEMAIL;PREF=1:eva@prace.cz\nTEL:+420 111\nNOTE:Stálá zákaznice\n"
                                "ADR:;;Dlouhá 5;Praha;;110 00;CZ\nADR:;;Druhá 1;Brno;;602 00;CZ\n"
                                "CATEGORIES:Stálí\nEND:VCARD\n"
                                "BEGIN:VCARD\nVERSION:4.0\nUID:urn:uuid:b\nN:;adam;;;\nEND:VCARD\n"
                                "BEGIN:VCARD\nVERSION:4.0\nUID:urn:uuid:c\nN:;;;;\nORG:Zámečnictví Čáp\n"
                                "ADR:;;Krátká 2;;;;\nCATEGORIES:Stálí\nEND:VCARD\n"
                                "BEGIN:VCARD\nVERSION:4.0\nUID:urn:uuid:d\nNICKNAME:Bob\nEND:VCARD\n"
                                "BEGIN:VCARD\nVERSION:4.0\nUID:urn:uuid:e\nFN:\nEND:VCARD\n"
                                "BEGIN:VCARD\nVERSION:4.0\nKIND:group\nFN:Dodavatelé\nMEMBER:urn:uuid:c\n"
                                "MEMBER:urn:uuid:b\nEND:VCARD\n";

// Counts the two endings separately, so a test can tell an import from a cancel and would notice a
// repeated call.
class Delegate : public QKContactsImporterWindowControllerDelegate
{
public:
    void contactsImporterWindowControllerDidCancel(QKContactsImporterWindowController *) override { ++cancelled; }
    void contactsImporterWindowControllerDidImportContacts(QKContactsImporterWindowController *) override
    {
        ++imported;
    }
    int cancelled = 0;
    int imported = 0;
};

class ContactsImporter : public ::testing::Test
{
protected:
    // The file and the preference are in place before the controller is created. The check is
    // EXPECT_TRUE because the ASSERT macros return, with a value expression a constructor does not
    // allow.
    ContactsImporter()
    {
        path = folder.filePath(QStringLiteral("kontakty.vcf"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contactsFile);
        file.close();
        QKPreferences::shared().setValue(path, QKContactsImporterWindowController::sourcePathPreferenceKey());
        controller.reset(QKContactsImporterWindowController::contactsImporterWindowController(fixture.account()));
        controller->setDelegate(&delegate);
    }
    // The preferences are shared by the whole process, while the stored path points into a folder
    // that goes away with this fixture.
    ~ContactsImporter() override
    {
        QKPreferences::shared().removeValue(QKContactsImporterWindowController::sourcePathPreferenceKey());
    }

    // Opens the sheet's window, which reads the remembered file.
    void open()
    {
        // The spy listens before the window is shown, so a signal emitted during showWindow()
        // itself is counted too.
        QSignalSpy loaded(controller.get(), &QKContactsImporterWindowController::addressBookLoaded);
        controller->showWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return loaded.size() == 1; }, FimboTest::patience));
    }

    // Gives the rows in displayed order, with " ✓" after the name of a ticked one, so one
    // comparison covers order, filter and ticks.
    QStringList rows() const
    {
        QStringList names;
        for (auto *row : controller->arrayController()->arrangedObjectsOf<QKContactImportCandidate>())
            names << row->name() + (row->isEnabled() ? QStringLiteral(" ✓") : QString());
        return names;
    }

    // setCurrentIndex() does not emit activated(), the signal of a user's choice, so changeGroup()
    // is called by hand. An unknown title gives index -1, which leaves the pop-up without a
    // selection.
    void chooseGroup(const QString &title)
    {
        QComboBox *groups = controller->groupsPopUpButton();
        groups->setCurrentIndex(groups->findText(title));
        controller->changeGroup();
    }

    QTemporaryDir folder;
    QString path;
    ControlsTestAccount fixture;
    Delegate delegate;
    // Destroyed first, being declared last, while the delegate and the account it was given still
    // exist.
    std::unique_ptr<QKContactsImporterWindowController> controller;
};

} // namespace

// The names come from different fields: Eva's from FN, adam's from the given name, the company's
// from ORG and Bob's from NICKNAME. The sixth card is a group and makes no row. The first
// characters are U+0028, U+0042, U+0045, U+005A and U+0061, hence the order.
TEST_F(ContactsImporter, ListsEveryoneByDisplayNameInCodePointOrder)
{
    open();
    // Upper case before lower case, whatever the letters; a card with nothing to call it by is
    // "(no name)".
    EXPECT_EQ(rows(),
        (QStringList {QStringLiteral("(no name)"), QStringLiteral("Bob"), QStringLiteral("Eva Nováková"),
            QStringLiteral("Zámečnictví Čáp"), QStringLiteral("adam")}));
    QStringList groups;
    for (int i = 0; i < controller->groupsPopUpButton()->count(); ++i)
        groups << controller->groupsPopUpButton()->itemText(i);
    // "Dodavatelé" is the group card's name and "Stálí" a category found on two cards; both kinds
    // share one list, after "All" and an entry without text.
    EXPECT_EQ(groups,
        (QStringList {QStringLiteral("All"), QString(), QStringLiteral("Dodavatelé"), QStringLiteral("Stálí")}));
    FimboTest::saveScreenshot(controller->window(), QStringLiteral("contacts-import-sheet.png"));
}

TEST_F(ContactsImporter, AGroupShowsItsMembersAndAllShowsEveryoneUnticked)
{
    open();
    // The group card names its members by UID, c and b, which are the company and adam.
    chooseGroup(QStringLiteral("Dodavatelé"));
    EXPECT_EQ(rows(), (QStringList {QStringLiteral("Zámečnictví Čáp"), QStringLiteral("adam")}));
    controller->selectAll();
    EXPECT_EQ(rows(), (QStringList {QStringLiteral("Zámečnictví Čáp ✓"), QStringLiteral("adam ✓")}));
    chooseGroup(QStringLiteral("All"));
    EXPECT_EQ(rows().size(), 5);
    // Joining the rows lets one search cover all five: the two ticks made under the group are
    // gone.
    EXPECT_FALSE(rows().join(QString()).contains(QStringLiteral("✓")));
}

TEST_F(ContactsImporter, SelectAllTicksOnlyTheRowsTheSearchShows)
{
    open();
    // The accent counts: "adam" has only a plain "a" and drops out, while both remaining names
    // contain "á".
    FimboTest::typeText(controller->searchField(), QStringLiteral("á"));
    EXPECT_EQ(rows(), (QStringList {QStringLiteral("Eva Nováková"), QStringLiteral("Zámečnictví Čáp")}));
    QTest::mouseClick(
        controller->window()->findChild<QPushButton *>(QStringLiteral("selectAllButton")), Qt::LeftButton);
    // Clearing the search brings the hidden rows back, which shows that the button left them
    // unticked.
    controller->searchField()->clear();
    EXPECT_EQ(rows(),
        (QStringList {QStringLiteral("(no name)"), QStringLiteral("Bob"), QStringLiteral("Eva Nováková ✓"),
            QStringLiteral("Zámečnictví Čáp ✓"), QStringLiteral("adam")}));

    QTest::mouseClick(controller->window()->findChild<QPushButton *>(QStringLiteral("importButton")), Qt::LeftButton);
    EXPECT_EQ(delegate.imported, 1);
    const QList<QKContact *> contacts = fixture.account()->addressBook()->contacts();
    ASSERT_EQ(contacts.size(), 2);
    const QKContact *eva = contacts.at(0);
    EXPECT_EQ(eva->name(), QStringLiteral("Eva Nováková"));
    EXPECT_EQ(eva->email(), QStringLiteral("eva@doma.cz")) << "the first address, whichever is preferred";
    EXPECT_EQ(eva->phone(), QStringLiteral("+420 111"));
    EXPECT_EQ(eva->notes(), QStringLiteral("Stálá zákaznice"));
    // Only the first of the two ADR lines is used, so Brno does not appear. The postal code goes
    // before the city, and the country is left out.
    EXPECT_EQ(eva->address(), QStringLiteral("Dlouhá 5\n110 00 Praha"));
    const QKContact *cap = contacts.at(1);
    EXPECT_EQ(cap->name(), QStringLiteral("Zámečnictví Čáp"));
    // Postal code and city are both empty here, so the second line is just the space that
    // separates them.
    EXPECT_EQ(cap->address(), QStringLiteral("Krátká 2\n "));
    EXPECT_TRUE(cap->email().isEmpty());
}

TEST_F(ContactsImporter, ImportingNothingStillEndsAndCancelTellsTheOwner)
{
    open();
    // No row is ticked, yet the delegate is still told of the import, so an owner waiting for the
    // end gets it.
    controller->import();
    EXPECT_EQ(delegate.imported, 1);
    EXPECT_TRUE(fixture.account()->addressBook()->contacts().isEmpty());
    controller->cancel();
    EXPECT_EQ(delegate.cancelled, 1);
}

TEST_F(ContactsImporter, ADamagedFileIsShownAndListsNobody)
{
    QFile file(path);
    // WriteOnly truncates, so the good cards are gone and one card without its END line remains.
    // Replacing the file here is early enough because it is read in open(), not when the
    // controller is created.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("BEGIN:VCARD\nVERSION:3.0\nFN:Useknutý\n");
    file.close();
    ModalDriver alerts;
    // The driver already exists, as the alert comes up while loading. open() waits for
    // addressBookLoaded, so the signal has to follow a failed read as well.
    open();
    ASSERT_EQ(alerts.messages.size(), 1);
    EXPECT_TRUE(alerts.messages.first().contains(QStringLiteral("kontakty.vcf")));
    EXPECT_TRUE(rows().isEmpty());
}

TEST_F(ContactsImporter, InTheCzechInterfaceTheSheetIsCzech)
{
    QKPreferences::shared().setValue(QStringLiteral("cs"), QKLocalizationCenter::preferenceKey());
    if (!QKLocalizationCenter::shared().localizationIdentifier().startsWith(QStringLiteral("cs")))
        GTEST_SKIP() << "the interface language of this run was chosen before";
    // Done before open(), so that texts looked up while the window is built and the cards are read
    // come out in Czech.
    ASSERT_TRUE(QKLocalizationCenter::shared().installTranslator());
    open();
    EXPECT_EQ(controller->groupsPopUpButton()->itemText(0), QStringLiteral("Vše"));
    EXPECT_EQ(controller->window()->findChild<QPushButton *>(QStringLiteral("selectNoneButton"))->text(),
        QStringLiteral("Zrušit výběr"));
    // The placeholder is translated too, and still sorts first because "(" precedes the letters.
    EXPECT_EQ(rows().first(), QStringLiteral("(bez jména)"));
    FimboTest::saveScreenshot(controller->window(), QStringLiteral("contacts-import-sheet-cs.png"));
    QKPreferences::shared().removeValue(QKLocalizationCenter::preferenceKey());
}
