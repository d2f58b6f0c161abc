#include "declarations/framework/declaration_data.h"

#include "core/db/spare_columns.h"
#include "core/db/sql.h"

namespace tavelmor {

TBeyannameBaseData TBeyannameBaseData::FromRow(const DbRow& row)
{
    const auto flag = [&](const char* column) { return row[column].AsString() == u"E"; };
    TBeyannameBaseData data;
    data.BeyannameNo = row["BEYANNAMENO"].AsString();
    data.BeyannameTipi = BeyannameTipiOf(row["BEYANNAMETIPI"].AsInteger()).value_or(TBeyannameTipi::btKDV1);
    data.Surum = row["SURUM"].AsString();
    data.BasYil = row["BAS_YIL"].AsInteger();
    data.BasAy = row["BAS_AY"].AsInteger();
    data.BitYil = row["BIT_YIL"].AsInteger();
    data.BitAy = row["BIT_AY"].AsInteger();
    data.Donem = row["DONEM"].AsInteger();
    data.DonemTipi = row["DONEMTIPI"].AsInteger();
    data.VergiDairesiNo = row["VERGIDAIRENO"].AsString();
    if (row.Has("CLC_VERGIDAIRESIADI"))
        data.VergiDairesiAdi = row["CLC_VERGIDAIRESIADI"].AsString();
    data.YeniSurum = row[spare::beyanname::YeniSurum].AsString();
    data.PersonelSirket = row[spare::beyanname::PersonelSirketleri].AsString();
    data.Durum = row["DURUM"].AsInteger();
    data.BeyannameId = row["BEYANNAMEID"].AsString();
    data.BeyannameGibDurum = row["GIB_DURUM"].AsString();
    data.DuzeltmeBeyan = flag("DUZELTMEBYN");
    data.DuzeltmeBeyanAcik = row["DUZELTMEBEYANACIK"].AsString();
    data.KanSurGec = flag("KANSURGEC");
    data.PisTal = flag("PISTAL");
    data.Izah = flag("IZAH");
    data.IhtKay = flag("IHTKAY");
    data.CezIslTur = row["CEZAIISLEMTUR"].AsInteger();
    data.TebTar = row["TEBLIGTARIH"].AsDate();
    data.RefNo = row["REFNO"].AsString();
    data.Gerekce = row["GEREKCE"].AsString();
    if (row.Has("SUBELERDAHIL"))
        data.SubelerDahil = flag("SUBELERDAHIL");
    return data;
}

QString BeyannameYazildi()
{
    return "COALESCE(KAYITYAPANKUL, '') || '|' || COALESCE(CAST(KAYITTARIHI AS text), '')";
}

QString BeyannameKapsami()
{
    // The period of a provisional return alone is a column of its own; the others keep whatever the register left.
    // A withholding return's payroll workplaces choose the payroll that its figures are read from.
    return QString(
               R"(CAST(BEYANNAMETIPI AS text) || '|' || COALESCE(SURUM, '') || '|' || COALESCE(CAST(BAS_YIL AS text), '')
              || '|' || COALESCE(CAST(BAS_AY AS text), '') || '|' || COALESCE(CAST(BIT_YIL AS text), '')
              || '|' || COALESCE(CAST(BIT_AY AS text), '') || '|' || COALESCE(CAST(DONEMTIPI AS text), '')
              || '|' || CASE WHEN BEYANNAMETIPI = %1 THEN COALESCE(CAST(DONEM AS text), '') ELSE '' END
              || '|' || CASE WHEN SUBELERDAHIL = 'E' THEN 'E' ELSE 'H' END || '|' || COALESCE(%2, ''))")
        .arg(int(TBeyannameTipi::btGeciciVergi))
        .arg(spare::beyanname::PersonelSirketleri);
}

TBeyannameBaseData TBeyannameBaseData::Read(const QString& beyannameNo)
{
    const DbRow row = SelectRow(R"(SELECT B.*, V.VDAD AS CLC_VERGIDAIRESIADI, )" + BeyannameYazildi() +
                                    " AS CLC_YAZILDI, " + BeyannameKapsami() +
                                    R"( AS CLC_KAPSAM FROM BEYANNAME B
                                   LEFT JOIN TBLBYNVERGIDAIRE V ON V.VDKOD = B.VERGIDAIRENO AND V.DURUM = 'A'
                                   WHERE B.BEYANNAMENO = :no)",
                                {{"no", beyannameNo}});
    if (!row)
        return {};
    TBeyannameBaseData data = FromRow(row);
    data.Yazildi = row["CLC_YAZILDI"].AsString();
    data.Kapsam = row["CLC_KAPSAM"].AsString();
    return data;
}

QDate TBeyannameBaseData::GetBasTar() const
{
    return QDate(BasYil, BasAy, 1);
}

QDate TBeyannameBaseData::GetBitTar() const
{
    const QDate first(BitYil, BitAy, 1);
    return first.isValid() ? first.addDays(first.daysInMonth() - 1) : QDate();
}

} // namespace tavelmor
