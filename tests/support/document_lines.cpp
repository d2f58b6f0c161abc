/*
 * Builds a posting line from the defaults of `InitEntegRec` and overwrites only the six fields
 * given, so all others keep their initial values.
 */
#include "support/document_lines.h"

namespace tavelmor {

Enteg_rec DocumentLine(const QString& code, const QString& key, const QDate& date, const QString& account,
                       const Decimal& amount, const QString& description)
{
    Enteg_rec line = InitEntegRec();
    line.MGecDK = code;
    line.EntegrefKey = key;
    line.Tarih = date;
    line.Kod = account;
    line.Tutar = amount;
    line.Aciklama = description;
    return line;
}

} // namespace tavelmor
