/*
 * Checks that a print template survives the trip into a dictionary and back, and what happens when
 * that dictionary is damaged. Loading replaces the elements of a template, creates new ones by the
 * class name under "entity" and returns a list of problems instead of stopping at the first. The
 * tests also count objects in the store, since replaced elements and their fonts must not stay
 * behind. The last test covers the class registry through which elements are created by name.
 */
#include "AccountTestSupport.h"

#include "FimboCore/printing/model/QKAddressElement.h"
#include "FimboCore/printing/model/QKFont.h"
#include "FimboCore/printing/model/QKLineElement.h"
#include "FimboCore/printing/model/QKPrintElement.h"
#include "FimboCore/printing/model/QKPrintPreferences.h"
#include "FimboCore/printing/model/QKPrintTemplate.h"
#include "FimboCore/printing/model/QKTextElement.h"

#include <QSet>

namespace {

class QKPrintTemplateDictionaryTest : public AccountTest
{
protected:
    // Each template joins the account's preferences, as it would in use, and starts without
    // elements.
    QKPrintTemplate *newTemplate()
    {
        auto *printTemplate = new QKPrintTemplate(account);
        account->printPreferences()->addTemplate(printTemplate);
        return printTemplate;
    }

    // The reason of each problem starts with the path of the damaged value and a colon, which the
    // test for damaged input relies on.
    static QStringList details(const QList<QKError> &problems)
    {
        QStringList texts;
        for (const QKError &problem : problems)
            texts.append(problem.localizedFailureReason());
        return texts;
    }
};

TEST_F(QKPrintTemplateDictionaryTest, DictionaryRepresentationLoadsIntoAnotherTemplateUnchanged)
{
    QKPrintTemplate *source = newTemplate();
    source->setName(QStringLiteral("Faktura"));
    source->setTemplateType(QKPrintTemplateType::JobOffer);
    auto *address = new QKAddressElement(account);
    address->setAddressType(QKAddressElement::Supplier);
    // The half point shows that fractions are not rounded away on the trip.
    address->setFrame(QRectF(40, 60.5, 240, 90));
    // The length has to be given because the data holds a zero byte: without it the array would
    // end after 8 of the 10 bytes, and the check would not cover binary data.
    address->setImageData(QByteArray("\x89PNG\r\n\x1a\n\0\1", 10));
    address->font()->setValues(QStringLiteral("Liberation Sans"), 9.5, 300, false);
    auto *line = new QKLineElement(account);
    line->setFrame(QRectF(40, 200, 515, 1));
    line->setColor(QColor(0, 0, 255));
    source->addElement(address);
    source->addElement(line);

    const QVariantMap dictionary = source->dictionaryRepresentation();
    const QVariantList elements = dictionary.value(QStringLiteral("elements")).toList();
    ASSERT_EQ(elements.size(), 2);
    EXPECT_EQ(elements.first().toMap().value(QStringLiteral("entity")), QStringLiteral("QKAddressElement"));

    QKPrintTemplate *copy = newTemplate();
    // Set before loading, so that a load which reset the flag or took it from the unmarked source
    // would show.
    copy->setIsDefault(true);
    EXPECT_TRUE(copy->loadFromDictionary(dictionary).isEmpty());
    EXPECT_EQ(copy->name(), QStringLiteral("Faktura"));
    EXPECT_EQ(copy->templateType(), QKPrintTemplateType::JobOffer);
    EXPECT_TRUE(copy->isDefault()) << "the default flag is the preferences' choice, not content";
    ASSERT_EQ(copy->elements().size(), 2);
    auto *loadedAddress = qobject_cast<QKAddressElement *>(copy->elements().at(0));
    auto *loadedLine = qobject_cast<QKLineElement *>(copy->elements().at(1));
    // Stops here if an element came back as another class or in another order, before the pointers
    // are used.
    ASSERT_TRUE(loadedAddress && loadedLine);
    EXPECT_EQ(loadedAddress->addressType(), QKAddressElement::Supplier);
    EXPECT_EQ(loadedAddress->frame(), QRectF(40, 60.5, 240, 90));
    EXPECT_EQ(loadedAddress->imageData(), address->imageData());
    // The fonts have to be equal in value but not the same object; with a shared font, a change in
    // one template would show in the other.
    EXPECT_TRUE(loadedAddress->font()->describesSameFontAs(*address->font()));
    EXPECT_NE(loadedAddress->font(), address->font()) << "the copy owns its own font";
    EXPECT_EQ(loadedLine->color(), QColor(0, 0, 255));
    EXPECT_EQ(loadedLine->printTemplate(), copy);

    // Loading again replaces the content rather than adding to it.
    EXPECT_TRUE(copy->loadFromDictionary(dictionary).isEmpty());
    EXPECT_EQ(copy->elements().size(), 2);
    // Two elements in the source and two in the copy. Six would mean that those of the first load
    // were taken off the template but left in the store.
    EXPECT_EQ(countOf<QKPrintElement>(), 4);
}

// The defaults each new element starts with give way to the dictionary's, and loading again
// replaces the elements: nothing is left behind either time.
TEST_F(QKPrintTemplateDictionaryTest, LoadingLeavesOnlyTheFontsOfTheLoadedElements)
{
    QKPrintTemplate *source = newTemplate();
    for (int i = 0; i < 3; ++i) {
        auto *text = new QKTextElement(account);
        text->font()->setValues(QStringLiteral("Liberation Serif"), 11 + i, 400, false);
        source->addElement(text);
    }
    const QVariantMap dictionary = source->dictionaryRepresentation();
    // Counted after the source is complete, so its three fonts are included and any growth comes
    // from loading.
    const qsizetype fontsBefore = context->fetchObjects<QKFont>().size();

    QKPrintTemplate *copy = newTemplate();
    // The first round loads into an empty template, the second over the elements of the first.
    // Both must end with three more fonts than before: default fonts left behind would show in the
    // first round, replaced ones in the second.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(copy->loadFromDictionary(dictionary).isEmpty());
        ASSERT_EQ(copy->elements().size(), 3);
        EXPECT_EQ(context->fetchObjects<QKFont>().size(), fontsBefore + 3) << "round " << round;
        const auto *last = static_cast<QKTextElement *>(copy->elements().last());
        ASSERT_NE(last->font(), nullptr);
        // The source sizes are 11, 12 and 13, so the last element shows that the size came from
        // the dictionary and the order was kept.
        EXPECT_EQ(last->font()->pointSize(), 13);
        EXPECT_FALSE(last->font()->isDeleted());
    }
}

TEST_F(QKPrintTemplateDictionaryTest, DamagedDictionaryLoadsWhatItCanAndReportsTheRest)
{
    QKPrintTemplate *printTemplate = newTemplate();
    printTemplate->setName(QStringLiteral("Kept"));
    printTemplate->addElement(new QKTextElement(account));

    // Numbers may come as text: "12.5" is read as the number 12.5.
    const QVariantMap goodText {{QStringLiteral("entity"), QStringLiteral("QKTextElement")},
        {QStringLiteral("x"), QStringLiteral("12.5")}, {QStringLiteral("text"), QStringLiteral("__$$7$$__")}};
    // Starts from the good element, so that each problem reported for it belongs to one of the
    // keys changed or added below.
    QVariantMap damagedText = goodText;
    damagedText.insert(QStringLiteral("width"), QStringLiteral("wide"));
    damagedText.insert(QStringLiteral("alignment"), 9);
    // The size alone would be readable, but the font is refused as a whole because of its family:
    // the default size is expected below, not 14.
    damagedText.insert(QStringLiteral("font"),
        QVariantMap {{QStringLiteral("family"), 12}, {QStringLiteral("pointSize"), QStringLiteral("14")}});
    damagedText.insert(QStringLiteral("colour"), QStringLiteral("#ff0000"));
    // Neither 42 as a name nor 7 as a type is usable. Of the elements, the second names an unknown
    // class, the third is no map, the fourth names a class that is no print element and the fifth
    // names none; the first and the last can be loaded.
    const QVariantMap dictionary {
        {QStringLiteral("name"), 42},
        {QStringLiteral("templateType"), 7},
        {QStringLiteral("elements"),
            QVariantList {
                goodText,
                QVariantMap {{QStringLiteral("entity"), QStringLiteral("QKHologramElement")}},
                QStringLiteral("not an element"),
                QVariantMap {{QStringLiteral("entity"), QStringLiteral("QKContact")}},
                QVariantMap {{QStringLiteral("x"), QStringLiteral("1")}},
                damagedText,
            }},
    };

    const QList<QKError> problems = printTemplate->loadFromDictionary(dictionary);
    const QStringList texts = details(problems);
    // The text before the first colon is the path. Indexes count places in the dictionary, skipped
    // entries included, so the damaged element is 5 although it becomes the second one loaded. A
    // set leaves the order of the reports open.
    QSet<QString> paths;
    for (const QString &text : texts)
        paths.insert(text.section(u':', 0, 0));
    EXPECT_EQ(paths,
        (QSet<QString> {QStringLiteral("name"), QStringLiteral("templateType"), QStringLiteral("elements[1]"),
            QStringLiteral("elements[2]"), QStringLiteral("elements[3]"), QStringLiteral("elements[4]"),
            QStringLiteral("elements[5].width"), QStringLiteral("elements[5].alignment"),
            QStringLiteral("elements[5].font"), QStringLiteral("elements[5].colour")}))
        << texts.join(u'\n').toStdString();
    for (const QKError &problem : problems)
        EXPECT_EQ(problem.domain(), QKPrintTemplate::ErrorDomain);
    EXPECT_TRUE(texts.join(u'\n').contains(QStringLiteral("QKHologramElement")));

    // A refused value leaves the one the template had, whereas the elements are replaced even
    // though some entries fail.
    EXPECT_EQ(printTemplate->name(), QStringLiteral("Kept"));
    EXPECT_EQ(printTemplate->templateType(), QKPrintTemplateType::Invoice);
    ASSERT_EQ(printTemplate->elements().size(), 2) << "the good element and what was readable of the damaged one";
    // One set of checks fits both elements: the damaged one keeps the readable position and text,
    // and its unusable alignment and font give way to the defaults.
    for (QKPrintElement *element : printTemplate->elements()) {
        auto *text = qobject_cast<QKTextElement *>(element);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->x(), 12.5);
        EXPECT_EQ(text->text(), QStringLiteral("__$$7$$__"));
        EXPECT_EQ(text->alignment(), 0);
        ASSERT_NE(text->font(), nullptr) << "a damaged font leaves the default one";
        EXPECT_EQ(text->font()->pointSize(), QKFont::DefaultPointSize);
    }
    EXPECT_EQ(countOf<QKPrintElement>(), 2) << "the element the template had is gone";
}

TEST_F(QKPrintTemplateDictionaryTest, EveryElementKindIsRegisteredByItsClassName)
{
    const QList<const QKPrintElementClass *> &classes = QKPrintElement::elementClasses();
    ASSERT_EQ(classes.size(), 11);
    QSet<QString> names;
    for (const QKPrintElementClass *elementClass : classes) {
        names.insert(elementClass->className());
        // Compares addresses: a lookup by name has to return the registered object itself, not an
        // equal one.
        EXPECT_EQ(QKPrintElement::elementClassNamed(elementClass->className()), elementClass);
        EXPECT_FALSE(elementClass->localizedName().isEmpty());
        EXPECT_TRUE(elementClass->previewSize.isValid());

        // Only a class name and a context are given, yet the new element has to know its account,
        // as checked below.
        QKPrintElement *element = QKPrintElement::newElement(elementClass->className(), context.get());
        ASSERT_NE(element, nullptr) << elementClass->className().toStdString();
        EXPECT_EQ(&element->elementClass(), elementClass);
        EXPECT_EQ(element->settingsNibName(), elementClass->settingsNibName);
        EXPECT_EQ(element->account(), account);
    }
    // A set drops duplicates, so 11 names for 11 classes means that no two share a name and each
    // lookup is unambiguous.
    EXPECT_EQ(names.size(), 11);
    EXPECT_EQ(classes.first()->className(), QStringLiteral("QKAddressElement"));
    EXPECT_EQ(classes.last()->className(), QStringLiteral("QKTextElement"));
    // The base class cannot be looked up as an element kind, and a class outside the registry
    // gives null instead of an object of the wrong type.
    EXPECT_EQ(QKPrintElement::elementClassNamed(QStringLiteral("QKPrintElement")), nullptr);
    EXPECT_EQ(QKPrintElement::newElement(QStringLiteral("QKContact"), context.get()), nullptr);
}

} // namespace
