/*
 * Loads the built-in print templates in combinations of document type, style and paper and checks
 * the elements they contain: where they lie, what they show and how they look. The helpers list
 * the combinations, sort a template's elements by class and describe an element in a failure
 * message. Tests that use the fixture have the built-in provider registered first; most then call
 * load(), which fills a fresh template from the default dictionary of one combination. One test
 * asks the account's print preferences for templates instead, and the last one needs no account
 * and reads the preview images from the resources.
 */
#include "AccountTestSupport.h"

#include "FimboCore/printing/builtin/QKBuiltInTemplates.h"
#include "FimboCore/printing/model/QKAddressElement.h"
#include "FimboCore/printing/model/QKBoxElement.h"
#include "FimboCore/printing/model/QKContextFieldElement.h"
#include "FimboCore/printing/model/QKContextItemsElement.h"
#include "FimboCore/printing/model/QKFont.h"
#include "FimboCore/printing/model/QKFooterElement.h"
#include "FimboCore/printing/model/QKImageElement.h"
#include "FimboCore/printing/model/QKLineElement.h"
#include "FimboCore/printing/model/QKPrintPreferences.h"
#include "FimboCore/printing/model/QKPrintTemplate.h"
#include "FimboCore/printing/model/QKQRCodeElement.h"
#include "FimboCore/printing/model/QKTextElement.h"

#include <QFile>
#include <QImage>
#include <QSet>

namespace {

using Field = QKPrintableDocumentField;

// Printers cannot reach the edge of the sheet; nothing of a built-in layout lies in this band.
constexpr qreal UnprintableBand = 18;

// One cell of the test matrix. Its name goes into SCOPED_TRACE, so a failure deep inside the loops
// still tells which template it belongs to.
struct Combination
{
    QKPrintTemplateType type;
    QKBuiltInTemplateStyle style;
    QKPaperSizeType paper;

    // The type appears as its number, the style and the paper by their titles. Both titles go into
    // one arg() call, which fills %2 and %3 in a single pass, so a percent sign inside a title is
    // not taken for a placeholder.
    std::string name() const
    {
        return QStringLiteral("type %1, %2, %3")
            .arg(int(type))
            .arg(QKBuiltInTemplateStyleLocalizedName(style), QKPaperSizeTypeTitle(paper))
            .toStdString();
    }
};

// Types, styles and papers come from the library's own lists, so a value added there is tested
// without a change here. The paper varies fastest, then the style, then the type.
QList<Combination> allCombinations()
{
    QList<Combination> combinations;
    for (QKPrintTemplateType type : QKBuiltInTemplates::templateTypes()) {
        for (QKBuiltInTemplateStyle style : QKBuiltInTemplateStyleAllValues()) {
            for (QKPaperSizeType paper : QKPaperSizeTypeAllValues())
                combinations.append({type, style, paper});
        }
    }
    return combinations;
}

// Keeps the order of the template and returns its own element pointers, not copies. The cast also
// accepts subclasses of T, so asking for a base class would collect the derived elements too.
template <typename T> QList<T *> elementsOf(const QKPrintTemplate *printTemplate)
{
    QList<T *> result;
    for (QKPrintElement *element : printTemplate->elements()) {
        if (auto *typed = qobject_cast<T *>(element))
            result.append(typed);
    }
    return result;
}

// Boxes and lines decorate; everything else prints content that nothing may cover.
bool isDecoration(const QKPrintElement *element)
{
    return qobject_cast<const QKBoxElement *>(element) || qobject_cast<const QKLineElement *>(element);
}

// Gives the class and the frame, enough to find the element in a layout. Context fields share one
// class, so they add the number of the field they print.
std::string describe(const QKPrintElement *element)
{
    const QRectF f = element->frame();
    QString text = QStringLiteral("%1 (%2, %3, %4 x %5)")
                       .arg(element->elementClass().className())
                       .arg(f.x())
                       .arg(f.y())
                       .arg(f.width())
                       .arg(f.height());
    if (auto *field = qobject_cast<const QKContextFieldElement *>(element))
        text += QStringLiteral(" field %1").arg(field->documentField());
    return text.toStdString();
}

class QKBuiltInTemplatesTest : public AccountTest
{
protected:
    // Runs before each test body, so the default dictionaries and built-in templates requested
    // later come from the layouts under test.
    void SetUp() override { QKBuiltInTemplates::registerAsDefaultTemplateProvider(); }

    // Adds the template to the account's preferences before filling it. Each call makes another
    // one, so a looping test piles them up and must work on the returned pointer. A caller that
    // passes no list drops the load errors; the first test collects and reports them for every
    // combination.
    QKPrintTemplate *load(const Combination &combination, QList<QKError> *problems = nullptr)
    {
        auto *printTemplate = new QKPrintTemplate(account);
        account->printPreferences()->addTemplate(printTemplate);
        const QList<QKError> loaded
            = printTemplate->loadFromDictionary(QKPrintTemplate::dictionaryRepresentationOfDefaultPrintTemplateOfType(
                combination.type, combination.style, combination.paper));
        if (problems)
            *problems = loaded;
        return printTemplate;
    }

    // A document field can reach the page in two ways, as an element of its own or as a token
    // inside a text, and either counts. Tokens of other kinds are skipped because their numbers
    // count separately: a token 3 of another kind must not pass for document field 3.
    static QSet<int> fieldsOf(const QKPrintTemplate *printTemplate)
    {
        QSet<int> fields;
        for (const QKContextFieldElement *field : elementsOf<QKContextFieldElement>(printTemplate))
            fields.insert(field->documentField());
        for (const QKTextElement *text : elementsOf<QKTextElement>(printTemplate)) {
            for (const QKPrintFieldToken &token : text->fieldTokens()) {
                if (token.kind == QKPrintableFieldKind::Document)
                    fields.insert(int(token.number));
            }
        }
        return fields;
    }
};

// Most checks are EXPECT, so one run lists every misplaced element. The ASSERT lines guard what
// later lines depend on and end the whole test, including the combinations still to come.
TEST_F(QKBuiltInTemplatesTest, EveryCombinationLoadsCleanlyAndLiesInsideThePrintableSheet)
{
    // Qt replaces a family that is not installed by another one whose letters have other widths,
    // which would upset fixed frames. The templates may therefore name only these families,
    // compared by exact name.
    const QSet<QString> debianFamilies {QStringLiteral("DejaVu Sans"), QStringLiteral("DejaVu Serif"),
        QStringLiteral("Liberation Sans"), QStringLiteral("Liberation Serif")};
    for (const Combination &combination : allCombinations()) {
        SCOPED_TRACE(combination.name());
        QList<QKError> problems;
        QKPrintTemplate *printTemplate = load(combination, &problems);
        for (const QKError &problem : problems)
            ADD_FAILURE() << problem.localizedFailureReason().toStdString();
        EXPECT_EQ(printTemplate->templateType(), combination.type);
        // The loops below would pass without checking anything on a template that came out empty;
        // the minimum size rules that out.
        ASSERT_GE(printTemplate->elements().size(), 5);

        const QSizeF sheet = QKBuiltInTemplates::sheetSize(combination.type, combination.paper);
        // Takes the band off all four sides: a sheet of 595 x 842 leaves 18 to 577 across and 18
        // to 824 down.
        const QRectF printable = QRectF(QPointF(0, 0), sheet)
                                     .adjusted(UnprintableBand, UnprintableBand, -UnprintableBand, -UnprintableBand);
        for (const QKPrintElement *element : printTemplate->elements()) {
            EXPECT_TRUE(printable.contains(element->frame())) << describe(element);
            // contains() accepts a rectangle that is flat in one direction and normalises a
            // negative extent, so both extents are checked separately. This holds for lines as
            // well: they need a real width and height.
            EXPECT_GT(element->width(), 0) << describe(element);
            EXPECT_GT(element->height(), 0) << describe(element);
        }
        for (const QKFont *font : printTemplate->fonts())
            EXPECT_TRUE(debianFamilies.contains(font->family())) << font->family().toStdString();

        // Placed for its own paper rather than an A4 page cut off: the footer sits at the foot
        // of the sheet and the items table takes the sheet's width.
        const QList<QKFooterElement *> footers = elementsOf<QKFooterElement>(printTemplate);
        ASSERT_EQ(footers.size(), 1);
        // Together with the printable area this pins the footer from both sides. On a sheet 792
        // high its lower edge must lie beyond 732 and no lower than 774.
        EXPECT_GT(footers.first()->frame().bottom(), sheet.height() - 60);
        EXPECT_TRUE(footers.first()->showsPageNumbers());
        // Allows a margin of 40 on each side and 3 % of tolerance. For a width of 612 the minimum
        // is 532 * 0.97 = 516.04, so a table of 515, the full width between the margins of a 595
        // wide sheet, fails there. Types without a table skip the loop.
        for (const QKContextItemsElement *items : elementsOf<QKContextItemsElement>(printTemplate))
            EXPECT_GE(items->width(), (sheet.width() - 2 * 40) * 0.97) << describe(items);
    }
}

// Compares the frames of all elements pair by pair. Two content elements must not overlap at all,
// while a decoration may lie under content if it holds it completely.
TEST_F(QKBuiltInTemplatesTest, ContentNeverOverlapsAndFramesHoldWhatTheyCross)
{
    for (const Combination &combination : allCombinations()) {
        SCOPED_TRACE(combination.name());
        QKPrintTemplate *printTemplate = load(combination);
        const QList<QKPrintElement *> &elements = printTemplate->elements();
        for (qsizetype i = 0; i < elements.size(); ++i) {
            const QKPrintElement *a = elements.at(i);
            // Starting after i visits each pair once and never compares an element with itself.
            for (qsizetype j = i + 1; j < elements.size(); ++j) {
                const QKPrintElement *b = elements.at(j);
                const QRectF overlap = a->frame().intersected(b->frame());
                // Frames that merely touch have an empty intersection. The area limit also
                // forgives slivers from floating-point rounding: a strip 100 wide and 0.00001 high
                // has an area of 0.001 and is ignored.
                if (overlap.isEmpty() || overlap.width() * overlap.height() < 0.01)
                    continue;
                if (!isDecoration(a) && !isDecoration(b)) {
                    ADD_FAILURE() << describe(a) << " overlaps " << describe(b);
                    continue;
                }
                // A box or a line only frames, heads or underlines content: what it touches
                // lies inside it, and it is drawn behind.
                const QKPrintElement *decoration = isDecoration(a) ? a : b;
                // At least one of the two is a decoration here. If both are, a is taken as the
                // decoration and b turns out to be one as well, so the pair is skipped: lines and
                // boxes may cross each other freely.
                const QKPrintElement *content = decoration == a ? b : a;
                if (isDecoration(content))
                    continue;
                EXPECT_TRUE(decoration->frame().contains(content->frame()))
                    << describe(decoration) << " cuts " << describe(content);
                // Strictly below: an equal z-order fails too.
                EXPECT_LT(decoration->zOrder(), content->zOrder()) << describe(decoration);
            }
        }
        // White text only on a filled box.
        for (const QKTextElement *text : elementsOf<QKTextElement>(printTemplate)) {
            // Lightness runs from 0 to 255. Text from 200 upwards counts as white and needs a dark
            // ground; darker text is readable on bare paper and is skipped.
            if (text->textColor().lightness() < 200)
                continue;
            bool onFill = false;
            // A single box must hold the whole text; two dark boxes that each cover half of it do
            // not add up. isValid() is needed because an invalid colour, meaning no fill, still
            // returns component values that could pass for a dark one.
            for (const QKBoxElement *box : elementsOf<QKBoxElement>(printTemplate))
                onFill |= box->fillColor().isValid() && box->fillColor().lightness() < 128
                    && box->frame().contains(text->frame());
            EXPECT_TRUE(onFill) << describe(text);
        }
    }
}

// Checks what each type contains, in every style, against a table of expectations. Positions play
// no part here.
TEST_F(QKBuiltInTemplatesTest, EachTypeHasTheElementsItsDocumentNeeds)
{
    // What one type must show. With parties set, both address blocks and also the logo and
    // signature images are expected; without it, none of them. The vatColumns flag covers the VAT
    // columns and the VAT summary together. A field named in neither fields nor absent is not
    // checked.
    struct Expectation
    {
        QKPrintTemplateType type;
        bool parties;
        bool items;
        bool vatColumns;
        bool qrCode;
        QList<Field> fields;
        QList<Field> absent;
    };
    // The QR code is expected on the two types that must also show the bank account and the
    // variable symbol, the invoice and the advance bill. The job offer is the one type without an
    // items table. The overviews have a table but no parties.
    const QList<Expectation> expectations = {
        {QKPrintTemplateType::Invoice, true, true, true, true,
            {Field::Title, Field::DateOfIssue, Field::DateOfTaxableSupply, Field::DueDate, Field::VariableSymbol,
                Field::BankAccountNumber, Field::IBAN, Field::TotalVATExclusive, Field::TotalVAT,
                Field::TotalVATInclusive, Field::AdvanceBillsDeducted, Field::AmountToPay},
            {}},
        {QKPrintTemplateType::DeliveryNote, true, true, false, false,
            {Field::Title, Field::DeliveryNoteNumber, Field::DateOfIssue},
            {Field::BankAccountNumber, Field::DueDate, Field::AmountToPay}},
        {QKPrintTemplateType::CashReceipt, true, true, true, false,
            {Field::Title, Field::DateOfIssue, Field::PaidDate, Field::TotalVAT, Field::TotalVATInclusive,
                Field::AdvanceBillsDeducted, Field::AmountToPay},
            {Field::DueDate, Field::BankAccountNumber}},
        {QKPrintTemplateType::CashierDocument, true, true, true, false,
            {Field::Title, Field::DateOfIssue, Field::Text, Field::TotalVATInclusive}, {Field::DueDate}},
        {QKPrintTemplateType::JobOffer, true, false, false, false,
            {Field::Title, Field::DateOfIssue, Field::Text, Field::TotalVATInclusive}, {Field::DueDate}},
        {QKPrintTemplateType::AdvanceBill, true, true, false, true,
            {Field::Title, Field::DueDate, Field::VariableSymbol, Field::BankAccountNumber, Field::AmountToPay},
            {Field::DateOfTaxableSupply}},
        {QKPrintTemplateType::InvoicesOverview, false, true, true, false, {Field::Title}, {}},
        {QKPrintTemplateType::StorageOverview, false, true, true, false, {Field::Title}, {}},
        {QKPrintTemplateType::JourneyLog, false, true, true, false, {Field::Title}, {}},
        {QKPrintTemplateType::IncomeExpenseOverview, false, true, true, false, {Field::Title}, {}},
        {QKPrintTemplateType::CashflowOverview, false, true, true, false, {Field::Title}, {}},
        {QKPrintTemplateType::VATOverview, false, true, true, false, {Field::Title}, {}},
        {QKPrintTemplateType::YearlyOverview, false, true, true, false, {Field::Title}, {}},
    };
    // A type added to the built-in set fails here until it gets a row in the table.
    ASSERT_EQ(expectations.size(), QKBuiltInTemplates::templateTypes().size());
    for (const Expectation &expected : expectations) {
        for (QKBuiltInTemplateStyle style : QKBuiltInTemplateStyleAllValues()) {
            // The checks below read content and alignment but no coordinates, so one paper is
            // enough.
            const Combination combination {expected.type, style, QKPaperSizeType::A4};
            SCOPED_TRACE(combination.name());
            QKPrintTemplate *printTemplate = load(combination);

            // Collected as a set, so the comparison asks which parties are present: a missing one
            // fails, and so does any address type besides these two.
            QSet<int> addressTypes;
            for (const QKAddressElement *address : elementsOf<QKAddressElement>(printTemplate))
                addressTypes.insert(address->addressType());
            const QSet<int> bothParties {QKAddressElement::Supplier, QKAddressElement::Customer};
            EXPECT_EQ(addressTypes, expected.parties ? bothParties : QSet<int>());

            const QList<QKContextItemsElement *> items = elementsOf<QKContextItemsElement>(printTemplate);
            // Must be an ASSERT, since first() below needs an element to return.
            ASSERT_EQ(items.size(), expected.items ? 1 : 0);
            if (expected.items) {
                EXPECT_EQ(items.first()->showsVATColumns(), expected.vatColumns);
                EXPECT_EQ(items.first()->showsVATSummary(), expected.vatColumns);
            }
            EXPECT_EQ(elementsOf<QKQRCodeElement>(printTemplate).size(), expected.qrCode ? 1 : 0);

            const QSet<int> fields = fieldsOf(printTemplate);
            for (Field field : expected.fields)
                EXPECT_TRUE(fields.contains(int(field))) << "missing field " << int(field);
            for (Field field : expected.absent)
                EXPECT_FALSE(fields.contains(int(field))) << "field " << int(field) << " has no place here";

            QSet<int> imageSources;
            for (const QKImageElement *image : elementsOf<QKImageElement>(printTemplate)) {
                imageSources.insert(image->imageSource());
                EXPECT_TRUE(image->keepsAspectRatio());
            }
            const QSet<int> logoAndSignature {QKImageElement::CompanyLogo, QKImageElement::Signature};
            EXPECT_EQ(imageSources, expected.parties ? logoAndSignature : QSet<int>());

            // Amounts and totals read in one column, flush right.
            for (const QKContextFieldElement *field : elementsOf<QKContextFieldElement>(printTemplate)) {
                // The condition spans a range of the enumeration, so a field inserted between
                // these two enumerators must be aligned right as well. Amounts placed as tokens
                // inside a text are not reached by this loop.
                if (field->documentField() >= int(Field::TotalVATExclusive)
                    && field->documentField() <= int(Field::AmountToPay)) {
                    EXPECT_EQ(field->alignment(), int(QKPrintTextAlignment::Right)) << describe(field);
                }
            }
        }
    }
}

TEST_F(QKBuiltInTemplatesTest, TheThreeStylesLookDifferent)
{
    // The marks by which a style is recognised. A stroked box has a visible outline; the band is a
    // dark filled box that spans more than 80 % of the sheet. Classic has outlines, Modern the
    // band, Simple neither.
    struct Look
    {
        QKBuiltInTemplateStyle style;
        QString family;
        bool strokedBoxes;
        bool filledBand;
    };
    const QList<Look> looks = {
        {QKBuiltInTemplateStyle::Classic, QStringLiteral("Liberation Serif"), true, false},
        {QKBuiltInTemplateStyle::Modern, QStringLiteral("DejaVu Sans"), false, true},
        {QKBuiltInTemplateStyle::Simple, QStringLiteral("Liberation Sans"), false, false},
    };
    for (const Look &look : looks) {
        for (QKPrintTemplateType type : QKBuiltInTemplates::templateTypes()) {
            const Combination combination {type, look.style, QKPaperSizeType::A4};
            SCOPED_TRACE(combination.name());
            QKPrintTemplate *printTemplate = load(combination);
            for (const QKFont *font : printTemplate->fonts())
                EXPECT_EQ(font->family(), look.family);
            int stroked = 0;
            bool band = false;
            const qreal width = QKBuiltInTemplates::sheetSize(type, QKPaperSizeType::A4).width();
            for (const QKBoxElement *box : elementsOf<QKBoxElement>(printTemplate)) {
                // An outline counts only with both a valid colour and a width above zero. The bool
                // adds 1 or 0 to the counter.
                stroked += box->strokeColor().isValid() && box->lineWidth() > 0;
                // On a sheet 595 wide the box must be wider than 476, so a small dark box, such as
                // one behind a single heading, is not taken for the band.
                band |= box->fillColor().isValid() && box->fillColor().lightness() < 128 && box->width() > width * 0.8;
            }
            // The overview is a heading and a table: only the type face tells its style.
            if (QKPrintTemplateTypeIsDocument(type)) {
                EXPECT_EQ(stroked > 0, look.strokedBoxes);
            }
            // Unlike the outlines, the band is checked on the overviews too.
            EXPECT_EQ(band, look.filledBand);
            // Stricter than the two checks above, which would let a pale box without an outline
            // through: Simple may have no box of any kind.
            if (look.style == QKBuiltInTemplateStyle::Simple) {
                EXPECT_TRUE(elementsOf<QKBoxElement>(printTemplate).isEmpty());
            }
        }
    }
}

// Goes through the print preferences rather than load(), to check that they pick the layout by the
// account's current paper.
TEST_F(QKBuiltInTemplatesTest, PrintPreferencesAndTheEditorGetTheLayoutsForTheAccountsPaper)
{
    QKPrintPreferences *preferences = account->printPreferences();
    QKPrintTemplate *a4
        = preferences->builtInTemplateOfType(QKPrintTemplateType::Invoice, QKBuiltInTemplateStyle::Modern);
    EXPECT_FALSE(elementsOf<QKContextItemsElement>(a4).isEmpty());
    EXPECT_FALSE(preferences->defaultTemplateOfType(QKPrintTemplateType::AdvanceBill)->elements().isEmpty());

    preferences->setPaperSizeType(QKPaperSizeType::USLetter);
    QKPrintTemplate *letter
        = preferences->builtInTemplateOfType(QKPrintTemplateType::Invoice, QKBuiltInTemplateStyle::Modern);
    // A change of paper must yield another template, not the one handed out before. The assertion
    // stops the test because the comparisons below would otherwise set a template against itself.
    // They also read a4 again, so it has to outlive the change.
    ASSERT_NE(letter, a4);
    // The bounding rectangle of all elements. Uniting with the initial null rectangle returns the
    // other one unchanged, so the sheet's origin does not creep in.
    auto extent = [](const QKPrintTemplate *printTemplate) {
        QRectF united;
        for (const QKPrintElement *element : printTemplate->elements())
            united = united.united(element->frame());
        return united;
    };
    // The papers differ by 612 - 595 = 17 in width; a gain of at least 15 leaves a little room for
    // rounding in the layout.
    EXPECT_GE(extent(letter).right(), extent(a4).right() + 15) << "US Letter is wider: the layout uses it";
    EXPECT_LE(extent(letter).right(), 612);
    // Letter is shorter than A4, 792 against 842, so a layout merely widened from A4 could run off
    // the foot of the sheet.
    EXPECT_LE(extent(letter).bottom(), 792);

    // "Replace" in the editor: the built-in content, the template's own name kept by the caller.
    auto *custom = new QKPrintTemplate(account);
    custom->setTemplateType(QKPrintTemplateType::CashReceipt);
    preferences->addTemplate(custom);
    // Loading returns the list of problems, so an empty list means success. The type is read again
    // afterwards because the dictionary must not leave the template with another one.
    EXPECT_TRUE(custom
                    ->loadFromDictionary(QKPrintTemplate::dictionaryRepresentationOfDefaultPrintTemplateOfType(
                        QKPrintTemplateType::CashReceipt, QKBuiltInTemplateStyle::Simple, preferences->paperSizeType()))
                    .isEmpty());
    EXPECT_EQ(custom->templateType(), QKPrintTemplateType::CashReceipt);
    EXPECT_EQ(elementsOf<QKAddressElement>(custom).size(), 2);

    // Every type has its layout now, the account's overviews too.
    EXPECT_FALSE(
        preferences->builtInTemplateOfType(QKPrintTemplateType::YearlyOverview, QKBuiltInTemplateStyle::Classic)
            ->elements()
            .isEmpty());
}

// A plain TEST, since the images come from the compiled-in resources and need no account.
TEST(QKBuiltInTemplateStylePreviewTest, EveryStyleHasAPreviewImage)
{
    for (QKBuiltInTemplateStyle style : QKBuiltInTemplateStyleAllValues()) {
        const QString path = QStringLiteral(":/images/%1.svg").arg(QKBuiltInTemplateStylePreviewImage(style));
        EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
        // Existence alone would accept a damaged file. QImage has to decode it as well, which for
        // SVG takes Qt's SVG image plugin; without it the image is null.
        EXPECT_FALSE(QImage(path).isNull()) << path.toStdString();
    }
}

} // namespace
