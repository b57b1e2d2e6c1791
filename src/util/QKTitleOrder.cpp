/*
 * Orders titles naturally in two independent ways: compare walks two texts side by side and stops
 * at the first difference, while sortKey rewrites one text for plain comparison later. A change to
 * how digits or case count in one has to be made in the other too.
 */
#include "util/QKTitleOrder.h"

int QKTitleOrder::compare(const QString &a, const QString &b)
{
    const qsizetype na = a.size();
    const qsizetype nb = b.size();
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < na && j < nb) {
        const QChar ca = a.at(i);
        const QChar cb = b.at(j);
        if (ca.isDigit() && cb.isDigit()) {
            qsizetype ei = i;
            while (ei < na && a.at(ei).isDigit())
                ++ei;
            qsizetype ej = j;
            while (ej < nb && b.at(ej).isDigit())
                ++ej;
            // Stops before the last digit, so "000" still compares as 0.
            qsizetype si = i;
            while (si < ei - 1 && a.at(si) == u'0')
                ++si;
            qsizetype sj = j;
            while (sj < ej - 1 && b.at(sj) == u'0')
                ++sj;
            // Without the zeros the longer run is the larger number, so nothing is converted or
            // can overflow: "10" has 2 digits, "9" has 1.
            const qsizetype la = ei - si;
            const qsizetype lb = ej - sj;
            if (la != lb)
                return la < lb ? -1 : 1;
            for (qsizetype k = 0; k < la; ++k) {
                const int da = a.at(si + k).digitValue();
                const int db = b.at(sj + k).digitValue();
                if (da != db)
                    return da < db ? -1 : 1;
            }
            // The runs may differ in length, so each index jumps to its own end; "a007" equals
            // "a7".
            i = ei;
            j = ej;
            continue;
        }
        const char16_t fa = ca.toCaseFolded().unicode();
        const char16_t fb = cb.toCaseFolded().unicode();
        if (fa != fb)
            return fa < fb ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < na)
        return 1;
    if (j < nb)
        return -1;
    return 0;
}

QString QKTitleOrder::sortKey(const QString &title)
{
    // A digit run becomes "0", its length without leading zeros, then its digits: it sorts
    // where a digit would among other characters, shorter numbers first.
    QString key;
    key.reserve(title.size() + 4);
    const qsizetype n = title.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = title.at(i);
        if (!c.isDigit()) {
            key.append(QChar(c.toCaseFolded().unicode()));
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < n && title.at(end).isDigit())
            ++end;
        qsizetype start = i;
        while (start < end - 1 && title.at(start).digitValue() == 0)
            ++start;
        key.append(u'0');
        // The length must precede the digits: "a9" gives "a019" and "a10" gives "a0210", so '1'
        // against '2' puts 9 first.
        key.append(QChar(char16_t(0x30 + (end - start))));
        for (qsizetype k = start; k < end; ++k)
            key.append(QChar(char16_t(u'0' + title.at(k).digitValue())));
        i = end;
    }
    return key;
}
