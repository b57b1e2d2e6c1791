#pragma once

#include "FimboCore/documents/QKAccountPromise.h"

class QKDocumentManager;

// Told, on the main thread, when the document manager's list of accounts gains or loses one.
// A delegate that is also a QObject is dropped by the manager when it is destroyed.
class QKDocumentManagerDelegate
{
public:
    virtual ~QKDocumentManagerDelegate();

    virtual void documentManagerFoundAccount(QKDocumentManager *manager, const QKAccountPromisePtr &promise) = 0;
    virtual void documentManagerRemovedAccount(QKDocumentManager *manager, const QKAccountPromisePtr &promise) = 0;
};
