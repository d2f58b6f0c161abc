#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace tavelmor {

struct ReportField;

/// The sources whose rows the VAT summary's parameters restrict, by the letter under which each is kept.
struct VatSourceTable {
    QString table;
    QChar letter;
};
inline const VatSourceTable kFaturaKaynagi{"FATUIRS", u'F'};
inline const VatSourceTable kKasaKaynagi{"KASA", u'K'};
inline const VatSourceTable kTavfisKaynagi{"TAVFIS", u'M'};
inline const VatSourceTable kDekontKaynagi{"DEKOTRA", u'D'};

/// One row of KDVICMALPRM, of the session's business unit.
struct VatSourceParameters {
    QString genel;  ///< GENELKISIT, as the frame keeps it
    QString tutar;  ///< KDVTUTARKISIT
    QString matrah; ///< KDVMATRAHKISIT
    QString sira;
    QString grup;
};

/// The session's unit's row for the source; none when it has not been saved yet.
std::optional<VatSourceParameters> ReadVatSourceParameters(const VatSourceTable& source);

/// What a stored grouping must always hold besides what the user chose: a receipt's series and number, so that the
/// lines of one receipt are never summed with another's. Empty when it holds both.
QString GrupSabitAlanEkle(const QString& stored);
/// The grouping that was stored, completed by the fixed fields, as columns ("DEKOTRA.SERI_NO").
QStringList ReceiptGrouping(const QString& stored);

/// The fields that the restrictions of a source offer: all columns of its table, as `alias.COLUMN`.
QList<ReportField> VatSourceFields(const VatSourceTable& source, const QString& alias);
/// The condition of a stored restriction, made anew from its choices over the table's real columns, as `alias.COLUMN`.
/// Empty for an empty state. Raises when the state names a column that the table no longer has.
QString StoredCondition(const QString& state, const QList<ReportField>& fields);

} // namespace tavelmor
