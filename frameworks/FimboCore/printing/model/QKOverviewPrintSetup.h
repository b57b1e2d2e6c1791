#pragma once

#include <QObject>

// The additional context of an overview print (QKPrintSetup::additionalContext): what the
// overview's sheet or the printing module lets the user choose. Subclasses are plain value
// holders whose properties the sheets bind to.
class QKOverviewPrintSetup : public QObject
{
    Q_OBJECT

public:
    explicit QKOverviewPrintSetup(QObject *parent = nullptr);
};
