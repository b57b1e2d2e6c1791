/*
 * Opens a change group in the context on construction and ends it once, keeping or undoing the
 * changes; m_open turns later calls, including the destructor's after commit(), into no-ops. The
 * context must outlive the guard.
 */
#include "FimboCore/store/QKChangeGuard.h"

#include "FimboCore/store/QKManagedObjectContext.h"

QKChangeGuard::QKChangeGuard(QKManagedObjectContext *context)
    : m_context(context)
    , m_mark(context->beginChangeGroup())
{ }

QKChangeGuard::~QKChangeGuard()
{
    rollback();
}

void QKChangeGuard::commit()
{
    if (!m_open)
        return;
    m_open = false;
    m_context->endChangeGroup(m_mark, true);
}

void QKChangeGuard::rollback()
{
    if (!m_open)
        return;
    m_open = false;
    m_context->endChangeGroup(m_mark, false);
}
