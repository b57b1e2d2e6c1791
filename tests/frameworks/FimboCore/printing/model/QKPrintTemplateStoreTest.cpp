/*
 * Checks that print templates survive a trip through the SQLite store: objects are built in one
 * context, saved, and read again through a second context on the same file. Inner blocks end the
 * first context before the second one opens, so the compared values come from disk. The fixture
 * supplies a temporary folder, a way to open the store and a raw SQL reader that sees the schema
 * without the object layer. The last test starts from a copied older store and follows it through
 * its upgrade.
 */
#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKAccountStore.h"
#include "FimboCore/model/account/QKAddressBook.h"
#include "FimboCore/model/account/QKInvoices.h"
#include "FimboCore/model/contacts/QKContact.h"
#include "FimboCore/model/invoicing/QKInvoiceItem.h"
#include "FimboCore/model/invoicing/QKSentInvoice.h"
#include "FimboCore/printing/model/QKBoxElement.h"
#include "FimboCore/printing/model/QKContextFieldElement.h"
#include "FimboCore/printing/model/QKFont.h"
#include "FimboCore/printing/model/QKImageElement.h"
#include "FimboCore/printing/model/QKPrintElement.h"
#include "FimboCore/printing/model/QKPrintPreferences.h"
#include "FimboCore/printing/model/QKPrintTemplate.h"
#include "FimboCore/printing/model/QKTextElement.h"
#include "FimboCore/store/QKManagedObjectContext.h"

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QMetaProperty>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace {

// GoogleTest builds a new fixture for each test, so each starts with an empty folder and must
// create or copy its store before calling open().
class QKPrintTemplateStoreTest : public ::testing::Test
{
protected:
    QString storePath() const { return m_folder.filePath(QStringLiteral("Document.sqlite")); }

    // Returns null after recording a failure when the store can't be opened. ASSERT macros don't
    // work in a function that returns a value, so callers check the pointer themselves before
    // using it.
    std::unique_ptr<QKManagedObjectContext> open()
    {
        QKResult<std::unique_ptr<QKManagedObjectContext>> opened = QKAccountStore::openStore(storePath());
        EXPECT_TRUE(opened) << opened.error().debugDescription().toStdString();
        return opened ? std::move(opened.value()) : nullptr;
    }

    // The names of the store's tables and of the columns of one of them, read with SQLite itself.
    QStringList sqlNames(const char *query) const
    {
        QStringList names;
        sqlite3 *db = nullptr;
        if (sqlite3_open_v2(storePath().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            // SQLite usually hands out a handle even when opening fails, and that handle must
            // still be closed.
            sqlite3_close(db);
            return names;
        }
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db, query, -1, &statement, nullptr) == SQLITE_OK) {
            // Only column 0 is read, so a query has to select the wanted value first. SQLite owns
            // the text until the next step, hence the copy.
            while (sqlite3_step(statement) == SQLITE_ROW)
                names.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0))));
        }
        // Finalizing null does nothing, so this also covers a failed prepare, which returns an
        // empty list. It must come before the close, because sqlite3_close refuses a connection
        // with open statements.
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return names;
    }

    QTemporaryDir m_folder;
};

// Encodes a tiny half-transparent image in memory. PNG is lossless and ARGB32 is not
// premultiplied, so the colour (10, 200, 30, 128) can be compared exactly after decoding.
QByteArray pngBytes()
{
    QImage image(3, 2, QImage::Format_ARGB32);
    image.fill(QColor(10, 200, 30, 128));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

TEST_F(QKPrintTemplateStoreTest, TemplateKeepsElementsOrderFontsAndImageBytesAcrossReopening)
{
    // The result converts to true on an error, so ASSERT_FALSE means the store was created. save()
    // is checked the same way.
    ASSERT_FALSE(QKAccountStore::createStore(storePath(), QString(), QStringLiteral("cs")));
    const QByteArray image = pngBytes();
    {
        std::unique_ptr<QKManagedObjectContext> context = open();
        ASSERT_TRUE(context);
        QKAccount *account = context->account();
        QKPrintPreferences *preferences = account->printPreferences();
        ASSERT_NE(preferences, nullptr);
        // Differs from A4, the default that the last test checks, so a lost setting is noticed.
        preferences->setPaperSizeType(QKPaperSizeType::USLetter);

        auto *printTemplate = new QKPrintTemplate(account);
        printTemplate->setItemID(QStringLiteral("My Template"));
        printTemplate->setName(QStringLiteral("My Template"));
        printTemplate->setTemplateType(QKPrintTemplateType::DeliveryNote);
        preferences->addTemplate(printTemplate);

        auto *box = new QKBoxElement(account);
        box->setFrame(QRectF(10.25, 20, 495, 300.5));
        box->setFillColor(QColor(255, 0, 0, 64));
        auto *text = new QKTextElement(account);
        // The accented letters, the dash and the marker sequences must come back character for
        // character.
        text->setText(QStringLiteral("Faktura č. __$$1$$__ – splatnost __$$6$$__"));
        text->font()->setFont(QFont(QStringLiteral("DejaVu Serif"), 12));
        text->font()->setWeight(700);
        text->font()->setItalic(true);
        auto *field = new QKContextFieldElement(account);
        field->setDocumentField(int(QKPrintableDocumentField::CustomerName));
        // A half point shows that sizes aren't stored as whole numbers. The title font is left
        // alone, to catch a mix-up of the element's two fonts.
        field->valueFont()->setPointSize(12.5);
        auto *picture = new QKImageElement(account);
        picture->setImageData(image);
        printTemplate->addElement(box);
        printTemplate->addElement(text);
        printTemplate->addElement(field);
        // Sent to the back: drawn first.
        printTemplate->addElement(picture, 0);
        ASSERT_FALSE(context->save());
    }

    std::unique_ptr<QKManagedObjectContext> context = open();
    ASSERT_TRUE(context);
    QKPrintPreferences *preferences = context->account()->printPreferences();
    EXPECT_EQ(preferences->paperSizeType(), QKPaperSizeType::USLetter);
    // US Letter is 8.5 by 11 inches; at 72 points an inch that gives 612 by 792.
    EXPECT_EQ(preferences->paperSize(), QSizeF(612, 792));
    ASSERT_EQ(preferences->templates().size(), 1);
    QKPrintTemplate *printTemplate = preferences->templates().first();
    EXPECT_EQ(printTemplate->name(), QStringLiteral("My Template"));
    EXPECT_EQ(printTemplate->templateType(), QKPrintTemplateType::DeliveryNote);
    ASSERT_EQ(printTemplate->elements().size(), 4);

    // The picture went in at index 0 last, so box, text and field moved from 0, 1, 2 to 1, 2, 3. A
    // wrong order makes a cast return null, which the assertion below catches before any use.
    auto *picture = qobject_cast<QKImageElement *>(printTemplate->elements().at(0));
    auto *box = qobject_cast<QKBoxElement *>(printTemplate->elements().at(1));
    auto *text = qobject_cast<QKTextElement *>(printTemplate->elements().at(2));
    auto *field = qobject_cast<QKContextFieldElement *>(printTemplate->elements().at(3));
    ASSERT_TRUE(picture && box && text && field);
    EXPECT_EQ(picture->imageData(), image);
    EXPECT_EQ(picture->image().pixelColor(2, 1), QColor(10, 200, 30, 128));
    EXPECT_EQ(box->frame(), QRectF(10.25, 20, 495, 300.5));
    EXPECT_EQ(box->fillColor(), QColor(255, 0, 0, 64));
    EXPECT_EQ(box->zOrder(), 1);
    EXPECT_EQ(text->text(), QStringLiteral("Faktura č. __$$1$$__ – splatnost __$$6$$__"));
    EXPECT_EQ(text->font()->family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(text->font()->pointSize(), 12);
    EXPECT_EQ(text->font()->weight(), 700);
    EXPECT_TRUE(text->font()->italic());
    EXPECT_EQ(text->font()->font().weight(), QFont::Bold);
    EXPECT_EQ(field->field(), QKPrintableDocumentField::CustomerName);
    EXPECT_EQ(field->valueFont()->pointSize(), 12.5);
    EXPECT_EQ(field->titleFont()->pointSize(), 8) << "the other font keeps its default";

    // Removing the template takes its elements and their fonts with it.
    preferences->removeTemplate(printTemplate);
    ASSERT_FALSE(context->save());
    // Fetching by the base class covers the different element kinds at once. The store held only
    // this template, so nothing may be left.
    EXPECT_TRUE(context->fetchObjects<QKPrintElement>().isEmpty());
    EXPECT_TRUE(context->fetchObjects<QKFont>().isEmpty());
}

// Every writable setting of every element kind, changed from its default, is there after
// reopening: a setting the store does not describe would come back as its default.
TEST_F(QKPrintTemplateStoreTest, EveryElementKindKeepsItsSettingsAndFonts)
{
    ASSERT_FALSE(QKAccountStore::createStore(storePath(), QString(), QStringLiteral("en")));
    QHash<QString, QVariantMap> expected;
    {
        std::unique_ptr<QKManagedObjectContext> context = open();
        ASSERT_TRUE(context);
        auto *printTemplate = new QKPrintTemplate(context->account());
        context->account()->printPreferences()->addTemplate(printTemplate);
        // Grows by 0.25 for each font across all elements (6.25, 6.5, 6.75 and so on), so two
        // swapped fonts can't look alike. Quarters are exact in binary, which keeps the comparison
        // exact.
        qreal fontSize = 6;
        // The list of kinds drives the loop, so a new kind is tested without more code here, apart
        // from the count checked after reopening.
        for (const QKPrintElementClass *elementClass : QKPrintElement::elementClasses()) {
            QKPrintElement *element = QKPrintElement::newElement(elementClass->className(), context.get());
            printTemplate->addElement(element);
            QVariantMap values;
            const QMetaObject *meta = element->metaObject();
            // Property indexes run on from the base classes, so starting at QKObject's count
            // leaves out what QKObject declares or inherits.
            for (int i = QKObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
                const QMetaProperty property = meta->property(i);
                if (!property.isWritable())
                    continue;
                const QVariant current = property.read(element);
                QVariant changed;
                // Flips, shifts or replaces the current value. Index or name goes into texts,
                // bytes and colours, so two properties of one such type differ: index 10 gives the
                // text __$$10$$__ and the colour (10, 20, 30, 200).
                switch (current.metaType().id()) {
                case QMetaType::Bool:
                    changed = !current.toBool();
                    break;
                case QMetaType::Int:
                    changed = current.toInt() + 1;
                    break;
                case QMetaType::Double:
                    changed = current.toDouble() + 3.5;
                    break;
                case QMetaType::QString:
                    changed = QStringLiteral("__$$%1$$__").arg(i);
                    break;
                case QMetaType::QByteArray:
                    changed = QByteArray("bytes of ") + property.name();
                    break;
                case QMetaType::QColor:
                    // Colour components end at 255, so this form holds for property indexes up to
                    // 85.
                    changed = QColor(i, 2 * i, 3 * i, 200);
                    break;
                default:
                    ADD_FAILURE() << "untested type of " << property.name();
                }
                property.write(element, changed);
                // Records what the getter returns, not what was passed in, so a value the setter
                // adjusts is no mismatch. A later setter that changes an earlier property would be
                // one.
                values.insert(QString::fromLatin1(property.name()), property.read(element));
            }
            for (QKFont *font : element->fonts()) {
                font->setPointSize(fontSize += 0.25);
                // The key's number is the count of entries so far: after nine properties the fonts
                // become "font 9" and "font 10". The loop after reopening counts the same way, so
                // the sizes line up only if fonts() keeps its order.
                values.insert(QStringLiteral("font %1").arg(values.size()), font->pointSize());
            }
            expected.insert(elementClass->className(), values);
        }
        ASSERT_FALSE(context->save());
    }

    std::unique_ptr<QKManagedObjectContext> context = open();
    ASSERT_TRUE(context);
    const QList<QKPrintElement *> elements = context->account()->printPreferences()->templates().first()->elements();
    // One element for each kind; adding or removing a kind means changing this number.
    ASSERT_EQ(elements.size(), 11);
    for (QKPrintElement *element : elements) {
        const QString className = element->elementClass().className();
        QVariantMap values;
        const QMetaObject *meta = element->metaObject();
        for (int i = QKObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
            if (meta->property(i).isWritable())
                values.insert(QString::fromLatin1(meta->property(i).name()), meta->property(i).read(element));
        }
        for (QKFont *font : element->fonts())
            values.insert(QStringLiteral("font %1").arg(values.size()), font->pointSize());
        EXPECT_EQ(values, expected.value(className)) << className.toStdString();
    }
}

// tests/data/store/account-model-1.store was written by the program before print preferences
// existed: an account with the contact "Alfa s.r.o." (IČ 12345678) and the sent invoice 2024001
// of two units at 1000.
TEST_F(QKPrintTemplateStoreTest, StoreOfTheFirstModelOpensWithItsDataAndGainsPrintPreferences)
{
    ASSERT_TRUE(QFile::copy(QStringLiteral(FIMBO_TEST_DATA_DIR "/store/account-model-1.store"), storePath()));
    // QFile::copy takes over the permissions of the source, which may be read-only, while the test
    // has to write to the store.
    QFile::setPermissions(storePath(), QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_FALSE(
        sqlNames("SELECT name FROM sqlite_master WHERE type = 'table'").contains(QStringLiteral("QKPrintTemplate")));
    {
        std::unique_ptr<QKManagedObjectContext> context = open();
        ASSERT_TRUE(context);
        QKAccount *account = context->account();
        ASSERT_EQ(account->addressBook()->contacts().size(), 1);
        EXPECT_EQ(account->addressBook()->contacts().first()->ico(), QStringLiteral("12345678"));
        ASSERT_EQ(account->invoices()->sentInvoices().size(), 1);
        QKSentInvoice *invoice = account->invoices()->sentInvoices().first();
        EXPECT_EQ(invoice->itemID(), QStringLiteral("2024001"));
        EXPECT_EQ(invoice->contact(), account->addressBook()->contacts().first());
        ASSERT_EQ(invoice->items().size(), 1);
        EXPECT_EQ(invoice->items().first()->VATExclusive(), QKDecimal(2000));
        EXPECT_NE(account->preferences(), nullptr);

        // Asked before printPreferences() is called, so the answer covers opening and reading the
        // old data alone.
        EXPECT_FALSE(context->hasChanges());
        // The old store holds no print preferences, yet the account must offer some, and the same
        // object on a second call.
        QKPrintPreferences *preferences = account->printPreferences();
        ASSERT_NE(preferences, nullptr);
        EXPECT_EQ(preferences->paperSizeType(), QKPaperSizeType::A4);
        EXPECT_EQ(account->printPreferences(), preferences) << "made once";
        auto *printTemplate = new QKPrintTemplate(account);
        printTemplate->setName(QStringLiteral("Po migraci"));
        printTemplate->addElement(new QKTextElement(account));
        preferences->addTemplate(printTemplate);
        ASSERT_FALSE(context->save());
    }

    const QStringList tables = sqlNames("SELECT name FROM sqlite_master WHERE type = 'table'");
    for (const char *table : {"QKPrintPreferences", "QKPrintTemplate", "QKPrintElement", "QKFont", "QKContact"})
        EXPECT_TRUE(tables.contains(QLatin1String(table))) << table;
    EXPECT_FALSE(tables.contains(QStringLiteral("QKTextElement"))) << "the element kinds share one table";
    EXPECT_TRUE(
        sqlNames("SELECT name FROM pragma_table_info('QKAccount')").contains(QStringLiteral("printPreferences_id")));
    // Compares the whole list, so there must be exactly one version entry, equal to the current
    // model version as text.
    EXPECT_EQ(sqlNames("SELECT value FROM QKStoreMetadata WHERE key = 'modelVersion'"),
        QStringList {QString::number(QKAccountStore::ModelVersion)});

    // Opening the upgraded store again must find both the old invoice and the new template, and
    // leave nothing to save.
    std::unique_ptr<QKManagedObjectContext> context = open();
    ASSERT_TRUE(context);
    QKAccount *account = context->account();
    EXPECT_EQ(account->invoices()->sentInvoices().size(), 1);
    ASSERT_EQ(account->printPreferences()->templates().size(), 1);
    EXPECT_EQ(account->printPreferences()->templates().first()->name(), QStringLiteral("Po migraci"));
    EXPECT_EQ(account->printPreferences()->templates().first()->elements().size(), 1);
    EXPECT_FALSE(context->hasChanges());
}

} // namespace
