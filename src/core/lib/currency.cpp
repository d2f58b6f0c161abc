/*
 * Finds exchange rates and derives inflation factors and company-currency amounts from them.
 * Nearly all of it rests on `DovizKuruBulEx`, which tries the customer's own rates first, then the
 * general ones, and divides by the currency's unit. Inflation indexes are stored as rates of a
 * currency, so they take the same path, but with an exact day. The session supplies the company's
 * currency and kind of rate. Amounts from before the new lira are scaled separately at the end.
 */
#include "core/lib/currency.h"

#include "core/db/sql.h"
#include "core/db/statement_text.h"
#include "core/lib/accounting_settings.h"
#include "core/lib/local_calendar.h"
#include "core/lib/special_parameters.h"
#include "core/session/session.h"
#include "platform/errors.h"

namespace tavelmor {
namespace {

// The order matters: `DovizKuruBulEx` picks a rate by its position here, and `rateKinds` must
// equal the number of columns.
constexpr const char* rateColumns = "DOV_ALIS, DOV_SATIS, EFF_ALIS, EFF_SATIS";
constexpr int rateKinds = 4;
/// A customer's first kind of rate of its own.
constexpr int customerBuying = 2;

DbRow FirstRow(const QString& sql, const Params& params)
{
    return SelectRow(WithRowLimit(sql, 1, Session().GetDBType()), params);
}

DbRow CariKurGetir(const QString& customer, int currency, QDate date)
{
    // The day must lie within the rate's period, both ends included. Where periods overlap, the
    // one that began last comes first.
    return SelectRow(QString(R"(SELECT %1 FROM CARIKUR
                                WHERE CARI_KOD = :cari AND DOVIZ_TIPI = :doviz AND :tarih BETWEEN BASTARIH AND BITTARIH
                                ORDER BY BASTARIH DESC)")
                         .arg(rateColumns),
                     {{"cari", customer}, {"doviz", currency}, {"tarih", date}});
}

DbRow GeneralRates(int currency, bool exact, QDate date)
{
    const QString rates = QString("SELECT %1 FROM DOVIZ WHERE SIRA = :doviz AND ").arg(rateColumns);
    const Params params = {{"doviz", currency}, {"tarih", date}};
    // With rates on 1 and 10 May, 5 May takes that of 1 May, and so does 28 April, since nothing
    // precedes it. An exact search finds nothing for either day.
    if (exact)
        return SelectRow(rates + "TARIH = :tarih", params);
    const DbRow latest = FirstRow(rates + "TARIH <= :tarih ORDER BY TARIH DESC", params);
    return latest ? latest : FirstRow(rates + "TARIH > :tarih ORDER BY TARIH", params);
}

} // namespace

std::optional<QString> DovizIsimGetir(int currency)
{
    const DbRow row = SelectRow("SELECT ISIM FROM KUR WHERE SIRA = :doviz", {{"doviz", currency}});
    return row ? std::optional(row[0].AsString()) : std::nullopt;
}

int CariDovizCevrimGetir(const QString& customer)
{
    const DbRow row = SelectRow("SELECT DOVIZ_CEVRIM FROM CASABITEK WHERE CARI_KOD = :cari", {{"cari", customer}});
    return row ? row[0].AsInteger() : -1;
}

Decimal DovizKuruBulEx(int currency, bool exact, const QString& customer, QDate date)
{
    // The company's kinds count from 1, so kind 1 is column 0.
    int column = Session().Doviz_Cevrim - 1;
    DbRow rates;
    if (const QString code = customer.trimmed(); !code.isEmpty()) {
        // The customer's kinds 2 to 5 become columns 0 to 3. Lower values, also the -1 for a
        // missing card, keep the company's kind. The choice holds for the general rates too, when
        // the customer has none of its own.
        if (const int own = CariDovizCevrimGetir(code); own >= customerBuying)
            column = own - customerBuying;
        rates = CariKurGetir(code, currency, date);
    }
    if (!rates)
        rates = GeneralRates(currency, exact, date);
    const int unit = SelectValue("SELECT BIRIM FROM KUR WHERE SIRA = :doviz", {{"doviz", currency}}).AsInteger();
    // A rate of 25 quoted for 100 units gives 0.25. A unit of 0 counts as 1, and a column outside
    // the four falls back to the first.
    return rates[column >= 0 && column < rateKinds ? column : 0].AsDecimal() / (unit == 0 ? 1 : unit);
}

Decimal DovizKuruBul(int currency, const QString& customer, QDate date)
{
    return DovizKuruBulEx(currency, false, customer, date);
}

int EnflasyonEndeksDovizi(QChar letter)
{
    const QChar upper = letter.toUpper();
    const bool inflationCurrency =
        upper == u'N' || (upper == u'E' && GetPrgParamBool("TAVELMOR", "ENFLASYON_DOVIZTIPI"));
    return inflationCurrency ? TavSettings().TavEnfDovTip : Session().Firma_Dov_Tipi;
}

Decimal EnflasyonEndeksi(int currency, int year, int month)
{
    // The search is exact, so that a missing index raises instead of being replaced by another
    // day's.
    const QDate day = LocalizationConvert::GetLastDayDateOfMonth(QDate(year, month, 1));
    const Decimal index = DovizKuruBulEx(currency, true, {}, day);
    // Said to the user, who has the month's index to enter: not folded away as a fault of the program.
    if (index == 0)
        RaiseWarning(LocalizationConvert::DateToLocalStr(day) + " tarihinde enflasyon endeksi bulunamadı.");
    return index;
}

Decimal EnflasyonKatsayisi(int indexCurrency, int monthA, int yearA, int yearB, int monthB)
{
    // Answered before any index is read, so an incomplete period cannot raise.
    if (monthA == 0 || yearA == 0 || yearB == 0 || monthB == 0)
        return 1;
    const Decimal indexA = EnflasyonEndeksi(indexCurrency, yearA, monthA);
    const Decimal indexB = EnflasyonEndeksi(indexCurrency, yearB, monthB);
    // Indexes of 200 for A and 250 for B give 1.25. The divisor is never 0, because
    // `EnflasyonEndeksi` raises on a zero index.
    return Decimal::MulDiv(indexB, 1, indexA, TavSettings().Is("DOVIZLI_TAVELMOR") ? 5 : Decimal::kPlaces);
}

FirmaDovizTutari FirmaDovizTutarHesapla(int currency, Decimal foreignAmount, QDate date, Decimal localAmount,
                                        bool exact)
{
    const int own = Session().Firma_Dov_Tipi;
    if (currency == own)
        return {own, foreignAmount};
    Decimal amount = 0;
    // 100 units at a rate of 30, with the company's currency at 40, give 75. Without a foreign
    // currency, a local 1200 gives 30. If the company's currency has no rate, the amount stays 0.
    if (const Decimal ownRate = DovizKuruBulEx(own, exact, {}, date); ownRate != 0)
        amount = currency > 0 ? Decimal::MulDiv(foreignAmount, DovizKuruBulEx(currency, exact, {}, date), ownRate)
                              : localAmount / ownRate;
    return {amount == 0 && exact ? 0 : own, amount};
}

namespace {

constexpr qint64 kScaleDivisors[] = {1, 1'000, 1'000'000, 1'000'000'000, 1'000'000'000'000};

} // namespace

int ScaleInUse(int unit)
{
    // The cast makes a negative unit huge, so it too ends as 0 and `ScaleAmountByUnit` stays
    // within the table.
    return Session().IsYTLDonemi() || size_t(unit) >= std::size(kScaleDivisors) ? 0 : unit;
}

Decimal ScaleAmountByUnit(int unit, Decimal amount)
{
    // Must come before the division, which rounds to whole numbers even for unit 0. In unit 1,
    // 1,234,567 becomes 1235.
    if (Session().IsYTLDonemi())
        return amount;
    return Decimal::MulDiv(amount, 1, kScaleDivisors[ScaleInUse(unit)], 0);
}

} // namespace tavelmor
