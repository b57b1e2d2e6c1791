/*
 * Declares the pane that edits subtypes beneath their types, with one half for income and one for
 * expenses. Each half has its own pair of array controllers, its own list editor and its own type
 * connection. Adding, removing and reloading subtypes take a Set, which incomeSet() or
 * expenseSet() supplies, so one routine can serve either half.
 */
#pragma once

#include "ui/controllers/preferences/QKAccountBoundPreferencePaneViewController.h"

class QKArrayController;
class QKPreferenceListEditor;
class QTabWidget;

// The subtypes of the income and of the expense types: the types on the left, the selected
// type's subtypes on the right, renamed in place, added and removed (not the default one).
class QKSubtypesPreferencePaneViewController : public QKAccountBoundPreferencePaneViewController
{
    Q_OBJECT

public:
    explicit QKSubtypesPreferencePaneViewController(QObject *parent = nullptr);
    ~QKSubtypesPreferencePaneViewController() override;

    QString paneName() const override;
    QIcon paneIcon() const override;

    QKArrayController *expenseSubtypesArrayController() const { return m_expenseSubtypesArrayController; }
    QKArrayController *expenseTypesArrayController() const { return m_expenseTypesArrayController; }
    QKArrayController *incomeSubtypesArrayController() const { return m_incomeSubtypesArrayController; }
    QKArrayController *incomeTypesArrayController() const { return m_incomeTypesArrayController; }
    QKPreferenceListEditor *incomeSubtypesEditor() const { return m_incomeSubtypesEditor; }
    QKPreferenceListEditor *expenseSubtypesEditor() const { return m_expenseSubtypesEditor; }
    QTabWidget *tabWidget() const { return m_tabs; }

public slots:
    void addExpenseSubtype(QObject *sender = nullptr);
    void addIncomeSubtype(QObject *sender = nullptr);
    void removeExpenseSubtype(QObject *sender = nullptr);
    void removeIncomeSubtype(QObject *sender = nullptr);

protected:
    QWidget *createContentView(QWidget *parent) override;
    void accountDidChange() override;

private:
    // Only named here: an incomplete type may be a return type or a reference parameter in a
    // declaration, but code that calls incomeSet() or expenseSet() needs the full definition
    // first.
    struct Set;
    void addSubtype(const Set &set);
    void removeSubtype(const Set &set);
    void reloadTypes();
    void reloadSubtypes(const Set &set);
    Set incomeSet() const;
    Set expenseSet() const;
    QWidget *createSetView(QWidget *parent, bool expense);

    // These four have no default initializer, unlike the editors and the tabs below, so the
    // constructor must set them before an accessor is read.
    QKArrayController *m_expenseSubtypesArrayController;
    QKArrayController *m_expenseTypesArrayController;
    QKArrayController *m_incomeSubtypesArrayController;
    QKArrayController *m_incomeTypesArrayController;
    QKPreferenceListEditor *m_incomeSubtypesEditor = nullptr;
    QKPreferenceListEditor *m_expenseSubtypesEditor = nullptr;
    QTabWidget *m_tabs = nullptr;
    // One handle per half, so that one connection can be dropped without touching the other.
    QMetaObject::Connection m_incomeTypeConnection;
    QMetaObject::Connection m_expenseTypeConnection;
};
