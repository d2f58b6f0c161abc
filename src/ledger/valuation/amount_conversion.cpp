#include "ledger/valuation/amount_conversion.h"

#include "core/db/spare_columns.h"
#include "core/db/sql.h"
#include "core/lib/accounting_settings.h"
#include "core/lib/currency.h"
#include "core/session/session.h"
#include "platform/dates.h"

namespace tavelmor {

namespace {

/// The rate columns of DOVIZ in the order of the conversion types.
constexpr const char* kRateColumns[] = {"DOV_ALIS", "DOV_SATIS", "EFF_ALIS", "EFF_SATIS"};

class Conversion {
public:
    explicit Conversion(const AmountConversion& run) : run_(run), company_(Session().Firma_Dov_Tipi)
    {
        const QDate start(run.year, run.firstMonth, 1);
        params_ = {{"ilk", start}, {"son", LastDayOfMonth(run.year, run.lastMonth)}, {"firma", company_}};
        if (Session().SubeliTavelmor && !run.allBranches)
            params_.append({"sube", Session().GetSubeKodu()});
    }

    /// The period, and the branch where the books are kept by branch, on the lines of `table`. The lines are those of
    /// the scoped view: another business unit keeps its own currency and its own conversion.
    QString Lines(const QString& table) const
    {
        QString where = table + ".TARIH BETWEEN :ilk AND :son";
        if (Session().SubeliTavelmor && !run_.allBranches)
            where += " AND " + table + ".SUBE_KODU = :sube";
        return where;
    }

    /// An opening voucher's lines count only while they lack their company-currency amount.
    static QString OpeningVouchersLeftOut(const QString& table)
    {
        return QString(R"(EXISTS (SELECT 1 FROM TBLTAVMAS H WHERE H.YIL_KODU = %1.YIL_KODU AND H.AY_KODU = %1.AY_KODU
                                  AND H.MAS_FISNO = %1.FISNO
                                  AND (COALESCE(H.FISTIP, '') <> 'A' OR %1.FIRMADOVTIP = 0 OR %1.FIRMADOVTUT = 0)))")
            .arg(table);
    }

    /// Settings I, U and A: the line's own amount in the company's currency, or its local amount.
    AmountConversionResult FromOwnAmounts(const std::function<bool(qint64)>& ask)
    {
        const bool adjustedOnly = Letter() == u'I';
        const QString adjusted =
            QString("EXISTS (SELECT 1 FROM MUPLAN M WHERE M.HESAP_KODU = TAVFIS.HES_KOD AND M.%1 = 'E')")
                .arg(spare::muplan::Duzeltilecek);
        AmountConversionResult result{.ran = true};
        Transaction transaction;
        const qint64 losing =
            SelectValue(
                "SELECT COUNT(*) FROM TAVFIS WHERE " + Lines("TAVFIS") + " AND " + OpeningVouchersLeftOut("TAVFIS") +
                    (adjustedOnly ? " AND " + adjusted : QString()) +
                    " AND TUTAR = 0 AND DOVIZTIP = 0 AND DOVIZTUT = 0 AND FIRMADOVTIP <> 0 AND FIRMADOVTUT <> 0",
                params_)
                .AsInt64();
        if (losing > 0 && run_.conversionType != -1 && !ask(losing))
            return result;
        const QString where = Lines("TAVFIS") + " AND " + OpeningVouchersLeftOut("TAVFIS");
        result.lines = Execute(R"(UPDATE TAVFIS SET FIRMADOVTIP = :firma,
                                      FIRMADOVTUT = CASE WHEN DOVIZTIP = :firma THEN DOVIZTUT ELSE TUTAR END
                                  WHERE )" +
                                   where + (adjustedOnly ? " AND " + adjusted : QString()),
                               params_);
        if (adjustedOnly)
            result.lines += Execute(
                "UPDATE TAVFIS SET FIRMADOVTIP = 0, FIRMADOVTUT = 0 WHERE " + where + " AND NOT " + adjusted, params_);
        transaction.Commit();
        result.converted = true;
        return result;
    }

    /// The other settings: each line at the rate that its account's rule chooses, in one statement.
    AmountConversionResult AtRates()
    {
        const int kind = run_.conversionType >= 0 ? run_.conversionType : std::clamp(Session().Doviz_Cevrim - 1, 0, 3);
        const Variant unit = SelectValue("SELECT BIRIM FROM KUR WHERE SIRA = :firma", {{"firma", company_}});
        const Decimal units = unit.IsNull() || unit.AsDecimal() == 0 ? Decimal(1) : unit.AsDecimal();
        Params params = params_;
        params.append({"birim", units});
        params.append({"bazkur", run_.baseDate.isValid() ? DovizKuruBul(company_, {}, run_.baseDate) : Decimal()});
        params.append({"ayar", QString(Letter())});
        const QString openingVouchers = Letter() == u'F' ? " AND " + OpeningVouchersLeftOut("L") : QString();
        Transaction transaction;
        // A month without rates, or with rates of nothing, has no average: the line keeps its rate of the day.
        // Under rule V a line in another currency without an amount in it gets none; a negative one, correcting
        // an earlier line, takes its liras at the base date's rate as a positive one does.
        // The rate of the day is the latest up to it, or for a day before a currency's first rate that first one,
        // as a single amount is converted: KURBUL alone would find none there, and the line would lose its amount.
        const qint64 lines =
            Execute(QString(R"(
            WITH ILKKUR AS (SELECT SIRA, MIN(TARIH) AS TARIH FROM DOVIZ GROUP BY SIRA),
            ORTALAMA AS (
                SELECT EXTRACT(YEAR FROM TARIH) AS YIL, EXTRACT(MONTH FROM TARIH) AS AY,
                       SUM(COALESCE(%1, 0)) / COUNT(*) AS KUR
                FROM DOVIZ WHERE SIRA = :firma GROUP BY EXTRACT(YEAR FROM TARIH), EXTRACT(MONTH FROM TARIH)),
            SATIR AS (
                SELECT L.*, M.%4 AS DUZELTILECEK, M.CALIS_BAG, COALESCE(M.HESAPLAMATURU, 'K') AS KURAL,
                       KURBUL(:firma, GREATEST(COALESCE(L.EVRAKTARIHI, L.TARIH), FI.TARIH), 0, 0) AS FIRMAKUR,
                       KURBUL(L.DOVIZTIP, GREATEST(COALESCE(L.EVRAKTARIHI, L.TARIH), SI.TARIH), 0, 0) AS SATIRKUR,
                       O.KUR AS ORTALAMAKUR
                FROM TAVFIS L LEFT JOIN MUPLAN M ON M.HESAP_KODU = L.HES_KOD
                LEFT JOIN ILKKUR FI ON FI.SIRA = :firma
                LEFT JOIN ILKKUR SI ON SI.SIRA = L.DOVIZTIP
                LEFT JOIN ORTALAMA O ON O.YIL = EXTRACT(YEAR FROM COALESCE(L.EVRAKTARIHI, L.TARIH))
                                    AND O.AY = EXTRACT(MONTH FROM COALESCE(L.EVRAKTARIHI, L.TARIH))
                WHERE %2%3),
            YENI AS (
                SELECT YIL_KODU, AY_KODU, FISNO, SIRA,
                       CASE WHEN DUZELTILECEK = 'E' OR (:ayar = 'N' AND CALIS_BAG = 'F') THEN 0 ELSE :firma END AS TIP,
                       CASE WHEN DUZELTILECEK = 'E' OR (:ayar = 'N' AND CALIS_BAG = 'F') THEN 0
                            WHEN DOVIZTIP <> :firma AND KURAL = 'O' AND ORTALAMAKUR > 0
                                THEN TUTAR * :birim / ORTALAMAKUR
                            WHEN DOVIZTIP <> :firma AND KURAL = 'V'
                                THEN CASE WHEN DOVIZTIP > 0 AND DOVIZTUT = 0 THEN 0
                                          WHEN :bazkur = 0 THEN 0
                                          ELSE TUTAR / :bazkur END
                            WHEN DOVIZTIP = :firma THEN DOVIZTUT
                            WHEN FIRMAKUR = 0 THEN 0
                            WHEN DOVIZTIP > 0 THEN DOVIZTUT * SATIRKUR / FIRMAKUR
                            ELSE TUTAR / FIRMAKUR END AS TUTAR
                FROM SATIR)
            UPDATE TAVFIS SET FIRMADOVTIP = YENI.TIP, FIRMADOVTUT = YENI.TUTAR
            FROM YENI WHERE TAVFIS.YIL_KODU = YENI.YIL_KODU AND TAVFIS.AY_KODU = YENI.AY_KODU
                        AND TAVFIS.FISNO = YENI.FISNO AND TAVFIS.SIRA = YENI.SIRA)")
                        .arg(kRateColumns[kind], Lines("L"), openingVouchers, spare::muplan::Duzeltilecek),
                    params);
        transaction.Commit();
        return {.ran = true, .converted = true, .lines = lines};
    }

    static QChar Letter()
    {
        const QChar letter = TavSettings().TavDovizliKod;
        return letter.isNull() ? QChar(u'T') : letter.toUpper();
    }

private:
    const AmountConversion& run_;
    const int company_;
    Params params_;
};

} // namespace

AmountConversionResult DovCevrimCalistir(const AmountConversion& run, const std::function<bool(qint64 lines)>& ask)
{
    if (Session().Firma_Dov_Tipi == 0 || Session().Doviz_Cevrim == 0)
        return {};
    Conversion conversion(run);
    if (QStringView(u"IUA").contains(Conversion::Letter()))
        return conversion.FromOwnAmounts(ask);
    return conversion.AtRates();
}

} // namespace tavelmor
