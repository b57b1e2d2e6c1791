#pragma once

#include "QKCoreUI/QKWindowController.h"

#include <QPointer>
#include <QString>

#include <QLabel>

// What the About window asks of the program.
class QKAboutWindowControllerDelegate
{
public:
    virtual ~QKAboutWindowControllerDelegate() = default;
    virtual void showSupport() = 0;
};

// The About window: icon, name, version, copyright and a button to the support dialog.
class QKAboutWindowController : public QKWindowController
{
    Q_OBJECT

public:
    static QKAboutWindowController &shared();

    // Kept weakly when it is a QObject.
    QKAboutWindowControllerDelegate *delegate() const;
    void setDelegate(QKAboutWindowControllerDelegate *delegate);

    QString copyright() const { return m_copyright; }
    void setCopyright(const QString &copyright);

    QLabel *versionLabel() const { return m_version; }

public slots:
    void showSupport();

protected:
    QWidget *loadWindow() override;
    void windowDidLoad() override;

private:
    QKAboutWindowController();

    QKAboutWindowControllerDelegate *m_delegate = nullptr;
    QPointer<QObject> m_delegateObject;
    bool m_delegateIsObject = false;
    QString m_copyright;
    QPointer<QLabel> m_version;
    QPointer<QLabel> m_copyrightLabel;
};
