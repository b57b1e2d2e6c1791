/*
 * Builds a searchable two-column list and reports the entry picked from it to the button. loadView
 * creates the widgets and the array controller that holds the entries; the model shows that
 * controller's arranged objects in the table. Typing sets a filter on the array controller, while
 * a double click or Enter ends in _chooseItem, which calls didSelectItem on the button. Since
 * filtering changes which entry a row stands for, rows are looked up in the arranged list and
 * never in m_items.
 */
#include "ui/controls/buttons/selectors/abstract/_QKSimpleListSelectorViewController.h"

#include "QKCore/Localized.h"
#include "QKCoreUI/QKInterfaceLocalization.h"
#include "QKCoreUI/bindings/QKArrayController.h"
#include "QKCoreUI/bindings/QKArrayControllerModel.h"
#include "ui/controls/buttons/selectors/abstract/QKSelectorItem.h"
#include "ui/controls/buttons/selectors/abstract/QKSimpleListSelectorButton.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>
#include <QWidget>

namespace {
constexpr int DefaultTitleColumnWidth = 200;
constexpr int DefaultValueColumnWidth = 60;
} // namespace

_QKSimpleListSelectorViewController::_QKSimpleListSelectorViewController(
    const QList<QObject *> &items, QKSimpleListSelectorButton *button, const QString &nibName)
    : QKViewController(nibName)
    , m_items(items)
    , m_selectorButton(button)
{
    // Adopted entries are destroyed with this controller; entries that already have a parent stay
    // with it. Null entries are skipped here.
    for (QObject *item : items) {
        if (item && !item->parent())
            item->setParent(this);
    }
}

_QKSimpleListSelectorViewController::~_QKSimpleListSelectorViewController() = default;

QWidget *_QKSimpleListSelectorViewController::loadView()
{
    auto *view = new QWidget;
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(8, 8, 8, 8);

    auto *search = new QLineEdit(view);
    search->setObjectName(QStringLiteral("searchField"));
    search->setPlaceholderText(QStringLiteral("Search"));
    search->setClearButtonEnabled(true);
    layout->addWidget(search);

    auto *table = new QTableView(view);
    table->setObjectName(QStringLiteral("tableView"));
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    // The column widths are set by hand further down, so the last column must not stretch over
    // them.
    table->horizontalHeader()->setStretchLastSection(false);
    table->setMinimumSize(DefaultTitleColumnWidth + DefaultValueColumnWidth + 24, 260);
    layout->addWidget(table);

    auto *empty = new QLabel(QStringLiteral("No Items"), view);
    empty->setObjectName(QStringLiteral("emptyLabel"));
    empty->setAlignment(Qt::AlignCenter);
    layout->addWidget(empty);

    QKInterfaceLocalization::localize(view);

    m_arrayController = new QKArrayController(this);
    m_arrayController->setAvoidsEmptySelection(false);
    m_arrayController->setContent(m_items);
    m_model = new QKArrayControllerModel(m_arrayController, this);
    // The order of the columns matters: the width code below takes column 0 for the title and the
    // last one for the value.
    m_model->addColumn(QStringLiteral("title"), Localized("Name"));
    m_model->addColumn(QStringLiteral("stringValue"), Localized("Value"));
    m_model->attachView(table);
    // Widths can be set only once the table has its model, because a header without sections
    // ignores them.
    table->setColumnWidth(0, DefaultTitleColumnWidth);
    table->setColumnWidth(1, DefaultValueColumnWidth);

    connect(table, &QAbstractItemView::doubleClicked, this,
        [this](const QModelIndex &index) { _chooseItem(index.isValid() ? index.row() : -1); });
    connect(search, &QLineEdit::textChanged, this, [this, search] { searchFieldTextChanged(search); });
    // Enter chooses the highlighted row, from the list or from the search field above it.
    table->installEventFilter(this);
    search->installEventFilter(this);

    double width = m_selectorButton ? m_selectorButton->suggestedValueColumnWidth() : 0.0;
    if (width > 0.0) {
        const int last = m_model->columnCount() - 1;
        // Never narrower than its header needs ("Hodnota" is wider than the codes below it).
        width = qMax(width, double(table->horizontalHeader()->sectionSizeHint(last)));
        // The title column takes up the difference, less 3 pixels. With the default 200 and 60 and
        // a wanted width of 100, delta is 60 - 100 - 3 = -43, so the title gets 157 and the value
        // 100.
        const double delta = table->columnWidth(last) - width - 3.0;
        table->setColumnWidth(0, qRound(table->columnWidth(0) + delta));
        table->setColumnWidth(last, qRound(width));
    }

    // Decided once, from the unfiltered entries: a search without hits shows an empty table, and
    // the label stays hidden.
    empty->setVisible(m_items.isEmpty());
    table->setVisible(!m_items.isEmpty());
    m_tableView = table;
    m_emptyLabel = empty;
    return view;
}

void _QKSimpleListSelectorViewController::_chooseItem(int clickedRow)
{
    if (clickedRow < 0 || !m_arrayController)
        return;
    // With a filter that leaves only the third entry, row 0 is that third entry.
    const QList<QObject *> arranged = m_arrayController->arrangedObjects_fix();
    if (clickedRow >= arranged.size())
        return;
    if (m_selectorButton)
        m_selectorButton->didSelectItem(QVariant::fromValue(arranged.at(clickedRow)));
}

// Enter picks the selected row and is consumed there. With no row selected, the key goes on to the
// base class and the widget handles it as usual.
bool _QKSimpleListSelectorViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && m_tableView
        && (watched == m_tableView || qobject_cast<QLineEdit *>(watched))) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Key_Return is the main key, Key_Enter the one on the keypad.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            const QModelIndexList selected
                = m_tableView->selectionModel() ? m_tableView->selectionModel()->selectedRows() : QModelIndexList();
            const int row = !selected.isEmpty() ? selected.first().row() : -1;
            if (row >= 0) {
                _chooseItem(row);
                return true;
            }
        }
    }
    return QKViewController::eventFilter(watched, event);
}

void _QKSimpleListSelectorViewController::searchFieldTextChanged(QLineEdit *searchField)
{
    if (!m_arrayController || !searchField)
        return;
    if (searchField->text().isEmpty()) {
        // An empty field removes the filter altogether, so a custom predicate isn't asked about
        // empty text here.
        m_arrayController->setFilterPredicate({});
        return;
    }
    // The predicate reads the field's current text, as the array controller may re-filter later.
    QPointer<QLineEdit> field(searchField);
    // The custom predicate is looked up at each call, so one set after typing began counts from
    // the next filtering on. If the field is gone, the text is empty.
    m_arrayController->setFilterPredicate([this, field](const QObject *item) {
        const QString text = field ? field->text() : QString();
        if (m_customSearchPredicate)
            return m_customSearchPredicate(const_cast<QObject *>(item), text);
        return itemMatchesText(item, text);
    });
}

bool _QKSimpleListSelectorViewController::itemMatchesText(const QObject *item, const QString &text)
{
    // The entry arrives as a plain QObject, so the cast goes across to its QKSelectorItem side; an
    // object without one never matches.
    const auto *entry = dynamic_cast<const QKSelectorItem *>(item);
    if (!entry)
        return false;
    return entry->title().contains(text, Qt::CaseInsensitive)
        || entry->stringValue().contains(text, Qt::CaseInsensitive);
}
