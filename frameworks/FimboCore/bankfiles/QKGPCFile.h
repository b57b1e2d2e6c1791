#pragma once

#include "FimboCore/bankfiles/QKBankStatementFile.h"

#include <QByteArray>
#include <QString>

#include <memory>

// A statement of a bank's GPC export, every movement with all 128 columns: the records 074
// and 075 that QKABORecordReader reads and documents.
class QKGPCFile : public QKBankStatementFile
{
    Q_OBJECT

public:
    static QKResult<std::shared_ptr<QKBankStatementFile>> fromFile(const QString &path);
    // `fileName` names the bytes in errors.
    static QKResult<std::shared_ptr<QKBankStatementFile>> fromData(const QByteArray &data, const QString &fileName);

    QString accountName() const { return m_accountName; }

private:
    QKGPCFile() = default;

    QString m_accountName;
};
