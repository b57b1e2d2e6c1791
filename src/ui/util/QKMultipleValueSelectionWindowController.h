#pragma once

#include "QKCoreUI/QKWindowController.h"
#include "QKCoreUI/bindings/QKArrayController.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>

class QKArrayControllerModel;
class QTableView;

// One value the user may pick: shown by its title, returned as it is.
struct QKMultipleValueSelectionItem
{
    QString title;
    QVariant representedValue;
};

// A row of the sheet's list; its check box is bound to `selected`.
class _QKMultipleValueSelectionItem : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool selected READ selected WRITE setSelected NOTIFY selectedChanged)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QVariant representedObject READ representedObject CONSTANT)

public:
    _QKMultipleValueSelectionItem(const QString &title, const QVariant &representedObject, QObject *parent);

    bool selected() const { return m_selected; }
    void setSelected(bool selected);
    QString title() const { return m_title; }
    QVariant representedObject() const { return m_representedObject; }

signals:
    void selectedChanged();

private:
    bool m_selected = true;
    QString m_title;
    QVariant m_representedObject;
};

class QKWindowController;

class QKMultipleValueSelectionWindowControllerDelegate
{
public:
    virtual ~QKMultipleValueSelectionWindowControllerDelegate() = default;
    // The ticked values in the order they were given (possibly none).
    virtual void multipleValueSelectionWindowController(
        QKWindowController *controller, const QVariantList &didSelectItems)
        = 0;
    virtual void multipleValueSelectionWindowControllerDidCancel(QKWindowController *controller) = 0;
};

// A sheet listing values with check boxes, all ticked at first; Done reports the ticked
// values, Cancel only the cancellation, each after the sheet has closed.
class QKMultipleValueSelectionWindowController final : public QKWindowController
{
    Q_OBJECT

public:
    static QKMultipleValueSelectionWindowController *selectionControllerWithAllowedValues(
        const QList<QKMultipleValueSelectionItem> &allowedValues, QObject *parent = nullptr);
    ~QKMultipleValueSelectionWindowController() override;

    QList<QKMultipleValueSelectionItem> allowedValues() const { return m_allowedValues; }
    QList<_QKMultipleValueSelectionItem *> items() const { return _items; }

    QKMultipleValueSelectionWindowControllerDelegate *delegate() const { return m_delegate; }
    void setDelegate(QKMultipleValueSelectionWindowControllerDelegate *delegate) { m_delegate = delegate; }

    void done(QObject *sender = nullptr);
    void cancel(QObject *sender = nullptr);

    QTableView *tableView() const { return m_tableView; }

protected:
    QWidget *loadWindow() override;
    void windowDidLoad() override;

private:
    explicit QKMultipleValueSelectionWindowController(QObject *parent);
    void closeSheet(int response);

    QPointer<QKArrayController> _controller;
    QList<_QKMultipleValueSelectionItem *> _items;
    QList<QKMultipleValueSelectionItem> m_allowedValues;
    QKMultipleValueSelectionWindowControllerDelegate *m_delegate = nullptr;
    QPointer<QTableView> m_tableView;
    QKArrayControllerModel *m_model = nullptr;
};
