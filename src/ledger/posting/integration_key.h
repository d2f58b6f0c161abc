#pragma once

// ENTEGREFKEY: the key that a posting module writes on its journal lines and cash movements. Its first two characters
// are the module that posted; the rest is read by fixed positions, which count from 1.

#include <QString>
#include <QStringList>

namespace tavelmor {

namespace integration {
/// The modules that write keys.
enum Source {
    Invoices = 1,
    Customers = 5,
    Cash = 6,
    NotesReceivable = 7,
    NotesPayable = 8,
    ChequesReceived = 9,
    ChequesIssued = 10,
    Slips = 11,
    Producers = 21,
    Bank = 37,
};
} // namespace integration

/// A number or code as its document keeps it, where a key holds it padded with blanks to its width.
inline QString WithoutPadding(QString text)
{
    while (text.endsWith(u' '))
        text.chop(1);
    return text;
}

struct IntegrationKey {
    QString text;

    QString Copy(int position, int count = -1) const { return text.mid(position - 1, count); }
    /// A field of the key as its document keeps it.
    QString Field(int position, int count = -1) const { return WithoutPadding(Copy(position, count)); }
    /// 0 when the key does not begin with a number.
    int Module() const { return Copy(1, 2).toInt(); }
    QString Kind() const { return Copy(3, 1); }
    QString SlipType() const { return Copy(9, 2); }
    /// The slip's number as a plain whole number, 0 when it is none.
    QString SlipNumber() const { return QString::number(Copy(11, 8).trimmed().toLongLong()); }
    QString BankReference() const { return Copy(6, 15); }
    int BankProgram() const { return Copy(3, 3).toInt(); }
    /// Direction, type and time of a cash entry.
    QStringList CashEntry() const
    {
        const int offset = !Kind().isEmpty() && Kind()[0].isDigit() ? int(text.indexOf(u'K')) - 2 : 0;
        return {Copy(offset + 4, 1), Copy(offset + 3, 1), Copy(offset + 11, 8)};
    }
};

} // namespace tavelmor
