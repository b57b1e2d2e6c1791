#pragma once

#include "ui/controllers/preferences/QKAccountBoundPreferencePaneViewController.h"

class QKArrayController;
class QKPreferenceListEditor;

// The fields the user adds to documents, with the value new documents start with.
class QKCustomFieldsPreferencePaneViewController : public QKAccountBoundPreferencePaneViewController
{
    Q_OBJECT

public:
    explicit QKCustomFieldsPreferencePaneViewController(QObject *parent = nullptr);

    QString paneName() const override;
    QIcon paneIcon() const override;

    QKArrayController *customFieldsArrayController() const { return m_customFieldsArrayController; }
    QKPreferenceListEditor *listEditor() const { return m_listEditor; }

public slots:
    void addCustomField(QObject *sender = nullptr);
    // The selected field, without confirmation; documents' values of it lose their field.
    void removeCustomField(QObject *sender = nullptr);

protected:
    QWidget *createContentView(QWidget *parent) override;
    void accountDidChange() override;

private:
    void reload();

    QKArrayController *m_customFieldsArrayController;
    QKPreferenceListEditor *m_listEditor = nullptr;
    QMetaObject::Connection m_listConnection;
};
