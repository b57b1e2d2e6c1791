/*
 * Makes a statement from GPC data by handing the bytes to QKABORecordReader and copying the header
 * it answers into the statement's fields. The parsing and its errors are the reader's; this code
 * adds no checks of its own.
 */
#include "FimboCore/bankfiles/QKGPCFile.h"

#include "FimboCore/bankfiles/QKABORecordReader.h"
#include "FimboCore/bankfiles/QKBankFileText.h"

#include <utility>

QKResult<std::shared_ptr<QKBankStatementFile>> QKGPCFile::fromFile(const QString &path)
{
    const QKResult<QByteArray> data = QKBankFileText::readFile(path);
    if (!data)
        return data.error();
    return fromData(*data, QKBankFileText::displayName(path));
}

QKResult<std::shared_ptr<QKBankStatementFile>> QKGPCFile::fromData(const QByteArray &data, const QString &fileName)
{
    // Kept non-const so that the items can be moved out below.
    QKResult<QKABORecordReader::Statement> read = QKABORecordReader::read(data, fileName, false);
    if (!read)
        return read.error();
    std::shared_ptr<QKGPCFile> file(new QKGPCFile);
    const QKABORecordReader::Header &header = read->header;
    file->m_statementNumber = header.statementNumber;
    file->m_date = header.date;
    file->m_accountNumber = header.accountNumber;
    file->m_accountName = header.accountName;
    file->m_openingBalance = header.openingBalance;
    file->m_closingBalance = header.closingBalance;
    file->m_debitTurnover = header.debitTurnover;
    file->m_creditTurnover = header.creditTurnover;
    // Items are added in the order the reader gives them. Their values are moved, so read->items
    // must not be used after this loop.
    for (QKFileItem::Values &item : read->items)
        file->addItem(std::move(item));
    return std::shared_ptr<QKBankStatementFile>(file);
}
