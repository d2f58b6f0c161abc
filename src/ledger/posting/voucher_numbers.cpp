/*
 * Finds, formats and locks the numbers under which a month's vouchers are kept. A number is a text
 * of fifteen digits padded with zeros, so text order is also numeric order, and MAX, BETWEEN and
 * ORDER BY on MAS_FISNO rest on that. A scheme gives the leading digits, and the next number is
 * one above the highest stored in that range. The locking functions share one lock, named after
 * the period and held until the transaction ends.
 */
#include "ledger/posting/voucher_numbers.h"

#include "core/db/bounded_lock.h"
#include "core/db/spare_columns.h"
#include "core/db/sql.h"
#include "core/lib/accounting_settings.h"
#include "core/lib/local_calendar.h"
#include "core/lib/text_helpers.h"
#include "core/session/session.h"
#include "platform/clock.h"
#include "platform/errors.h"

#include <algorithm>

namespace tavelmor {

namespace msg {
constexpr Message FisNumarasiKalmadi{14732};
constexpr Message FisNumarasiDegil{14904};
} // namespace msg

namespace {

constexpr int kDigits = 15;

// Pads but does not cut: a value with more digits than `width` comes out longer, and
// GetNextMasFisNo notices by that length that the month is full.
QString Digits(qint64 value, int width)
{
    return PadLeft(QString::number(value), width, u'0');
}

/// What every number of the scheme starts with.
QString LeadOf(const NumberScheme& scheme, QDate date)
{
    // Day-based numbering comes first, so `prefixed` has no say in it. Branch 3 on day 14 of month
    // 3 leads with 000030314, which leaves six of the fifteen digits to count with.
    if (scheme.dayBased)
        return Digits(scheme.prefix, 5) + LocalizationConvert::GetLocalMonthFromDateTime(date) +
               LocalizationConvert::GetLocalDayFromDateTime(date);
    return scheme.prefixed ? Digits(scheme.prefix, 5) : QString();
}

qint64 HighestNumber(Period period, const NumberScheme& scheme, const QString& lead)
{
    QString sql = "SELECT MAX(MAS_FISNO) FROM TBLTAVMAS WHERE YIL_KODU = :yil AND AY_KODU = :ay";
    // Lead 00003 searches from 000030000000000 to 000039999999999; an empty lead searches the
    // whole month.
    if (!lead.isEmpty())
        sql += " AND MAS_FISNO BETWEEN :ilk AND :son";
    if (scheme.ownVouchersOnly && !scheme.dayBased)
        sql += " AND SUBE_KODU = :sube";
    const QString highest = SelectValue(sql, {{"yil", period.year},
                                              {"ay", period.month},
                                              {"ilk", PadRight(lead, kDigits, u'0')},
                                              {"son", PadRight(lead, kDigits, u'9')},
                                              {"sube", scheme.prefix}})
                                .AsString();
    if (!highest.isEmpty())
        return FisNoSayiya(highest);
    // With no voucher in the range, the count starts from the range's zero: lead 00003 gives
    // 30000000000, and the first number is 000030000000001. With neither a lead nor
    // `startsAtPrefix` it starts from 0.
    return FisNoSayiya(
        PadRight(lead.isEmpty() && scheme.startsAtPrefix ? Digits(scheme.prefix, 5) : lead, kDigits, u'0'));
}

QString VoucherNumbersLock(Period period)
{
    return QString("FISNO %1/%2").arg(period.year).arg(period.month);
}

} // namespace

bool IsVoucherNumberText(const QString& typed)
{
    // Compared with 0 to 9 and not by QChar::isDigit, which also accepts the digits of other
    // scripts. An empty text passes.
    return std::ranges::all_of(typed, [](QChar c) { return c >= u'0' && c <= u'9'; });
}

NumberScheme NumberScheme::Current()
{
    return OfBranch(Session().GetSubeKodu());
}

NumberScheme NumberScheme::OfBranch(int branch)
{
    const AccountingSettings settings = TavSettings();
    return {.prefix = branch,
            .ownVouchersOnly = Session().SubeliTavelmor,
            .prefixed = settings.Is(spare::tavaprm::SubeBazindaFisNo),
            .dayBased = settings.Is("GUNBAZFISNO")};
}

QString DrawVoucherNumber(Period period, QDate date, const NumberScheme& scheme)
{
    // Locked before the reading: two stations that read the same highest number would both draw
    // the one after it.
    LockVoucherNumbers(period);
    return GetNextMasFisNo(period, date, scheme);
}

QString GetNextMasFisNo(Period period, QDate date, const NumberScheme& scheme)
{
    const QString lead = LeadOf(scheme, date);
    qint64 next = HighestNumber(period, scheme, lead) + 1;
    // The highest of one branch's own vouchers says nothing of the other branches, so the number
    // after it may be taken. Without the flag the search covered them all, and the number after
    // the highest is free.
    if (scheme.ownVouchersOnly && VoucherExists({period, SayidanFisNo(next)}))
        next = FirstFreeFrom(period, next);

    // Counting on would run into the next day's or the next branch's numbers.
    const QString number = Digits(next, kDigits);
    // After 000030314999999 comes 000030315000000, which no longer starts with its lead; in the
    // plain scheme a sixteenth digit tells the same. SayidanFisNo would cut that digit off and
    // hide it, hence Digits above.
    if (number.size() > kDigits || !number.startsWith(lead))
        RaiseWarning(msg::FisNumarasiKalmadi.Format(period.year, Digits(period.month, 2)));
    return number;
}

void LockVoucherNumbers(Period period)
{
    LockUntilTransactionEnds(VoucherNumbersLock(period));
}

bool LockVoucherNumbersIfFree(Period period)
{
    return LockUntilTransactionEndsWithin(VoucherNumbersLock(period), std::chrono::milliseconds(0));
}

bool LockVoucherNumbersInTurnWithin(Period period, std::chrono::milliseconds wait)
{
    return LockInTurnUntilTransactionEndsWithin(VoucherNumbersLock(period), wait);
}

void HoldVouchersOfPeriod(Period period, const QStringList& first)
{
    LockUntilTransactionEnds(first + QStringList{VoucherNumbersLock(period)});
    // Run for its row locks; the count is not used. PostgreSQL refuses FOR SHARE beside an
    // aggregate, so the locking stands in a subquery.
    SelectValue("SELECT COUNT(*) FROM (SELECT 1 FROM TAVMAS WHERE YIL_KODU = :yil AND AY_KODU = :ay "
                "ORDER BY MAS_FISNO FOR SHARE) held",
                {{"yil", period.year}, {"ay", period.month}});
}

bool LockVoucherNumbersSaying(Period period, const std::function<void(const QString&)>& say, const Caption& awaited)
{
    if (LockVoucherNumbersIfFree(period))
        return false;
    say(awaited.Text());
    LockVoucherNumbers(period);
    return true;
}

bool VoucherExists(const VoucherKey& key)
{
    return Exists(QString("SELECT 1 FROM TBLTAVMAS") + kWhereHeader, key.ToParams());
}

qint64 FirstFreeFrom(Period period, qint64 number)
{
    for (const QString& taken : SelectTexts(R"(SELECT MAS_FISNO FROM TBLTAVMAS
                                               WHERE YIL_KODU = :yil AND AY_KODU = :ay AND MAS_FISNO >= :fisno
                                               ORDER BY MAS_FISNO)",
                                            VoucherKey{period, SayidanFisNo(number)}.ToParams())) {
        // The first gap ends the search: from 7, with 7, 8 and 10 taken, the result is 9.
        if (taken != SayidanFisNo(number))
            break;
        ++number;
    }
    return number;
}

QString VoucherAsSeen(const VoucherKey& key)
{
    QStringList values;
    for (const DbRow& row :
         {SelectRow(QString("SELECT FISTIP, MASACIK1, MASACIK2, MASACIK3, SUBE_KODU, KAYITYAPANKUL, KAYITTARIHI "
                            "FROM TBLTAVMAS") +
                        kWhereHeader,
                    key.ToParams()),
          SelectRow(QString("SELECT COUNT(*), SUM(TUTAR), MIN(TARIH), MAX(TARIH), MIN(HES_KOD), MAX(HES_KOD) "
                            "FROM TBLTAVFIS") +
                        kWhereLines,
                    key.ToParams())})
        for (int column = 0; column < row.Columns().Count(); ++column)
            values << row[column].AsString();
    return values.join(u'\x1f');
}

qint64 FisNoSayiya(const QString& number)
{
    bool isNumber = false;
    const qint64 value = number.toLongLong(&isNumber);
    // A voucher number has digits alone: a sign would stand among the zeros that pad it.
    if (!isNumber || value < 0)
        throw EConvertError(msg::FisNumarasiDegil.Format(number));
    return value;
}

QString SayidanFisNo(qint64 value)
{
    return Digits(value, kDigits).left(kDigits);
}

QString FisNoArttir(const QString& number, int step)
{
    return SayidanFisNo(FisNoSayiya(number) + step);
}

bool FisNoSubeKontrol(const QString& number, bool perBranch)
{
    return !perBranch || number.left(5) == PadLeft(Session().GetValue(), 5, u'0');
}

QString AyKoduDuzelt(const QString& text)
{
    // A text that is no number becomes 0 here, and so gets today's month just as 13 does; "3"
    // gives "03".
    const int month = text.trimmed().toInt();
    return Digits(month >= 1 && month <= 12 ? month : Today().month(), 2);
}

int OncekiAy(int month)
{
    return month == 1 ? 12 : month - 1;
}

QString YilKoduKosulu(const QString& column, QDate start, QDate end)
{
    // The default name brings its own leading space; a given column is used as it stands.
    const QString name = column.isEmpty() ? " YIL_KODU" : column;
    if (start.year() >= end.year())
        return name + " = " + QString::number(start.year(LocalCalendar()));
    QStringList years;
    for (int year = start.year(); year <= end.year(); ++year)
        years << QString::number(year);
    return name + " IN (" + years.join(u',') + ")";
}

bool FarkliYilMi(QDate a, QDate b)
{
    return a.year() != b.year();
}

} // namespace tavelmor
