#pragma once

#include "platform/decimal.h"

#include <QList>
#include <QString>

#include <optional>

namespace tavelmor::pages {

/// The values of one page of a period, as they are kept in BEYANBASIM: the period's key (`GetBeyanKod`), the page's
/// source ("KdvByn"), 'S' for saved values or 'P' for parameters, and the tax office. The session's business unit is
/// the rest of the key: the same key finds, reads, updates and inserts a value.
struct StoredKey {
    QString beyanKod;
    QString kaynakAdi;
    QChar kayitTip = u'S';
    QString vdKod;
};

struct StoredValue {
    QString field;
    QString value;
};

/// The most characters that a stored value keeps.
inline constexpr int kStoredValueLength = 4000;
/// The most characters of the tax office code that the values of a withholding declaration are kept under.
inline constexpr int kTaxOfficeCodeLength = 20;

/// Writes the values in one statement: a field that has a row gets the new value, the others a new row.
void SaveStoredValues(const StoredKey& key, const QList<StoredValue>& values);
/// Holds, until the transaction ends, the parameters of a period of the page `kaynakAdi` in `company`'s books, of the
/// unit and tax office: a page that stores them and a copy onto them take turns, of whichever company each works in.
void HoldStoredParameters(const QString& company, const QString& beyanKod, const QString& kaynakAdi, int unit,
                          const QString& vdKod);
/// The page's values of that key, without the rows of its annexes, in no particular order.
QList<StoredValue> ReadStoredValues(const StoredKey& key);
/// The tax office under which the period's page values of the key's kind are kept, its annexes' rows aside, whatever
/// the key's office, where one office alone keeps them; none where nothing is kept, or where several offices keep
/// values of the period.
std::optional<QString> KeptTaxOffice(const StoredKey& key);

/// Removes everything stored under that key, the page's values and its annexes' rows alike; the number removed.
int DeleteStoredValues(const StoredKey& key);
/// A page's print margins in millimetres, kept as a parameter of its own ("KdvBynInd0" for the first page).
struct PrintMargins {
    int left = 0;
    int top = 0;
};
PrintMargins ReadPrintMargins(const QString& kaynakAdi, int pageIndex, const QString& vdKod);
void SavePrintMargins(const QString& kaynakAdi, int pageIndex, const QString& vdKod, PrintMargins margins);

/// The sum of the saved cells of an annex whose column names match the LIKE pattern: exactly the rows that the annex
/// window shows for the page's key (its unit and tax office), each read by `StoredAmount`.
Decimal AnnexTotal(const StoredKey& key, const QString& annexId, const QString& fieldPattern);
/// Which annex rows an amount is summed over, by the code in another column of the row: a code equal to `equal`,
/// or, without it, between `above` and `below` (both excluded, compared as text).
struct AnnexCodeRange {
    QString equal;
    QString above;
    QString below;
};
/// Like `AnnexTotal`, over the rows whose cell of the columns matching `codePattern` falls in the range.
Decimal AnnexTotalByCode(const StoredKey& key, const QString& annexId, const QString& amountPattern,
                         const QString& codePattern, const AnnexCodeRange& codes);
/// The number of saved rows of an annex, 0 without any.
int AnnexRowCount(const StoredKey& key, const QString& annexId);

} // namespace tavelmor::pages
