/*
 * Turns an ABO export into a bank statement. fromFile only fetches the bytes and the name used in
 * messages; fromData has the shared record reader parse them, then copies the header and hands
 * over the movements in order.
 */
#include "FimboCore/bankfiles/QKABOFile.h"

#include "FimboCore/bankfiles/QKABORecordReader.h"
#include "FimboCore/bankfiles/QKBankFileText.h"

#include <utility>

QKResult<std::shared_ptr<QKBankStatementFile>> QKABOFile::fromFile(const QString &path)
{
    const QKResult<QByteArray> data = QKBankFileText::readFile(path);
    if (!data)
        return data.error();
    return fromData(*data, QKBankFileText::displayName(path));
}

QKResult<std::shared_ptr<QKBankStatementFile>> QKABOFile::fromData(const QByteArray &data, const QString &fileName)
{
    // The last argument accepts movements that end early. The object is made only after the whole
    // input has read, so refused data leaves no half-filled statement.
    QKResult<QKABORecordReader::Statement> read = QKABORecordReader::read(data, fileName, true);
    if (!read)
        return read.error();
    std::shared_ptr<QKABOFile> file(new QKABOFile);
    const QKABORecordReader::Header &header = read->header;
    file->m_statementNumber = header.statementNumber;
    file->m_date = header.date;
    file->m_accountNumber = header.accountNumber;
    file->m_accountName = header.accountName;
    file->m_openingBalance = header.openingBalance;
    file->m_closingBalance = header.closingBalance;
    file->m_debitTurnover = header.debitTurnover;
    file->m_creditTurnover = header.creditTurnover;
    for (QKFileItem::Values &item : read->items)
        file->addItem(std::move(item));
    return std::shared_ptr<QKBankStatementFile>(file);
}
