/*
 * Reads and writes what declaration pages keep in one database table: a page's own fields, the
 * cells of its annexes and its print margins. The statements share one key condition, whose unit
 * comes from the session inside the SQL while the rest is bound from the caller's key. A null row
 * number marks a page's own field, and a set one an annex cell. Writes of parameters and margins
 * first take a lock that lasts as long as their transaction, so that they take turns with others
 * on the same period, unit and tax office. Annex totals are added up here from the stored texts,
 * not by the database.
 */
#include "declarations/pages/stored_values.h"

#include "core/db/spare_columns.h"
#include "core/db/sql.h"
#include "core/session/session.h"
#include "declarations/pages/page_text.h"

namespace tavelmor::pages {

namespace {

/// The key's columns, with the session's unit: the condition of the page's own rows.
const QString kKey = R"(BEYANKOD = :kod AND KAYNAKADI = :kaynak AND KAYITTIP = :tip AND VDKOD = COALESCE(:vd, '')
                        AND ISLETME_KODU = COALESCE(session_unit(), -1))";

/// The key's condition on the rows of one alias of the view.
QString KeyOf(const QString& alias)
{
    // Each column is matched together with its " =", so that just the left sides get the alias:
    // for "m", "VDKOD = COALESCE(:vd, '')" becomes "m.VDKOD = COALESCE(:vd, '')". The placeholders
    // stay as they are, and two aliases in one statement share one set of parameters. A column
    // added to the key's condition has to be added to this list too, or it is ambiguous in a join.
    QString key = kKey;
    for (const char* column : {"BEYANKOD", "KAYNAKADI", "KAYITTIP", "VDKOD", "ISLETME_KODU"})
        key.replace(QString(column) + " =", alias + "." + column + " =");
    return key;
}

/// The row of an annex's value; a page's own values have none.
const QString kRow = spare::beyanbasim::EkSatirNo;

// Binds the four placeholders of the key's condition. The unit is not among them: the SQL asks the
// session for it, so a key cannot reach another unit's rows.
Params KeyParams(const StoredKey& key)
{
    return {{"kod", key.beyanKod}, {"kaynak", key.kaynakAdi}, {"tip", QString(key.kayitTip)}, {"vd", key.vdKod}};
}

} // namespace

// Inserts all the values with one statement and lets the conflict clause turn the inserts of known
// fields into updates. A field may stand in the list just once, since PostgreSQL refuses to update
// the same row twice in one such statement.
void SaveStoredValues(const StoredKey& key, const QList<StoredValue>& values)
{
    // An INSERT whose VALUES has no rows is a syntax error.
    if (values.isEmpty())
        return;
    QStringList rows;
    Params params = KeyParams(key);
    // Each value brings its own pair of placeholders, :a0 and :d0 for the first, :a1 and :d1 for
    // the second, while the key and the user are bound once for all rows.
    for (int i = 0; i < values.size(); ++i) {
        rows << QString("(:kod, :kaynak, :tip, COALESCE(:a%1, ''), :d%1, COALESCE(:vd, ''), "
                        "COALESCE(session_unit(), -1), :kul, CURRENT_DATE)")
                    .arg(i);
        params << Param(QString("a%1").arg(i), values[i].field) << Param(QString("d%1").arg(i), values[i].value);
    }
    params << Param("kul", Session().GetKullaniciAdi());
    // Opened before the lock is taken, because the lock lasts only until the transaction ends.
    Transaction transaction;
    // A copy onto the period deletes its parameters and inserts others: one that deleted while this inserted a field
    // would be refused on it.
    if (key.kayitTip == u'P')
        HoldStoredParameters(Session().CompanyKey(), key.beyanKod, key.kaynakAdi,
                             int(SelectValue("SELECT COALESCE(session_unit(), -1)").AsInteger()), key.vdKod);
    // The WHERE after the conflict columns picks the unique index over rows without a row number,
    // so an annex cell of the same field name is never overwritten. On an update the row keeps who
    // created it, and the user of this save goes into the column for changes.
    Execute(R"(INSERT INTO TBLBEYANBASIM AS b (BEYANKOD, KAYNAKADI, KAYITTIP, ALANADI, ALANDEGER, VDKOD, ISLETME_KODU,
                                              KAYITYAPANKUL, KAYITTARIHI)
               VALUES )" +
                rows.join(",\n") +
                R"(
               ON CONFLICT (BEYANKOD, KAYNAKADI, KAYITTIP, ALANADI, ISLETME_KODU, VDKOD) WHERE )" +
                kRow + R"( IS NULL
               DO UPDATE SET ALANDEGER = EXCLUDED.ALANDEGER, DUZELTMEYAPANKUL = EXCLUDED.KAYITYAPANKUL,
                             DUZELTMETARIHI = CURRENT_DATE)",
            params);
    transaction.Commit();
}

void HoldStoredParameters(const QString& company, const QString& beyanKod, const QString& kaynakAdi, int unit,
                          const QString& vdKod)
{
    // The parts are joined into one lock name, such as "BEYANBASIM/20252010203/KdvByn/-1/" for a
    // session without a unit and a key without an office. Two sides exclude each other only when
    // their names are equal to the letter, hence the trimmed office and the one place that builds
    // the name.
    LockCompanyUntilTransactionEnds(
        company, QStringList{"BEYANBASIM", beyanKod, kaynakAdi, QString::number(unit), vdKod.trimmed()}.join('/'));
}

QList<StoredValue> ReadStoredValues(const StoredKey& key)
{
    QList<StoredValue> values;
    for (const DbRow& row :
         Select("SELECT ALANADI, ALANDEGER FROM BEYANBASIM WHERE " + kRow + " IS NULL AND " + kKey, KeyParams(key)))
        values << StoredValue{row["ALANADI"].AsString(), row["ALANDEGER"].AsString()};
    return values;
}

std::optional<QString> KeptTaxOffice(const StoredKey& key)
{
    // The office is left out of the condition, as it is what is asked for. Rows without an office
    // count as one of their own: if they are all there is, the result is an empty text and not
    // none, and beside rows of office "034" they make two, which gives none.
    const QStringList offices =
        SelectTexts("SELECT DISTINCT COALESCE(VDKOD, '') FROM BEYANBASIM WHERE " + kRow +
                        R"( IS NULL AND BEYANKOD = :kod AND KAYNAKADI = :kaynak AND KAYITTIP = :tip
                            AND ISLETME_KODU = COALESCE(session_unit(), -1))",
                    {{"kod", key.beyanKod}, {"kaynak", key.kaynakAdi}, {"tip", QString(key.kayitTip)}});
    return offices.size() == 1 ? std::optional(offices.first()) : std::nullopt;
}

int DeleteStoredValues(const StoredKey& key)
{
    // The period's declaration is cleared whole: what its annexes keep would else come back into the page's figures.
    return int(Execute("DELETE FROM TBLBEYANBASIM WHERE " + kKey, KeyParams(key)));
}

namespace {

// The page's name and number take the place of the period, so one pair of margins serves every
// period, though each office and unit has its own.
StoredKey MarginsKey(const QString& kaynakAdi, int pageIndex, const QString& vdKod)
{
    return {kaynakAdi + "Ind" + QString::number(pageIndex), kaynakAdi, u'P', vdKod};
}

} // namespace

PrintMargins ReadPrintMargins(const QString& kaynakAdi, int pageIndex, const QString& vdKod)
{
    // Two stations that saved at once used to leave two rows: the one that a save keeps is read.
    const DbRow row = SelectRow(QString("SELECT %1, %2 FROM BEYANBASIM WHERE ALANADI = '' AND ")
                                        .arg(spare::beyanbasim::SolKenar, spare::beyanbasim::UstKenar) +
                                    kKey + " ORDER BY INCKEYNO",
                                KeyParams(MarginsKey(kaynakAdi, pageIndex, vdKod)));
    return row ? PrintMargins{int(row[spare::beyanbasim::SolKenar].AsInteger()),
                              int(row[spare::beyanbasim::UstKenar].AsInteger())}
               : PrintMargins{};
}

// Under the lock, surplus rows are deleted, the remaining one is updated, and a row is inserted
// only if there was none to update.
void SavePrintMargins(const QString& kaynakAdi, int pageIndex, const QString& vdKod, PrintMargins margins)
{
    const StoredKey key = MarginsKey(kaynakAdi, pageIndex, vdKod);
    Params params = KeyParams(key);
    params << Param("sol", margins.left) << Param("ust", margins.top) << Param("kul", Session().GetKullaniciAdi());
    Transaction transaction;
    // The margins' row has no unique key, since its margin stands in the column that tells an annex's rows apart:
    // without the lock, two stations that print the page at once would both find no row and both insert one.
    HoldStoredParameters(Session().CompanyKey(), key.beyanKod, key.kaynakAdi,
                         int(SelectValue("SELECT COALESCE(session_unit(), -1)").AsInteger()), key.vdKod);
    // Of the rows that such saves left, the first is kept.
    Execute("DELETE FROM TBLBEYANBASIM WHERE ALANADI = '' AND " + kKey +
                " AND INCKEYNO > (SELECT MIN(m.INCKEYNO) FROM TBLBEYANBASIM m WHERE m.ALANADI = '' AND " + KeyOf("m") +
                ")",
            params);
    // The count is of rows matched, even if their margins were the same already, so 0 means that
    // nothing has been saved yet for this page, office and unit.
    if (Execute(QString("UPDATE TBLBEYANBASIM SET %1 = :sol, %2 = :ust, DUZELTMEYAPANKUL = :kul, "
                        "DUZELTMETARIHI = CURRENT_DATE WHERE ALANADI = '' AND ")
                        .arg(spare::beyanbasim::SolKenar, spare::beyanbasim::UstKenar) +
                    kKey,
                params) == 0)
        Execute(QString(R"(INSERT INTO TBLBEYANBASIM (BEYANKOD, KAYNAKADI, KAYITTIP, ALANADI, %1, %2, VDKOD,
                                              ISLETME_KODU, KAYITYAPANKUL, KAYITTARIHI)
                   VALUES (:kod, :kaynak, :tip, '', :sol, :ust, COALESCE(:vd, ''), COALESCE(session_unit(), -1), :kul,
                           CURRENT_DATE))")
                    .arg(spare::beyanbasim::SolKenar, spare::beyanbasim::UstKenar),
                params);
    // Ends the lock as well: the next station to save finds this row and updates it.
    transaction.Commit();
}

Decimal AnnexTotal(const StoredKey& key, const QString& annexId, const QString& fieldPattern)
{
    // Annex cells are summed from the saved values even if the caller's key is one of parameters.
    StoredKey saved = key;
    saved.kayitTip = u'S';
    Params params = KeyParams(saved);
    params << Param("ek", annexId) << Param("alan", fieldPattern);
    Decimal total;
    // In an annex's rows the column DUZELTMEYAPANKUL holds the annex's id, not a user, and is
    // compared with it here.
    for (const QString& value : SelectTexts("SELECT ALANDEGER FROM BEYANBASIM WHERE " + kRow +
                                                " IS NOT NULL AND DUZELTMEYAPANKUL = :ek "
                                                "AND ALANADI LIKE :alan AND " +
                                                kKey,
                                            params))
        total += StoredAmount(value);
    return total;
}

// Joins each amount cell (A) to the code cell (B) of the same annex and row number, and sums the
// amounts whose code fits. With the codes above "013" and below "020", a row with code "015" and
// amount 150 adds 150, and a row with code "020" adds nothing. The code pattern should match one
// column of a row: an amount is added once for each matching cell in the range.
Decimal AnnexTotalByCode(const StoredKey& key, const QString& annexId, const QString& amountPattern,
                         const QString& codePattern, const AnnexCodeRange& codes)
{
    StoredKey saved = key;
    saved.kayitTip = u'S';
    Params params = KeyParams(saved);
    params << Param("ek", annexId) << Param("alan", amountPattern) << Param("kodalan", codePattern);
    QString range;
    if (!codes.equal.isEmpty()) {
        range = "B.ALANDEGER = :esit";
        params << Param("esit", codes.equal);
    } else {
        // The "C" collation compares byte by byte, whatever the database's locale. It is an order
        // of texts, not of numbers: "0135" lies between "013" and "020".
        range = R"(B.ALANDEGER COLLATE "C" > :alt AND B.ALANDEGER COLLATE "C" < :ust)";
        params << Param("alt", codes.above) << Param("ust", codes.below);
    }
    Decimal total;
    for (const QString& value :
         SelectTexts("SELECT A.ALANDEGER FROM BEYANBASIM A JOIN BEYANBASIM B ON B." + kRow + " = A." + kRow +
                         " "
                         "AND B.DUZELTMEYAPANKUL = A.DUZELTMEYAPANKUL AND B.ALANADI LIKE :kodalan AND " +
                         KeyOf("B") + " WHERE A." + kRow +
                         " IS NOT NULL AND A.DUZELTMEYAPANKUL = :ek "
                         "AND A.ALANADI LIKE :alan AND " +
                         KeyOf("A") + " AND " + range,
                     params))
        total += StoredAmount(value);
    return total;
}

int AnnexRowCount(const StoredKey& key, const QString& annexId)
{
    StoredKey saved = key;
    saved.kayitTip = u'S';
    Params params = KeyParams(saved);
    params << Param("ek", annexId);
    // Each cell is a database row, so counting them would give 12 for three annex rows of four
    // cells; the highest row number gives 3. This equals the number of rows as long as they are
    // numbered from 1 without gaps.
    return SelectValue("SELECT MAX(" + kRow + ") FROM BEYANBASIM WHERE " + kRow +
                           " IS NOT NULL AND DUZELTMEYAPANKUL = :ek "
                           "AND " +
                           kKey,
                       params)
        .AsInteger();
}

} // namespace tavelmor::pages
