#pragma once

#include "ui/controls/popup_buttons/QKEntityPopUpButton.h"

#include <QPointer>
#include <QString>

class QKKeyPathObserver;

// An entity pop-up whose items stand for the raw numbers of an enumeration (title, tag and
// represented object the number). Bound to a stored number, it shows that number's item after
// every reload (the first item only when the number is not listed) and writes the user's
// choice; its own selections never write back.
class QKRawValuePopUpButton : public QKEntityPopUpButton
{
    Q_OBJECT

public:
    explicit QKRawValuePopUpButton(QWidget *parent = nullptr);
    ~QKRawValuePopUpButton() override;

    void awakeFromNib() override;
    void bindSelectedValue(QObject *object, const QString &keyPath);

    // The number of an item (its tag), or -1.
    static int tagOfItem(const QAction *item);

protected:
    bool event(QEvent *event) override;
    // An item for the raw value, for the subclass's list of items.
    QAction *rawValueItem(const QString &title, int rawValue);

private:
    void showStoredValue();
    void userDidChooseValue(QAction *item);

    QPointer<QObject> m_boundObject;
    QString m_boundKeyPath;
    QKKeyPathObserver *m_boundObserver = nullptr;
};
