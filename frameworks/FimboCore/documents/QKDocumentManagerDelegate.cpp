/*
 * Defines the delegate interface's virtual destructor out of line, in one translation unit.
 */
#include "FimboCore/documents/QKDocumentManagerDelegate.h"

QKDocumentManagerDelegate::~QKDocumentManagerDelegate() = default;
