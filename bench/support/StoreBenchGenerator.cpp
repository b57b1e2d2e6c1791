/*
 * Builds made-up contacts, invoices and lines whose values depend only on the sizes and the seed,
 * so repeated runs work on the same data. writeStore opens a context on the shared model, lets
 * fill create the objects in memory, then saves them in one go. A single random generator feeds
 * fill in a fixed sequence of draws, so adding, removing or moving a draw changes the values made
 * after it.
 */
#include "support/StoreBenchGenerator.h"

#include "FimboCore/store/QKManagedObjectContext.h"
#include "FimboCore/store/QKManagedObjectModel.h"
#include "support/BenchContact.h"
#include "support/BenchInvoice.h"
#include "support/BenchInvoiceLine.h"

#include <QFile>

#include <random>

const QKManagedObjectModel &StoreBenchGenerator::model()
{
    // Built on the first call and kept until the process ends, so a context can hold its address
    // for as long as it lives. The entities are added before finish().
    static const QKManagedObjectModel *model = [] {
        auto *m = new QKManagedObjectModel(1);
        m->addEntity<BenchContact>();
        m->addEntity<BenchInvoice>();
        m->addEntity<BenchInvoiceLine>();
        m->finish();
        return m;
    }();
    return *model;
}

void StoreBenchGenerator::fill(QKManagedObjectContext &context, const Size &size, int seed)
{
    std::mt19937 random(seed);
    static const char *const cities[] = {"Praha", "Brno", "Ostrava", "Plzeň", "Liberec", "Olomouc", "České Budějovice"};
    static const char *const words[]
        = {"Konzultace", "Programování", "Licence", "Školení", "Podpora", "Hosting", "Návrh", "Doprava"};
    QList<BenchContact *> contacts;
    contacts.reserve(size.contacts);
    for (int i = 0; i < size.contacts; ++i) {
        auto *contact = new BenchContact(&context);
        contact->setName(QStringLiteral("Firma %1 s.r.o.").arg(i));
        // Needs no draw and differs for each contact: i = 3 gives 10000021, and the next line
        // makes CZ10000021 from the same sum.
        contact->setIco(QString::number(10000000 + i * 7));
        contact->setDic(QStringLiteral("CZ%1").arg(10000000 + i * 7));
        contact->setStreet(QStringLiteral("Dlouhá %1").arg(random() % 200 + 1));
        // The divisor is the number of entries in cities, as 8 is for words below; it has to
        // follow when an array changes.
        contact->setCity(QString::fromUtf8(cities[random() % 7]));
        contact->setZip(QString::number(10000 + random() % 80000));
        contact->setEmail(QStringLiteral("info%1@example.cz").arg(i));
        contact->setPhone(QStringLiteral("+420 6%1").arg(10000000 + random() % 89999999));
        contacts.append(contact);
    }
    const QDate firstDay(2022, 1, 1);
    for (int i = 0; i < size.invoices; ++i) {
        auto *invoice = new BenchInvoice(&context);
        // Offsets 0 to 1094 run from 1 January 2022 to 30 December 2024.
        const QDate sent = firstDay.addDays(int(random() % 1095));
        invoice->setYear(sent.year());
        invoice->setItemID(QStringLiteral("%1").arg(i + 1, 5, 10, QChar(u'0')));
        invoice->setText(QStringLiteral("%1 %2").arg(QString::fromUtf8(words[random() % 8])).arg(i));
        // The counter runs on across the years instead of restarting: i = 41 with a date in 2023
        // gives 202300042.
        invoice->setVariableSymbol(QStringLiteral("%1%2").arg(sent.year()).arg(i + 1, 5, 10, QChar(u'0')));
        invoice->setConstantSymbol(QStringLiteral("0308"));
        if (random() % 4 == 0)
            invoice->setNote(QStringLiteral("Splatné převodem"));
        invoice->setPaymentType(qint16(random() % 2));
        invoice->setSentDate(sent);
        invoice->setPayDueDate(sent.addDays(14));
        invoice->setDateOfTaxableSupply(sent);
        if (random() % 3 != 0)
            invoice->setPaidDate(sent.addDays(int(random() % 30)));
        // With no contacts the remainder would divide by zero, so the invoices then stay without
        // one.
        if (!contacts.isEmpty())
            invoice->setContact(contacts.at(int(random() % contacts.size())));
        QKDecimal exclusive;
        for (int l = 0; l < size.linesPerInvoice; ++l) {
            auto *line = new BenchInvoiceLine(&context);
            line->setText(QString::fromUtf8(words[random() % 8]));
            line->setUnit(QStringLiteral("ks"));
            line->setUnitCount(QKDecimal(qint64(random() % 20 + 1)));
            line->setUnitPrice(QKDecimal(qint64(random() % 1000000), 2));
            line->setVATPercentage(QKDecimal(21));
            const QKDecimal lineExclusive = line->unitCount() * line->unitPrice();
            line->setVATExclusive(lineExclusive);
            exclusive += lineExclusive;
            invoice->addLine(line);
        }
        // VAT is rounded once, on the invoice's sum: 3 × 19.99 = 59.97 gives 12.5937, so 12.59,
        // then 72.56 with VAT and 73 as the rounded sum.
        const QKDecimal vat = (exclusive * QKDecimal(21) / QKDecimal(100)).rounded(2, QKDecimal::RoundingMode::Plain);
        invoice->setVATExclusive(exclusive);
        invoice->setVAT(vat);
        invoice->setVATInclusive(exclusive + vat);
        invoice->setRoundedSum((exclusive + vat).rounded(0, QKDecimal::RoundingMode::Plain));
    }
}

QKError StoreBenchGenerator::writeStore(const QString &path, const Size &size)
{
    // Keeps the objects of an earlier store out of the new one. A file that does not exist only
    // makes remove return false, which is no error here.
    QFile::remove(path);
    QKManagedObjectContext context(&model());
    if (QKError error = context.openStore(path))
        return error;
    fill(context, size);
    return context.save();
}
