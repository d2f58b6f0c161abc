/*
 * Checks decimals, variants, number and date masks, the clock, and Turkish text against literal
 * expected values. Where literals would not cover enough, a slow decimal writer kept here, Qt's
 * own output, or writing and reading back supplies the expectation. The decimal writer is compared
 * over edge values and seeded random ones, so a failure repeats from run to run. The clock can be
 * pinned and is shared state, so a test that pins it must reset it before it ends. Refusals are
 * checked through the catalogue entry that an exception carries, and some through the finished
 * message text as well.
 */
#include "platform/clock.h"
#include "platform/dates.h"
#include "platform/errors.h"
#include "platform/formats.h"
#include "platform/turkish_text.h"
#include "support/printers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <random>
#include <tuple>
#include <vector>

namespace tavelmor {
namespace {

/// The catalogue's entry that `operation` refused with, or none.
template <class Operation>
Message RefusalOf(Operation operation)
{
    // Exceptions outside the Exception family pass through and fail the calling test. An operation
    // that returns normally yields the default Message, so comparing with a numbered entry also
    // proves that something was thrown.
    try {
        operation();
    } catch (const Exception& error) {
        return error.Source;
    }
    return {};
}

TEST(Decimal, RoundsHalfAwayFromZero)
{
    EXPECT_EQ((2.675_d).Round(2), 2.68_d);
    EXPECT_EQ((-2.675_d).Round(2), -2.68_d);
    EXPECT_EQ((2.67499999_d).Round(2), 2.67_d);
    // The double nearest 2.675 lies slightly below it, so FromDouble has to settle on 2.67500000
    // before Round sees the tie. Rounding the raw double to two places would give 2.67.
    EXPECT_EQ(Decimal::FromDouble(2.675).Round(2), 2.68_d);
    EXPECT_EQ(Decimal::FromDouble(0.1 + 0.2), 0.3_d);
    // Negative places round to the left of the point: 1250 is 12.5 hundreds, and the tie goes up
    // to 13. Rounding to the even neighbour would give 1200.
    EXPECT_EQ(Decimal(1250).Round(-2), 1300);
    EXPECT_EQ((-2.679_d).Truncate(2), -2.67_d);
    EXPECT_EQ(Decimal(-2) / 3, -0.66666667_d);
    // The exact product is half of the smallest unit, and it rounds up to a whole one rather than
    // vanishing.
    EXPECT_EQ(0.00000001_d * 0.5_d, 0.00000001_d);
    // Rounded twice, 0.004999996 would become a kuruş.
    EXPECT_EQ(Decimal::MulDiv(0.04999996_d, 1, 10, 2), 0);
}

TEST(Decimal, StaysExactWhereProductsOutgrow128BitsAndRefusesWhatItCannotHold)
{
    const Decimal large = 999999999999999.99_d;
    // In units of 1e-8 each factor is about 1e23, so the product is about 1e46, past the 1.7e38
    // that a signed 128-bit integer holds. Only the quotient fits, so the intermediate needs more
    // width.
    EXPECT_EQ(Decimal::MulDiv(large, large, -large), -large);
    EXPECT_EQ((large * 1'000'000'000'000).ToString(), "999999999999999990000000000");
    EXPECT_THROW(large * large * large, EMathError);
    // Each operand is 9e37 units and fits, but their sum of 1.8e38 does not, so addition must
    // detect overflow too.
    EXPECT_THROW(*Decimal::Parse("9e29") + *Decimal::Parse("9e29"), EMathError);
    EXPECT_THROW(large / 0, EMathError);
    EXPECT_THROW(Decimal::FromDouble(1e300), EMathError);
    EXPECT_THROW(Decimal::FromDouble(std::nan("")), EMathError);
    // Overflow and division by zero share an exception type, so the catalogue entry is what tells
    // them apart. The results are discarded because only the throw matters.
    EXPECT_EQ(RefusalOf([&] { large* large* large; }), Message(14827));
    EXPECT_EQ(RefusalOf([&] { large / 0; }), Message(14828));
}

TEST(Decimal, ReadsAndWritesTheFormOfSql)
{
    // Digits past the eighth place are rounded, not refused: 25e-9 is 2.5 units and becomes 3. A
    // value that rounds to zero loses its minus sign.
    for (const auto& [text, written] : {std::pair{"-1234.50", "-1234.5"},
                                        {" +7 ", "7"},
                                        {".5", "0.5"},
                                        {"1.5E3", "1500"},
                                        {"25e-9", "0.00000003"},
                                        {"-0.000000001", "0"},
                                        {"0.333333333333333333333333333333333333333333333", "0.33333333"}})
        EXPECT_EQ(Decimal::Parse(text).value().ToString(), written) << text;
    // The decimal comma is refused here, although Variant accepts it from text. The last entry has
    // an exponent too large for a 32-bit integer, which must be refused rather than wrap into a
    // plausible one.
    for (const char* bad : {"", "-", ".", "1,5", "1.2.3", "1e", "1 2", "NaN", "1e31", "1e99999999999"})
        EXPECT_FALSE(Decimal::Parse(bad)) << bad;
    EXPECT_EQ((-0.004_d).ToString(2), "0.00");
    EXPECT_EQ((0.5_d).ToString(10), "0.5000000000");
}

/// The writer as it was, a digit to each division of 128 bits: what the quicker one must write to the letter.
QString DigitByDigitText(Decimal value, std::optional<int> wanted = std::nullopt)
{
    // The __extension__ keyword keeps pedantic builds from warning about the non-standard 128-bit
    // type.
    __extension__ using Int128 = __int128;
    const auto powerOfTen = [](int exponent) {
        Int128 power = 1;
        while (exponent-- > 0)
            power *= 10;
        return power;
    };
    // Rounds half away from zero by working on the magnitude and restoring the sign. For -0.995 to
    // two places, 99500000 / 1000000 gives 99 with remainder 500000, which is no less than the
    // other half, so the result is -100.
    const auto divideRounded = [](Int128 dividend, Int128 divisor) {
        const bool negative = dividend < 0;
        dividend = negative ? -dividend : dividend;
        const Int128 remainder = dividend % divisor;
        const Int128 quotient = dividend / divisor + (remainder >= divisor - remainder ? 1 : 0);
        return negative ? -quotient : quotient;
    };
    int places = wanted.value_or(Decimal::kPlaces);
    // With no places asked for, trailing zeros of the fraction are dropped: 0.5 is 50000000 units,
    // and seven zeros go, leaving one place. A zero fraction runs down to no places, so no point
    // is written.
    if (!wanted) {
        for (auto fraction = static_cast<qint64>(value.ToUnits() % Decimal::kUnitsPerOne);
             places > 0 && fraction % 10 == 0; fraction /= 10)
            --places;
    }
    // Negative places count as none here, unlike in Round, where they round to tens or hundreds.
    // Places beyond the eighth are added as zeros at the end.
    const int kept = std::clamp(places, 0, Decimal::kPlaces);
    const Int128 rounded = divideRounded(value.ToUnits(), powerOfTen(Decimal::kPlaces - kept));
    // The buffer is filled from its end backwards. The longest text is 39 digits, a point and a
    // sign, so 48 characters are enough.
    char text[48];
    char* first = std::end(text);
    Int128 rest = rounded < 0 ? -rounded : rounded;
    // The loop runs on after the digits are used up until one digit stands before the point. With
    // two places kept, 5 gives '5', '0', the point and '0', which reads 0.05.
    for (int written = 0; rest != 0 || written <= kept; ++written, rest /= 10) {
        if (written == kept && kept > 0)
            *--first = '.';
        *--first = static_cast<char>('0' + rest % 10);
    }
    // The sign comes from the rounded number, so -0.004 at two places is written 0.00 and not
    // -0.00.
    if (rounded < 0)
        *--first = '-';
    QString result = QString::fromLatin1(first, std::end(text) - first);
    if (places > kept)
        result.resize(result.size() + places - kept, u'0');
    return result;
}

TEST(Decimal, WritesEveryValueAsTheDigitByDigitWriterDid)
{
    __extension__ using Int128 = __int128;
    __extension__ using Uint128 = unsigned __int128;
    const Int128 largest = std::numeric_limits<Int128>::max();
    // This is 10^38, or 10^30 as a decimal value. It is built from two factors because no integer
    // literal can hold it.
    const Int128 limit = Int128(10'000'000'000'000'000'000ULL) * 10'000'000'000'000'000'000ULL;
    const Int128 past64Bits = Int128(std::numeric_limits<quint64>::max()) + 1;
    std::vector<Int128> bases{0,
                              1,
                              5,
                              49,
                              50,
                              99'999'999,
                              100'000'000,
                              (0.995_d).ToUnits(),
                              (0.004_d).ToUnits(),
                              past64Bits - 1,
                              past64Bits,
                              past64Bits * 100'000'000 - 1,
                              past64Bits * 100'000'000,
                              limit / 10,
                              limit - 1,
                              largest};
    // Seeded, of every length from 1 to 38 digits and with every count of trailing zeros, so that every scale and
    // both sides of each chunk's edge are met.
    std::mt19937_64 random(13);
    Int128 modulus = 1;
    // Each draw is cut to at most `digits` digits, then dividing and multiplying by `zeros` clears
    // its last `count` digits: 48317 with two zeros becomes 48300. The modulus ends at 10^38,
    // which still fits in Int128.
    for (int digits = 1; digits <= 38; ++digits) {
        modulus *= 10;
        Int128 zeros = 1;
        for (int count = 0; count < digits; ++count, zeros *= 10) {
            for (int draw = 0; draw < 10; ++draw) {
                const Uint128 bits = (Uint128(random()) << 64) | random();
                bases.push_back(Int128(bits % Uint128(modulus)) / zeros * zeros);
            }
        }
    }
    std::vector<Int128> units;
    for (const Int128 base : bases) {
        units.insert(units.end(), {base, -base});
        // Just below a whole number, so that rounding carries into it.
        if (base < largest - 100'000'000) {
            // Replaces the fraction with .99999995, so 1.23 becomes 1.99999995, which rounds to
            // 2.0000000 at seven places. The guard above keeps the sum from overflowing next to
            // the largest value.
            const Int128 carrying = base - base % 100'000'000 + 99'999'995;
            units.insert(units.end(), {carrying, -carrying});
        }
    }
    for (const Int128 unitsOfValue : units) {
        const Decimal value = Decimal::FromUnits(unitsOfValue);
        // ASSERT stops at the first mismatch instead of reporting thousands, and the value is
        // printed with all eight places to identify it.
        ASSERT_EQ(value.ToString(), DigitByDigitText(value)) << DigitByDigitText(value, 8).toStdString();
        for (const int places : {-2, 0, 1, 2, 3, 4, 5, 6, 7, 8, 10})
            ASSERT_EQ(value.ToString(places), DigitByDigitText(value, places))
                << DigitByDigitText(value, 8).toStdString() << " to " << places;
    }
    // These literals do not depend on the digit-by-digit writer, so a mistake shared by both
    // writers would still show.
    EXPECT_EQ(Decimal::FromUnits(largest).ToString(), "1701411834604692317316873037158.84105727");
    EXPECT_EQ(Decimal::FromUnits(-largest).ToString(2), "-1701411834604692317316873037158.84");
    EXPECT_EQ(Decimal::FromUnits(1 - limit).ToString(), "-999999999999999999999999999999.99999999");
    EXPECT_EQ((-0.995_d).ToString(2), "-1.00");
    EXPECT_EQ((-0.00000001_d).ToString(), "-0.00000001");
    EXPECT_EQ(Decimal(0).ToString(3), "0.000");
}

TEST(Decimal, ReadsWhatItWrites)
{
    __extension__ using Uint128 = unsigned __int128;
    std::mt19937_64 random(14);
    for (int draw = 0; draw < 20'000; ++draw) {
        const Uint128 bits = (Uint128(random()) << 64) | random();
        // The shift leaves between 120 and 1 bits, so magnitudes run from about 1.3e28 down to
        // single units and stay within what Parse accepts.
        const auto units = static_cast<Decimal::Units>(bits >> (8 + draw % 120));
        const Decimal value = Decimal::FromUnits(draw % 2 ? -units : units);
        ASSERT_EQ(Decimal::Parse(value.ToString()), value) << value.ToString().toStdString();
    }
}

TEST(Variant, ConvertsBetweenTypes)
{
    const QDateTime moment(QDate(2025, 12, 31), QTime(14, 30, 5, 250));
    // Each row gives a value, its text for the user and its invariant text. The user's form drops
    // the milliseconds, while the invariant form keeps them.
    for (const auto& [value, shown, invariant] : {std::tuple<Variant, const char*, const char*>{{}, "", ""},
                                                  {1234.5_d, "1234,5", "1234.5"},
                                                  {0.1 + 0.2, "0,3", "0.3"},
                                                  {'E', "E", "E"},
                                                  {true, "True", "true"},
                                                  {moment.date(), "31.12.2025", "2025-12-31"},
                                                  {moment, "31.12.2025 14:30:05", "2025-12-31 14:30:05.250"}}) {
        EXPECT_EQ(value.AsString(), shown);
        EXPECT_EQ(value.AsInvariantString(), invariant);
        // The invariant text must convert back to the same type without loss, including the empty
        // text of a null.
        EXPECT_EQ(Variant(invariant).ConvertedTo(value.GetType()).AsInvariantString(), invariant);
    }
    // A dot is the decimal point when it stands alone but groups thousands when a comma follows.
    for (const char* text : {"1234.5", "1234,5", "1.234,5"})
        EXPECT_EQ(Variant(text).AsDecimal(), 1234.5_d) << text;
    // A number is read as a day serial, in which 1 January 1900 is 2.
    EXPECT_EQ(Variant(46022).AsDate(), moment.date());
    EXPECT_TRUE(Variant(QDate()).IsNull());
    EXPECT_TRUE(Variant(" ").ConvertedTo(Variant::Type::Integer).IsNull());
    EXPECT_FALSE(Variant("H").AsBool());
    // What cannot be read as the type asked for is named in the words of that type.
    EXPECT_EQ(RefusalOf([] { Variant("abc").AsDecimal(); }), Message(14913));
    // The date is refused rather than rolled over into March.
    EXPECT_EQ(RefusalOf([] { Variant("31.02.2025").AsDate(); }), Message(14906));
    EXPECT_THAT([] { Variant(5'000'000'000).AsInteger(); },
                testing::ThrowsMessage<EConvertError>(testing::StrEq("'5000000000' geçerli bir tam sayı değil.")));
}

// Dates and times are written for SQL and bulk loads in the ISO form that Qt gives them, at any year and time.
TEST(Variant, WritesDatesAndTimesAsIsoDoes)
{
    // The expected text comes from Qt, so years before 1 and past 9999 must match whatever Qt
    // gives for them.
    for (const QDate day : {QDate(1, 1, 1), QDate(9, 2, 3), QDate(999, 12, 31), QDate(1900, 2, 28), QDate(2024, 2, 29),
                            QDate(9999, 12, 31), QDate(10000, 1, 1), QDate(-44, 3, 15)})
        EXPECT_EQ(Variant(day).AsInvariantString(), day.toString(Qt::ISODate)) << day.toString().toStdString();
    for (QDate day(2025, 1, 1); day.year() == 2025; day = day.addDays(1))
        ASSERT_EQ(Variant(day).AsInvariantString(), day.toString(Qt::ISODate));
    // Whole seconds carry no fraction, but any milliseconds take three digits: 40 is written .040
    // and 100 is written .100.
    for (const QTime time :
         {QTime(0, 0), QTime(0, 0, 0, 1), QTime(9, 5, 7, 40), QTime(23, 59, 59, 999), QTime(12, 0, 0, 100)}) {
        const QDateTime moment(QDate(2025, 12, 31), time);
        EXPECT_EQ(Variant(moment).AsInvariantString(),
                  "2025-12-31 " + time.toString(time.msec() == 0 ? Qt::ISODate : Qt::ISODateWithMs));
    }
}

TEST(Variant, OrdersAndHashesByValue)
{
    // Null comes first, then numbers by value whatever their type, then dates, then text. Text
    // compares as text, so "10" precedes "9".
    const QList<Variant> ascending = {{}, -1, 0.5, 1.5_d, 2, QDate(2025, 1, 1), "", "10", "9"};
    for (qsizetype i = 1; i < ascending.size(); ++i)
        EXPECT_LT(ascending[i - 1], ascending[i]);
    // The three ones collapse into one entry and the date equals its own midnight, leaving three
    // with the text "1". Equal values of different types must therefore hash alike.
    EXPECT_EQ((QSet<Variant>{1, 1.0, 1_d, "1", QDate(2025, 1, 1), QDate(2025, 1, 1).startOfDay()}).size(), 3);
}

TEST(Formats, FillNumberMasks)
{
    // Surplus digits go before the first placeholder, so 12345 in 00-00 gives 123-45. The section
    // is chosen after rounding: 0.01 shows as zero under 0.0 and takes the third one. In exponent
    // masks the digits before the point set the step, so ##0 keeps exponents at multiples of
    // three, and 9.96 rounding up to 10.0 is scaled again to 1,0E+01.
    for (const auto& [mask, value, text] : {std::tuple{"#,##0.00", -1234567.895_d, "-1.234.567,90"},
                                            {"#,##0.00", -0.001_d, "0,00"},
                                            {"#,##0.##", 100_d, "100"},
                                            {"#,##", 0_d, ""},
                                            {"#.0#", 0.5_d, ",5"},
                                            {"000", 7_d, "007"},
                                            {"00-00", 12345_d, "123-45"},
                                            {"% 0.0 'no.;0'", 18_d, "% 18,0 no.;0"},
                                            {"0.0;(0.00);-", -1_d, "(1,00)"},
                                            {"0.0;(0.00);-", 0.01_d, "-"},
                                            {"", 1234.5_d, "1234,5"},
                                            {"0E+00", 1180_d, "1E+03"},
                                            {"0.00E+00", -1180_d, "-1,18E+03"},
                                            {"0.00E+00", 0.00123_d, "1,23E-03"},
                                            {"0.0E-0", 1180_d, "1,2E3"},
                                            {"00E+00", 1180_d, "12E+02"},
                                            {"##0.0E+0", 12345_d, "12,3E+3"},
                                            {"##0.0E+0", 0.5_d, "500,0E-3"},
                                            {"0.0E+00", 9.96_d, "1,0E+01"},
                                            {"0.00E+00", 0_d, "0,00E+00"},
                                            {"0.00E+00 'Adet'", 25000_d, "2,50E+04 Adet"}})
        EXPECT_EQ(FormatFloat(mask, value), text) << mask;
    EXPECT_EQ(FormatNumber(-123456), "-123.456,00");
    // An argument that contains %s is inserted as it is and not expanded again. After the indexed
    // %0:s the next plain %s continues from argument 1, which is why the text ends in 7.
    EXPECT_EQ(FormatText("%s: %.3d%% %5s|%-3d|%1.3n %0:s %s", {"%s", 7, "a", 1, 1234.5_d}),
              "%s: 007%     a|1  |1.234,500 %s 7");
    EXPECT_EQ(FormatText("%18 KDV, %s", {}), "%18 KDV, %s");
    EXPECT_EQ(FormatText("%.2s|", {"a𝓐b"}), "a𝓐|");
    // A character outside the basic plane takes one place of the width, as it takes one of the precision.
    EXPECT_EQ(FormatText("%5s|%-4s|%3.2s|", {"a𝓐", "𝓐", "𝓐𝓑𝓒"}), "   a𝓐|𝓐   | 𝓐𝓑|");
}

TEST(Formats, WriteAndReadDates)
{
    const QDateTime moment(QDate(2025, 2, 3), QTime(4, 5, 6, 7));
    EXPECT_EQ(FormatDateTime("dd/MM/yyyy HH:mm:ss.zzz", moment), "03.02.2025 04:05:06.007");
    // A run of m is the month here but minutes after the hour in the mask above; nn is minutes.
    // Quoted text is copied.
    EXPECT_EQ(FormatDateTime("d mmmm yy dddd 'saat' h:nn", moment), "3 Şubat 25 Pazartesi saat 4:05");
    EXPECT_EQ(SerialToDateTime(DateTimeToSerial(moment)), moment);
    EXPECT_EQ(DateToSerial(QDate(1900, 1, 1)), 2);

    // Pins the year that "3.2" takes, since that text has none.
    SetToday(QDate(2025, 6, 1));
    for (const char* text :
         {"3.2.2025", "03/02/25", "3.2", "03022025", "2025-02-03", "2025-02-03T04:05", "3.2.25 4:05:06"})
        EXPECT_EQ(ParseDateTime(QString(text)).date(), moment.date()) << text;
    EXPECT_EQ(ParseDate(u"1.1.99").year(), 1999);
    for (const char* bad : {"", "29.02.2025", "1..2025", "3.2.2025x", "3.2.2025 25:00", "04:05"})
        EXPECT_FALSE(ParseDateTime(QString(bad)).isValid()) << bad;
    EXPECT_EQ(Now().date(), QDate(2025, 6, 1));
    // Without this, later tests in the same process would still see the pinned day. The checks
    // above use EXPECT, so a failed one still reaches this line.
    ResetClock();
}

TEST(Clock, TellsTheTimeOfDayToTheSecond)
{
    SetNow(QDateTime(QDate(2025, 6, 1), QTime(9, 30, 15, 250)));
    EXPECT_EQ(TimeOfDay(), QTime(9, 30, 15, 250));
    ResetClock();
    // Read before TimeOfDay, so the second reading can only be the same or later.
    const QTime system = QTime::currentTime();
    const QTime shown = TimeOfDay();
    EXPECT_EQ(shown.msec(), 0);
    // If midnight falls between the readings, secsTo gives -86399, and adding a day before the
    // remainder turns that into 1. One second is allowed for a tick between the two calls.
    EXPECT_LE((system.secsTo(shown) + 86400) % 86400, 1);
}

TEST(Dates, FindAMonthsEnds)
{
    EXPECT_EQ(LastDayOfMonth(2024, 2), QDate(2024, 2, 29));
    EXPECT_EQ(LastDayOfMonth(2025, 2), QDate(2025, 2, 28));
    EXPECT_EQ(LastDayOfMonth(2025, 12), QDate(2025, 12, 31));
    EXPECT_EQ(LastDayOfMonth(QDate(2025, 4, 17)), QDate(2025, 4, 30));
    EXPECT_EQ(FirstDayOfMonth(QDate(2025, 4, 17)), QDate(2025, 4, 1));
    // A month that does not exist has no end, rather than another month's.
    EXPECT_FALSE(LastDayOfMonth(2025, 13).isValid());
    EXPECT_FALSE(LastDayOfMonth(2025, 0).isValid());
    EXPECT_FALSE(LastDayOfMonth(QDate()).isValid());
    // A day that no calendar has is refused naming it day first, as the user writes it.
    EXPECT_THAT([] { EncodeDate(2025, 2, 30); },
                testing::ThrowsMessage<EConvertError>(testing::StrEq("'30.2.2025' geçerli bir tarih değil.")));
    // The exception's text is already filled in with the date, while its Source still names the
    // catalogue entry, so both are checked.
    EXPECT_EQ(RefusalOf([] { EncodeDate(2025, 2, 30); }), Message(14829));
}

TEST(TurkishText, FoldsNamesByAsciiAndWordsAsTurkish)
{
    // Only a to z change: i becomes a plain I, and ı and ş stay as they are.
    EXPECT_EQ(AsciiUpper("fisno ış"), "FISNO ış");
    EXPECT_TRUE(SameText("Fisno", u"FISNO"));
    EXPECT_FALSE(SameText(u"ş", u"Ş"));
    EXPECT_EQ(TurkishUpper("iğdır"), "İĞDIR");
    EXPECT_EQ(TurkishLower("İĞDIR"), "iğdır");
    // Every letter folds as Qt's own lower case does, but for the two letters that Turkish folds otherwise.
    QString letters;
    // Surrogates are left out because half a pair is not a character; the line after the
    // comparison covers a letter that needs a full pair.
    for (char16_t letter = 1; letter < 0xFFFF; ++letter) {
        if (!QChar::isSurrogate(letter) && letter != u'İ' && letter != u'I')
            letters += QChar(letter);
    }
    EXPECT_EQ(TurkishLower(letters), letters.toLower());
    EXPECT_EQ(TurkishLower("IİŞ\U00010400"), "ıiş\U00010428");
    QStringList words = {"zam", "şube", "İzmir", "çek", "Irmak", "dava", "Sıra", "cari"};
    // Turkish order puts ç after c, ı before i and ş after s, and ignores case, so Irmak precedes
    // İzmir.
    std::sort(words.begin(), words.end(), TurkishLess);
    EXPECT_EQ(words.join(u' '), "cari çek dava Irmak İzmir Sıra şube zam");
}

TEST(TurkishText, ReadsEitherEncoding)
{
    // The arrow has no place in Windows-1254 and becomes a question mark, 3f, instead of an error.
    EXPECT_EQ(EncodeText("Şığ€→", TextEncoding::Windows1254).toHex(), "defdf0803f");
    // DecodeText is not told the encoding and must recognise it from the bytes. A byte order mark
    // must not remain in the text.
    for (const auto encoding : {TextEncoding::Utf8, TextEncoding::Utf8WithBom, TextEncoding::Windows1254})
        EXPECT_EQ(DecodeText(EncodeText("İşçi ücreti Ğ", encoding)), "İşçi ücreti Ğ");
    EXPECT_THROW(ReadTextFile("/"), EFileError);
    EXPECT_THROW(WriteTextFile("/no/such/folder", "x"), EFileError);
}

} // namespace
} // namespace tavelmor
