/*
 * Builds the pane of a module that has nothing of its own to show yet. The icon and the name come
 * from the stored module class, and the stretches at both ends keep the block vertically centred
 * however tall the pane is.
 */
#include "ui/modules/abstract/QKPlaceholderModule.h"

#include "QKCore/Localized.h"
#include "QKCoreUI/QKImage.h"

#include <QLabel>
#include <QVBoxLayout>

QKPlaceholderModule::QKPlaceholderModule(
    const QKModuleClass &moduleClass, QKAccount *account, QKModuleDelegate *delegate)
    : QKModule(account, delegate, moduleClass.moduleNibName())
    , m_moduleClass(moduleClass)
{ }

QWidget *QKPlaceholderModule::loadView()
{
    auto *view = new QWidget();
    auto *layout = new QVBoxLayout(view);
    layout->addStretch();
    auto *icon = new QLabel(view);
    icon->setPixmap(QKImage::named(m_moduleClass.moduleIconName()).pixmap(64, 64));
    icon->setAlignment(Qt::AlignCenter);
    layout->addWidget(icon);
    auto *title = new QLabel(m_moduleClass.moduleName(), view);
    QFont font = title->font();
    font.setBold(true);
    // Scales the label's own size instead of fixing one, so 10 pt becomes 14 pt and the title
    // stays in proportion to the other labels.
    font.setPointSizeF(font.pointSizeF() * 1.4);
    title->setFont(font);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    auto *message = new QLabel(Localized("This module is not available in this version yet."), view);
    message->setObjectName(QStringLiteral("emptyStateLabel"));
    message->setAlignment(Qt::AlignCenter);
    layout->addWidget(message);
    layout->addStretch();
    return view;
}
