/*
 * Holds a year and its ledger's figures for subclasses to fill.
 */
#include "FimboCore/model/cash/QKBalance.h"

QKBalance::QKBalance(int year, QKBalanceFigures::Ledger ledger, QObject *parent)
    : QObject(parent)
    , m_year(year)
    , m_figures(ledger)
{ }
