#include "QKCoreUI/QKAboutWindowController.h"

#include "QKCore/Localized.h"
#include "QKCoreUI/QKImage.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

QKAboutWindowController &QKAboutWindowController::shared()
{
    // Never deleted, so its destructor cannot run after QApplication is gone.
    static QKAboutWindowController *controller = new QKAboutWindowController;
    return *controller;
}

QKAboutWindowController::QKAboutWindowController()
    : QKWindowController(QStringLiteral("QKAboutWindow"))
{ }

QKAboutWindowControllerDelegate *QKAboutWindowController::delegate() const
{
    // m_delegate keeps its old address when a QObject delegate dies, so the emptied QPointer
    // decides. The flag tells that case from a delegate that is no QObject, whose owner must call
    // setDelegate(nullptr) before deleting it.
    if (m_delegateIsObject && !m_delegateObject)
        return nullptr;
    return m_delegate;
}

void QKAboutWindowController::setDelegate(QKAboutWindowControllerDelegate *delegate)
{
    m_delegate = delegate;
    // A cross-cast from the interface to the object behind it. It gives null for a delegate that
    // is no QObject and for nullptr, which clears the delegate.
    m_delegateObject = dynamic_cast<QObject *>(delegate);
    m_delegateIsObject = !m_delegateObject.isNull();
}

void QKAboutWindowController::setCopyright(const QString &copyright)
{
    m_copyright = copyright;
    // Null until loadWindow() has run, and again if the window is deleted; the stored text is then
    // used by the next loadWindow().
    if (m_copyrightLabel) {
        m_copyrightLabel->setText(copyright);
        m_copyrightLabel->setVisible(!copyright.isEmpty());
    }
}

void QKAboutWindowController::showSupport()
{
    if (QKAboutWindowControllerDelegate *d = delegate())
        d->showSupport();
}

QWidget *QKAboutWindowController::loadWindow()
{
    auto *window = new QWidget(nullptr, Qt::Window);
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(32, 24, 32, 24);
    layout->setSpacing(8);

    auto *icon = new QLabel(window);
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(QKImage::named(QStringLiteral("AppIcon")).pixmap(96, 96));
    layout->addWidget(icon);

    const QString name = QApplication::applicationDisplayName();
    auto *title = new QLabel(name, window);
    title->setObjectName(QStringLiteral("QKAboutName"));
    title->setAlignment(Qt::AlignCenter);
    QFont font = title->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.6);
    title->setFont(font);
    layout->addWidget(title);

    const QString version = QApplication::applicationVersion();
    // Without a version the label is still created, empty, so versionLabel() has one to return.
    m_version = new QLabel(version.isEmpty() ? QString() : Localized("Version %@", version), window);
    m_version->setObjectName(QStringLiteral("QKAboutVersion"));
    m_version->setAlignment(Qt::AlignCenter);
    m_version->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_version);

    m_copyrightLabel = new QLabel(m_copyright, window);
    m_copyrightLabel->setAlignment(Qt::AlignCenter);
    m_copyrightLabel->setVisible(!m_copyright.isEmpty());
    layout->addWidget(m_copyrightLabel);

    auto *support = new QPushButton(Localized("Support..."), window);
    support->setObjectName(QStringLiteral("QKAboutSupportButton"));
    connect(support, &QPushButton::clicked, this, &QKAboutWindowController::showSupport);
    layout->addWidget(support, 0, Qt::AlignCenter);
    return window;
}

void QKAboutWindowController::windowDidLoad()
{
    window()->setWindowTitle(Localized("About %@", QApplication::applicationDisplayName()));
}
