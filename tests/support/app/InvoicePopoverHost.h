#pragma once

#include "ControlsTestAccount.h"
#include "QKCoreUI/QKPopover.h"
#include "QKCoreUI/bindings/QKObjectController.h"

#include "FimboTest.h"

#include <QPointer>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include "FimboCore/model/invoicing/QKInvoice.h"

// An invoice editor as the module shows it: the invoice in an object controller, the button
// bound to it and owned by the account.
template <typename Button> class InvoicePopoverHost : public QWidget
{
public:
    InvoicePopoverHost(ControlsTestAccount &fixture, QKInvoice *invoice)
    {
        controller.setContent(invoice);
        button = new Button(this);
        button->setText(QStringLiteral("Edit…"));
        button->setOwner(&fixture);
        button->setObjectController(&controller);
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(button);
        resize(300, 200);
        show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(this));
    }

    template <typename Controller> Controller *open()
    {
        if (!button->popover())
            QTest::mouseClick(button, Qt::LeftButton);
        if (!button->popover() || !button->popover()->isShown())
            return nullptr;
        auto *content = qobject_cast<Controller *>(button->popover()->contentViewController());
        if (content) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(button->popover()->window()));
        }
        return content;
    }

    // Closes the popover and waits until its controller is gone.
    void close()
    {
        QPointer<QObject> content = button->popover() ? button->popover()->contentViewController() : nullptr;
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return bool(content.isNull()); }, FimboTest::patience));
    }

    QKObjectController controller;
    Button *button = nullptr;
};
