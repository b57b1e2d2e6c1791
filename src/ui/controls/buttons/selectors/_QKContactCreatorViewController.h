#pragma once

#include "ui/controls/buttons/selectors/QKBankSelectorButton.h"
#include "ui/controls/buttons/selectors/abstract/QKSelectorButtonViewController.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

class QKEntityWithContact;

// The new-contact form of the contact creator. "Load from ARES" fills the name, DIČ and the
// registered seat (as the address) from the register by the entered IČO, off the main thread,
// with the form disabled meanwhile; an answer that comes after the popover closed is dropped.
class _QKContactCreatorViewController : public QKSelectorButtonViewController, public QKBankSelectorButtonDelegate
{
    Q_OBJECT

public:
    _QKContactCreatorViewController(QKEntityWithContact *contactOwner, QKSelectorButton *button);
    ~_QKContactCreatorViewController() override;

    // The entity whose contact is being made, or none once it went.
    QKEntityWithContact *entity() const;

    QLineEdit *nameField() const { return _nameField; }
    QLineEdit *ICOField() const { return _ICOField; }
    QLineEdit *ICO_VATField() const { return _ICO_VATField; }
    QLineEdit *DICField() const { return _DICField; }
    QLineEdit *bankCodeField() const { return _bankCodeField; }
    QLineEdit *bankAccountField() const { return _bankAccountField; }
    QLineEdit *contactPersonField() const { return _contactPersonField; }
    QPlainTextEdit *addressTextView() const { return _addressTextView; }
    QCheckBox *isForeignEntityButton() const { return _isForeignEntityButton; }
    QKBankSelectorButton *bankSelectorButton() const { return _bankSelectorButton; }
    bool isLoadingFromARES() const { return m_loading; }

    void createContact(QObject *sender = nullptr);
    void loadFromARES(QObject *sender = nullptr);

    void bankSelectorButton(QKBankSelectorButton *button, QKSelectorButtonItem *didSelectBank) override;

protected:
    QWidget *loadView() override;

private:
    void finishLookup();

    QKEntityWithContact *m_entity = nullptr;
    // The entity as the object it is, so that its going is noticed.
    QPointer<QObject> m_entityObject;
    QPointer<QLineEdit> _nameField;
    QPointer<QLineEdit> _ICOField;
    QPointer<QLineEdit> _ICO_VATField;
    QPointer<QLineEdit> _DICField;
    QPointer<QLineEdit> _bankCodeField;
    QPointer<QLineEdit> _bankAccountField;
    QPointer<QLineEdit> _contactPersonField;
    QPointer<QPlainTextEdit> _addressTextView;
    QPointer<QCheckBox> _isForeignEntityButton;
    QPointer<QKBankSelectorButton> _bankSelectorButton;
    bool m_loading = false;
};
