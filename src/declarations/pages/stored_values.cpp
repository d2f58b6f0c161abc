#include "declarations/pages/stored_values.h"

#include "core/db/sql.h"
#include "core/session/session.h"
#include "declarations/pages/page_text.h"

namespace tavelmor::pages {

namespace {

/// The key's columns, with the session's unit: the condition of the page's own rows.
const QString kKey = R"(BEYANKOD = :kod AND KAYNAKADI = :kaynak AND KAYITTIP = :tip AND VDKOD = COALESCE(:vd, '')
                        AND ISLETME_KODU = COALESCE(session_unit(), -1))";

Params KeyParams(const StoredKey& key)
{
    return {{"kod", key.beyanKod}, {"kaynak", key.kaynakAdi}, {"tip", QString(key.kayitTip)}, {"vd", key.vdKod}};
}

} // namespace

void SaveStoredValues(const StoredKey& key, const QList<StoredValue>& values)
{
    if (values.isEmpty())
        return;
    QStringList rows;
    Params params = KeyParams(key);
    for (int i = 0; i < values.size(); ++i) {
        rows << QString("(:kod, :kaynak, :tip, COALESCE(:a%1, ''), :d%1, COALESCE(:vd, ''), "
                        "COALESCE(session_unit(), -1), :kul, CURRENT_DATE)")
                    .arg(i);
        params << Param(QString("a%1").arg(i), values[i].field) << Param(QString("d%1").arg(i), values[i].value);
    }
    params << Param("kul", Session().GetKullaniciAdi());
    Execute(R"(INSERT INTO TBLBEYANBASIM AS b (BEYANKOD, KAYNAKADI, KAYITTIP, ALANADI, ALANDEGER, VDKOD, ISLETME_KODU,
                                              KAYITYAPANKUL, KAYITTARIHI)
               VALUES )" +
                rows.join(",\n") +
                R"(
               ON CONFLICT (BEYANKOD, KAYNAKADI, KAYITTIP, ALANADI, ISLETME_KODU, VDKOD) WHERE L_YEDEK1 IS NULL
               DO UPDATE SET ALANDEGER = EXCLUDED.ALANDEGER, DUZELTMEYAPANKUL = EXCLUDED.KAYITYAPANKUL,
                             DUZELTMETARIHI = CURRENT_DATE)",
            params);
}

QList<StoredValue> ReadStoredValues(const StoredKey& key)
{
    QList<StoredValue> values;
    for (const DbRow& row :
         Select("SELECT ALANADI, ALANDEGER FROM BEYANBASIM WHERE L_YEDEK1 IS NULL AND " + kKey, KeyParams(key)))
        values << StoredValue{row["ALANADI"].AsString(), row["ALANDEGER"].AsString()};
    return values;
}

Decimal AnnexTotal(const StoredKey& key, const QString& annexId, const QString& fieldPattern)
{
    StoredKey saved = key;
    saved.kayitTip = u'S';
    Params params = KeyParams(saved);
    params << Param("ek", annexId) << Param("alan", fieldPattern);
    Decimal total;
    for (const QString& value :
         SelectTexts("SELECT ALANDEGER FROM BEYANBASIM WHERE L_YEDEK1 IS NOT NULL AND DUZELTMEYAPANKUL = :ek "
                     "AND ALANADI LIKE :alan AND " +
                         kKey,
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
    return SelectValue("SELECT MAX(L_YEDEK1) FROM BEYANBASIM WHERE L_YEDEK1 IS NOT NULL AND DUZELTMEYAPANKUL = :ek "
                       "AND " +
                           kKey,
                       params)
        .AsInteger();
}

} // namespace tavelmor::pages
