#pragma once

#include "QKCoreUI/bindings/QKArrayController.h"
#include "QKCoreUI/bindings/QKArrayControllerModel.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QTableView;

// A list of a preference pane: a table over an array controller, edited in place, with add and
// remove buttons under it and a line that says why an edit was refused.
class QKPreferenceListEditor : public QWidget
{
    Q_OBJECT

public:
    using Column = QKArrayControllerModel::Column;
    // Why `value` may not go to `keyPath` of `object`; empty when it may.
    using Validator = std::function<QString(QObject *object, const QString &keyPath, const QVariant &value)>;

    QKPreferenceListEditor(QKArrayController *controller, const QList<Column> &columns, QWidget *parent = nullptr);
    ~QKPreferenceListEditor() override;

    QKArrayController *arrayController() const { return m_controller; }
    QKArrayControllerModel *model() const { return m_model; }
    QTableView *tableView() const { return m_tableView; }
    QPushButton *addButton() const { return m_addButton; }
    QPushButton *removeButton() const { return m_removeButton; }
    QLabel *messageLabel() const { return m_messageLabel; }

    void setValidator(Validator validator);
    // Shows a refusal under the table (empty text hides it).
    void showMessage(const QString &message);

signals:
    void addClicked();
    void removeClicked();

private:
    QKArrayController *m_controller;
    QKArrayControllerModel *m_model;
    QTableView *m_tableView;
    QPushButton *m_addButton = nullptr;
    QPushButton *m_removeButton = nullptr;
    QLabel *m_messageLabel;
};
