/*
 * Turns stored rows, dates and column values into the period, key, side and line types that
 * posting works with, and back into query parameters. A row passes through TavFis_rec::Of, which
 * takes its key from VoucherKey::Of and its side from SideOf. Sides and signs follow one
 * convention throughout: debit is positive and credit negative, so a plain sum of signed amounts
 * is debits less credits.
 */
#include "ledger/posting/voucher.h"

#include "core/db/spare_columns.h"
#include "core/lib/local_calendar.h"
#include "core/session/session.h"
#include "platform/dates.h"
#include "platform/number_display.h"
#include "platform/services.h"
#include "platform/whole_characters.h"

namespace tavelmor {

int ToDBMonth(int localMonth)
{
    return LocalizationConvert::FarsiMonthToDBMonth(localMonth);
}

// Year and month both go through the local calendar's conversions, so they need not be those of
// the Gregorian date. An invalid date gives a default Period.
Period Period::Of(QDate date)
{
    if (!date.isValid())
        return {};
    return {date.year(LocalCalendar()), LocalizationConvert::DateToDBMonth(date)};
}

bool Period::IsValid() const
{
    return year > 0 && month >= 1 && month <= 12;
}

// Month 1 of 2024 goes back to month 12 of 2023. The period has to be valid, as a month outside 1
// to 12 is not put right.
Period Period::Previous() const
{
    return month == 1 ? Period{year - 1, 12} : Period{year, month - 1};
}

Period Period::Next() const
{
    return month == 12 ? Period{year + 1, 1} : Period{year, month + 1};
}

// Serves rows that name the voucher number FISNO and those that name it MAS_FISNO; FISNO wins
// where a row has both.
VoucherKey VoucherKey::Of(const DbRow& row)
{
    return {{row["YIL_KODU"].AsInteger(), row["AY_KODU"].AsInteger()},
            row[row.Has("FISNO") ? "FISNO" : "MAS_FISNO"].AsString()};
}

// The names yil, ay and fisno are taken, so further parameters need names of their own, as the
// rounding does with sira.
Params VoucherKey::ToParams(const Params& more) const
{
    return Params{{"yil", period.year}, {"ay", period.month}, {"fisno", number}} + more;
}

// The month is padded to two digits: year 2024, month 3 and number 15 give "2024/03 15".
QString VoucherKey::ToString() const
{
    return QString("%1/%2 %3").arg(period.year).arg(period.month, 2, 10, QChar(u'0')).arg(number);
}

Side Opposite(Side side)
{
    return side == Side::Debit ? Side::Credit : Side::Debit;
}

// Any value but "1" counts as credit, as in the SQL sum behind VoucherDifference.
Side SideOf(const Variant& ba)
{
    return ba.AsString() == "1" ? Side::Debit : Side::Credit;
}

// Zero comes out as credit, so a caller for whom zero means no side has to test for it first.
Side SideOfSign(Decimal amount)
{
    return amount > 0 ? Side::Debit : Side::Credit;
}

Decimal Signed(Side side, Decimal amount)
{
    return side == Side::Debit ? amount : -amount;
}

VoucherType VoucherTypeOf(const Variant& fistip)
{
    const QString letter = fistip.AsString().trimmed();
    // The stored letter is cast as it stands, so the enumerators' values have to be those letters.
    // A blank type is a journal voucher.
    return letter.isEmpty() ? VoucherType::Journal : static_cast<VoucherType>(letter[0].toLatin1());
}

TavFis_rec TavFis_rec::Of(const DbRow& row)
{
    TavFis_rec line{
        .SIRA = row["SIRA"].AsInteger(),
        .HES_KOD = row["HES_KOD"].AsString(),
        .TARIH = row["TARIH"].AsDate(),
        .BA = SideOf(row["BA"]),
        .ACIKLAMA = row["ACIKLAMA"].AsString(),
        .TUTAR = row["TUTAR"].AsDecimal(),
        .MIKTAR = row["MIKTAR"].AsDecimal(),
        .REF_KOD = row["REF_KOD"].AsString(),
        .ACIKLAMA2 = row["ACIKLAMA2"].AsString(),
        .DOVIZTIP = row["DOVIZTIP"].AsInteger(),
        .DOVIZTUT = row["DOVIZTUT"].AsDecimal(),
        .FIRMADOVTIP = row["FIRMADOVTIP"].AsInteger(),
        .FIRMADOVTUT = row["FIRMADOVTUT"].AsDecimal(),
        .UPDATEKODU = row["UPDATEKODU"].AsString(),
        .EVRAKTARIHI = row["EVRAKTARIHI"].AsDate(),
        .HESAPISMI = row["HESAPISMI"].AsString(),
        .YONTEM = row["YONTEM"].AsString(),
        .ENTEGREFKEY = row["ENTEGREFKEY"].AsString(),
        .PROJE_KODU = row["PROJE_KODU"].AsString(),
        .VadeGunu = row[spare::tavfis::VadeGunu].AsInteger(),
        .SubeGirilecek = true,
        .SubeKodu = row["SUBE_KODU"].AsInteger(),
        .ISLEMSIRANO = row["ISLEMSIRANO"].AsInteger(),
        .KAYITSEKLI = row["KAYITSEKLI"].AsString(),
        .GUID = row["GUID"].AsString(),
        .MGECDK = row["MGECDK"].AsString(),
        .IslemTipi = row["ISLEMTIPI"].AsString(),
    };
    line.SetKey(VoucherKey::Of(row));
    // This one column stands for the whole group: a query that selects it has to bring the other
    // document columns as well.
    if (row.Has("BELGE_TARIHI")) {
        line.BelgeTipi = row["BELGE_TIPI"].AsString();
        line.BelgeNumarasi = row["BELGE_NO"].AsString();
        line.BelgeTarihi = row["BELGE_TARIHI"].AsDate();
        line.AySira = row["AYSIRA"].AsInteger();
        line.OdemeTuru = row[spare::tavfisek::OdemeTuru].AsString();
        line.KaynakDovKur = row["KAYNAKDOVKUR"].AsString();
    }
    return line;
}

VoucherKey TavFis_rec::Key() const
{
    return {{YIL_KODU, AY_KODU}, FISNO};
}

void TavFis_rec::SetKey(const VoucherKey& key)
{
    YIL_KODU = key.period.year;
    AY_KODU = key.period.month;
    FISNO = key.number;
}

// A line with a zero TUTAR still counts if it has a currency amount; a quantity alone does not.
bool TavFis_rec::HasAmount() const
{
    return TUTAR != 0 || DOVIZTUT != 0 || FIRMADOVTUT != 0;
}

VoucherDecimals VoucherDecimals::Read(int modul, int program)
{
    const ProgramScope scope(modul, program);
    auto* settings = FindService<NumberDisplaySettings>();
    const TNDSVal places = (settings ? settings->For(nullptr) : NumberDisplay{}).places;
    // Without the service the places of a default NumberDisplay apply. The values are listed in
    // the order of the struct's members.
    return {places[ndstTutar], places[ndstDovTutar], places[ndstFirmaDovTut], places[ndstMiktar]};
}

// Blanks decide only whether the value is null; text that is kept keeps its leading and trailing
// ones. A negative width means no cut.
Variant TextOrNull(const QString& text, int width)
{
    return QStringView(text).trimmed().isEmpty() ? Variant() : Variant(width < 0 ? text : FirstCharacters(text, width));
}

Variant DateOrNull(QDate date)
{
    return IsEmptyDate(date) ? Variant() : Variant(date);
}

} // namespace tavelmor
