#pragma once

#include "ui/controllers/preferences/QKAccountBoundPreferencePaneViewController.h"

class QKArrayController;
class QKPreferenceListEditor;

// The document types (abbreviation and name), edited in place, added and removed. The types
// the program itself files documents under keep their abbreviation and cannot be removed.
class QKDocumentTypesPreferencePaneViewController : public QKAccountBoundPreferencePaneViewController
{
    Q_OBJECT

public:
    explicit QKDocumentTypesPreferencePaneViewController(QObject *parent = nullptr);

    QString paneName() const override;
    QIcon paneIcon() const override;

    QKArrayController *documentTypesArrayController() const { return m_documentTypesArrayController; }
    QKPreferenceListEditor *listEditor() const { return m_listEditor; }

    // The abbreviations the program looks document types up by ("PP", "PV", "BV").
    static bool isProgramAbbreviation(const QString &abbreviation);

public slots:
    void addDocumentType(QObject *sender = nullptr);
    // Documents of the removed type lose the reference.
    void removeDocumentType(QObject *sender = nullptr);

protected:
    QWidget *createContentView(QWidget *parent) override;
    void accountDidChange() override;

private:
    void reload();

    QKArrayController *m_documentTypesArrayController;
    QKPreferenceListEditor *m_listEditor = nullptr;
    QMetaObject::Connection m_listConnection;
};
