/*
 * Takes a handler out of every live centre as it is destroyed.
 */
#include "QKCore/QKURLHandler.h"

#include "QKCore/QKURLHandlingCenter.h"

QKURLHandler::~QKURLHandler()
{
    QKURLHandlingCenter::forgetHandlerEverywhere(this);
}
