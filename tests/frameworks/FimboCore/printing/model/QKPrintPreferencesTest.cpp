/*
 * Checks how the template for a type is chosen and where built-in templates come from. The
 * preferences list the account's own templates, of which one per type can be marked as default;
 * when none is marked, a built-in one is used. Built-ins are made from the layouts of a registered
 * provider, by type, style and paper size, and stay out of the account's list and store. The last
 * test pins the numbers behind the enumerations used for these choices.
 */
#include "AccountTestSupport.h"

#include "FimboCore/printing/model/QKPrintElement.h"
#include "FimboCore/printing/model/QKPrintPreferences.h"
#include "FimboCore/printing/model/QKPrintTemplate.h"
#include "FimboCore/printing/model/QKPrintableDocumentField.h"
#include "FimboCore/printing/model/QKPrintablePreferencesField.h"

namespace {

class QKPrintPreferencesTest : public AccountTest
{
protected:
    // The template is listed at once but comes back unmarked: it becomes a default only through
    // makeDefault().
    QKPrintTemplate *addTemplate(const QString &name, QKPrintTemplateType type)
    {
        auto *printTemplate = new QKPrintTemplate(account);
        printTemplate->setName(name);
        printTemplate->setTemplateType(type);
        preferences()->addTemplate(printTemplate);
        return printTemplate;
    }
    QKPrintPreferences *preferences() const { return account->printPreferences(); }
};

TEST_F(QKPrintPreferencesTest, DefaultIsTheMarkedTemplateElseTheFirstBuiltInStyle)
{
    QKPrintTemplate *builtIn
        = preferences()->builtInTemplateOfType(QKPrintTemplateType::Invoice, QKBuiltInTemplateStyle::Classic);
    ASSERT_NE(builtIn, nullptr);
    EXPECT_EQ(preferences()->defaultTemplateOfType(QKPrintTemplateType::Invoice), builtIn);
    EXPECT_EQ(builtIn->templateType(), QKPrintTemplateType::Invoice);
    EXPECT_EQ(builtIn->name(), QKBuiltInTemplateStyleLocalizedName(QKBuiltInTemplateStyle::Classic));
    EXPECT_NE(
        preferences()->builtInTemplateOfType(QKPrintTemplateType::Invoice, QKBuiltInTemplateStyle::Modern), builtIn);
    EXPECT_FALSE(preferences()->templates().contains(builtIn)) << "built-in templates are not the account's";
    EXPECT_EQ(countOf<QKPrintTemplate>(), 0) << "nor in its store";

    // A delivery note between two invoices lets the checks below show that lookups filter by type
    // and keep the order of adding.
    QKPrintTemplate *first = addTemplate(QStringLiteral("First"), QKPrintTemplateType::Invoice);
    QKPrintTemplate *note = addTemplate(QStringLiteral("Note"), QKPrintTemplateType::DeliveryNote);
    QKPrintTemplate *second = addTemplate(QStringLiteral("Second"), QKPrintTemplateType::Invoice);
    EXPECT_EQ(preferences()->defaultTemplateOfType(QKPrintTemplateType::Invoice), builtIn)
        << "a custom template is the default only when made one";

    // The second call must leave the mark of the first alone, as the two templates differ in type.
    preferences()->makeDefault(first);
    preferences()->makeDefault(note);
    EXPECT_EQ(preferences()->defaultTemplateOfType(QKPrintTemplateType::Invoice), first);
    preferences()->makeDefault(second);
    EXPECT_EQ(preferences()->defaultTemplateOfType(QKPrintTemplateType::Invoice), second);
    EXPECT_FALSE(first->isDefault()) << "one default per type";
    EXPECT_TRUE(note->isDefault()) << "other types keep theirs";

    // What the editor's "use the built-in default" does.
    preferences()->customDefaultTemplateOfType(QKPrintTemplateType::Invoice)->setIsDefault(false);
    // Clearing the mark does not bring back the earlier default: with no invoice template marked,
    // the built-in takes over, not the first one.
    EXPECT_EQ(preferences()->defaultTemplateOfType(QKPrintTemplateType::Invoice), builtIn);
    EXPECT_EQ(preferences()->customDefaultTemplateOfType(QKPrintTemplateType::Invoice), nullptr);

    EXPECT_EQ(preferences()->customTemplatesOfType(QKPrintTemplateType::Invoice), (QList {first, second}));
    EXPECT_TRUE(preferences()->customTemplatesOfType(QKPrintTemplateType::YearlyOverview).isEmpty());

    // The editor's duplicate of the default template is not a second default.
    preferences()->makeDefault(second);
    // The source carries the mark while it is copied, so a plain copy of all its values would
    // leave two defaults for invoices.
    auto *duplicate = second->copyAs<QKPrintTemplate>(true);
    preferences()->addTemplate(duplicate);
    EXPECT_FALSE(duplicate->isDefault());
    EXPECT_EQ(preferences()->defaultTemplateOfType(QKPrintTemplateType::Invoice), second);

    // Removal does more than take the template off the list: it is deleted as well, though the
    // object can still be asked about it here.
    preferences()->removeTemplate(first);
    EXPECT_EQ(preferences()->customTemplatesOfType(QKPrintTemplateType::Invoice), (QList {second, duplicate}));
    EXPECT_TRUE(first->isDeleted());
}

TEST_F(QKPrintPreferencesTest, PaperSizeChangePostsOnceAndBuiltInsFollowThePaper)
{
    // Fetched while the paper is A4 and held across the change, to be compared with its successor
    // and used again afterwards.
    QKPrintTemplate *a4
        = preferences()->builtInTemplateOfType(QKPrintTemplateType::CashierDocument, QKBuiltInTemplateStyle::Simple);
    EXPECT_EQ(preferences()->paperSize(), QSizeF(595, 842));

    // Recording starts only now, so the list holds just what the setters below post.
    NotificationRecorder recorder;
    preferences()->setPaperSizeType(QKPaperSizeType::A4);
    EXPECT_TRUE(recorder.names.isEmpty()) << "no change, no notification";
    preferences()->setPaperSizeType(QKPaperSizeType::USLetter);
    EXPECT_EQ(recorder.names, QStringList {QKPaperSizeDidChange});
    EXPECT_EQ(preferences()->paperSize(), QSizeF(612, 792));
    // The new paper gets a template object of its own; the A4 one is neither changed into it nor
    // freed, so a pointer taken earlier can still be used.
    EXPECT_NE(
        preferences()->builtInTemplateOfType(QKPrintTemplateType::CashierDocument, QKBuiltInTemplateStyle::Simple), a4);
    EXPECT_EQ(a4->templateType(), QKPrintTemplateType::CashierDocument) << "a built-in handed out stays valid";

    preferences()->setPaperSizeTypeNumber(5);
    EXPECT_EQ(preferences()->paperSizeType(), QKPaperSizeType::USLetter) << "a number that names no paper is not taken";
}

// The built-in layouts come from the provider registered for them, per type, style and paper.
TEST_F(QKPrintPreferencesTest, BuiltInTemplatesAreMadeFromTheRegisteredLayouts)
{
    // Answers for one type and style and gives an empty map for the rest. The width is that of the
    // paper less 100 points, 595 - 100 = 495 for A4 and 612 - 100 = 512 for US Letter, and is
    // passed as text to be read as a number.
    QKPrintTemplate::registerDefaultTemplateProvider(
        [](QKPrintTemplateType type, QKBuiltInTemplateStyle style, QKPaperSizeType paper) -> QVariantMap {
            if (type != QKPrintTemplateType::Invoice || style != QKBuiltInTemplateStyle::Modern)
                return {};
            const QString width = paper == QKPaperSizeType::A4 ? QStringLiteral("495") : QStringLiteral("512");
            return {{QStringLiteral("name"), QStringLiteral("Modern")}, {QStringLiteral("templateType"), 0},
                {QStringLiteral("elements"),
                    QVariantList {QVariantMap {{QStringLiteral("entity"), QStringLiteral("QKLineElement")},
                        {QStringLiteral("width"), width}}}}};
        });
    QKPrintTemplate *modern
        = preferences()->builtInTemplateOfType(QKPrintTemplateType::Invoice, QKBuiltInTemplateStyle::Modern);
    // Type and style stay the same in both requests, so only the paper can account for the
    // different widths.
    preferences()->setPaperSizeType(QKPaperSizeType::USLetter);
    QKPrintTemplate *letter
        = preferences()->builtInTemplateOfType(QKPrintTemplateType::Invoice, QKBuiltInTemplateStyle::Modern);
    QKPrintTemplate *other
        = preferences()->builtInTemplateOfType(QKPrintTemplateType::JobOffer, QKBuiltInTemplateStyle::Modern);
    // The provider is static and would outlast this test. It is taken back before the first
    // ASSERT, because a failing ASSERT leaves the function at once. The elements are read only
    // after this, so the templates have to keep their layout without the provider.
    QKPrintTemplate::registerDefaultTemplateProvider(nullptr);

    ASSERT_EQ(modern->elements().size(), 1);
    EXPECT_EQ(modern->elements().first()->width(), 495);
    ASSERT_EQ(letter->elements().size(), 1);
    EXPECT_EQ(letter->elements().first()->width(), 512);
    EXPECT_TRUE(other->elements().isEmpty()) << "a combination without a layout is an empty template";
    EXPECT_EQ(other->templateType(), QKPrintTemplateType::JobOffer);
}

TEST(QKPrintEnumerationsTest, RawValuesNameExactlyTheirCases)
{
    // The range starts below the lowest number, ends above the highest and crosses the gap between
    // the two blocks, so 6, 99 and 107 have to be refused. The blocks hold 6 + 7 = 13 types.
    for (int raw = -1; raw <= 110; ++raw) {
        const bool isType = (raw >= 0 && raw <= 5) || (raw >= 100 && raw <= 106);
        EXPECT_EQ(QKPrintTemplateTypeFromRawValue(raw).has_value(), isType) << raw;
    }
    // With fixed counts, a newly added case fails here until the ranges and numbers in this test
    // are updated too.
    EXPECT_EQ(QKPrintTemplateTypeAllValues().size(), 13);
    EXPECT_EQ(QKBuiltInTemplateStyleAllValues().size(), 3);
    EXPECT_FALSE(QKBuiltInTemplateStyleFromRawValue(3));
    EXPECT_EQ(QKPaperSizeTypeTitle(QKPaperSizeType::USLetter), QStringLiteral("US Letter"));
    EXPECT_EQ(QKPrintableDocumentFieldAllCases().size(), 35);
    // Counted from 0, the 35 fields end at 34, so 35 is the first number past them.
    EXPECT_FALSE(QKPrintableDocumentFieldFromRawValue(35));
    // The preference fields are listed IČ before DIČ; their numbers stay their own.
    QList<int> preferenceNumbers;
    for (QKPrintablePreferencesField field : QKPrintablePreferencesFieldAllValues())
        preferenceNumbers.append(int(field));
    EXPECT_EQ(preferenceNumbers, (QList {0, 1, 3, 2}));
    // A field added without a display name fails here, and the message gives its number.
    for (QKPrintableDocumentField field : QKPrintableDocumentFieldAllCases())
        EXPECT_FALSE(QKPrintableDocumentFieldLocalizedName(field).isEmpty()) << int(field);
}

} // namespace
