#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

class QWidget;

// Owns one view, built on first use: `view()` calls `loadView()` and then `viewDidLoad()`.
// The nib name is kept as the view's objectName, so tests and style sheets find it.
// The controller deletes its view when it goes, unless the view went first with its window.
class QKViewController : public QObject
{
    Q_OBJECT

public:
    explicit QKViewController(const QString &nibName = QString(), QObject *parent = nullptr);
    ~QKViewController() override;

    QString nibName() const { return m_nibName; }

    // The view, loaded on first use.
    QWidget *view();
    bool isViewLoaded() const { return !m_view.isNull(); }
    // Replaces the view (the old one is deleted); viewDidLoad is not called for a set view.
    void setView(QWidget *view);

    QString title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }

    QVariant representedObject() const { return m_representedObject; }
    virtual void setRepresentedObject(const QVariant &object) { m_representedObject = object; }

    // The window that shows the view now, or none.
    QWidget *viewWindow() const;

protected:
    // Builds the view; the default is an empty widget. Subclasses build theirs in code here
    // (or in viewDidLoad on the default view).
    virtual QWidget *loadView();
    virtual void viewDidLoad() { }
    virtual void viewWillAppear() { }
    virtual void viewDidAppear() { }
    virtual void viewWillDisappear() { }
    virtual void viewDidDisappear() { }

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void adoptView(QWidget *view);

    QString m_nibName;
    QString m_title;
    QVariant m_representedObject;
    QPointer<QWidget> m_view;
    bool m_loading = false;
};
