#include "../../controls/support/ControlsTestAccount.h"

#include "FimboCore/model/account/QKAddressBook.h"
#include "FimboCore/model/contacts/QKContact.h"
#include "ui/controllers/QKContactsImporterWindowController.h"
#include "ui/controls/buttons/selectors/abstract/QKSelectorButtonItem.h"
#include "ui/modules/contacts/QKAddressBookModule.h"

#include "FimboTest.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

class AddressBookModule : public ::testing::Test
{
protected:
    AddressBookModule()
        : module(std::make_unique<QKAddressBookModule>(fixture.account(), nullptr))
    {
        module->view()->resize(900, 600);
    }

    QString write(const QString &name, const QByteArray &data)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
        return path;
    }

    QStringList names() const
    {
        QStringList names;
        for (QKContact *contact : fixture.account()->addressBook()->contacts())
            names << contact->name();
        return names;
    }

    QTemporaryDir folder;
    ControlsTestAccount fixture;
    std::unique_ptr<QKAddressBookModule> module;
};

} // namespace

TEST_F(AddressBookModule, TheXMLListImportsEveryRecordEachTimeAndADamagedFileNothing)
{
    const QString list = write(QStringLiteral("adresy.xml"),
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<dataroot>\n"
        "<Adresy><JMÉNO_fmy>Zahradnictví Růže</JMÉNO_fmy><IČO>25596641</IČO><MĚSTO>Brno</MĚSTO></Adresy>\n"
        "<Adresy><poznámka>nic známého</poznámka></Adresy>\n"
        "<Adresy><JMÉNO_fmy>Alfa</JMÉNO_fmy></Adresy>\n</dataroot>\n");
    ASSERT_TRUE(module->importContactList(list).isNull());
    EXPECT_EQ(names(), (QStringList {QStringLiteral("Zahradnictví Růže"), QString(), QStringLiteral("Alfa")}));
    // The list is rebuilt with its first row selected (sorted by name).
    ASSERT_NE(module->selectedEntity(), nullptr);
    ASSERT_TRUE(module->importContactList(list).isNull());
    EXPECT_EQ(names().size(), 6) << "no duplicate check";

    const QString damaged = write(QStringLiteral("poskozene.xml"),
        "<dataroot><Adresy><JMÉNO_fmy>Beta</JMÉNO_fmy></Adresy><Adresy><JMÉNO_fmy>Gama</Adresy></dataroot>");
    const QKError error = module->importContactList(damaged);
    ASSERT_FALSE(error.isNull());
    EXPECT_TRUE(error.localizedDescription().contains(QStringLiteral("poskozene.xml")));
    EXPECT_EQ(names().size(), 6);
}

TEST_F(AddressBookModule, ListRulesAndTheBankSelector)
{
    EXPECT_TRUE(module->doesNotRevertItemsArray());
    EXPECT_FALSE(module->requiresUserSelectedItemID());
    module->createListItem();
    ASSERT_NE(module->selectedEntity(), nullptr);
    EXPECT_EQ(module->selectedEntity()->name(), QStringLiteral("Untitled"));

    QKSelectorButtonItem bank(QVariant(), QStringLiteral("0300"), QStringLiteral("ČSOB"));
    module->bankSelectorButton(nullptr, &bank);
    EXPECT_EQ(module->selectedEntity()->bankID(), QStringLiteral("0300"));
}
