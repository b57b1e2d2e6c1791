#pragma once

#include "ui/controllers/preferences/QKAccountBoundPreferencePaneViewController.h"

#include <QDate>

class QKArrayController;
class QKPreferenceListEditor;
class QKTaxDefinition;
class QKDecimal;

// The tax table: VAT rates with the days they apply to, edited in place, added and removed.
// A rate outside 0–100 %, or one that another row already gives on a day both rows cover, is
// refused.
class QKTaxTablePreferencePaneViewController : public QKAccountBoundPreferencePaneViewController
{
    Q_OBJECT

public:
    explicit QKTaxTablePreferencePaneViewController(QObject *parent = nullptr);

    QString paneName() const override;
    QIcon paneIcon() const override;

    QKArrayController *taxDefinitionsArrayController() const { return m_taxDefinitionsArrayController; }
    QKPreferenceListEditor *listEditor() const { return m_listEditor; }

    // Why `definition` may not have these values; empty when it may.
    static QString refusalFor(const QKTaxDefinition *definition, const QKDecimal &percentage, const QDate &validFrom,
        const QDate &validUntil);

public slots:
    void addTaxDefinition(QObject *sender = nullptr);
    void removeTaxDefinition(QObject *sender = nullptr);

protected:
    QWidget *createContentView(QWidget *parent) override;
    void accountDidChange() override;

private:
    void reload();

    QKArrayController *m_taxDefinitionsArrayController;
    QKPreferenceListEditor *m_listEditor = nullptr;
    QMetaObject::Connection m_listConnection;
};
