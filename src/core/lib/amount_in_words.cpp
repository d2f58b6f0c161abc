/*
 * Spells amounts from word tables, one for each language. An amount is rounded and cut into whole
 * part and fraction, and each is spelled as a whole number: taken three digits at a time from the
 * right, with every non-zero group put in front of the words gathered so far. The public functions
 * choose the language, write the sign and hand down only the absolute value.
 */
#include "core/lib/amount_in_words.h"

#include "core/lib/conversions.h"
#include "core/session/session.h"
#include "platform/errors.h"
#include "platform/formats.h"

#include <array>

namespace tavelmor {

namespace msg {
constexpr Message TutarCokBuyuk{14818};
} // namespace msg
namespace {

using Words = std::array<const char*, 10>;

// Spacing belongs to the words: the Azerbaijani tables carry their own blanks, while Turkish and
// English words are joined directly, so 12000 is "ONİKİBİN".
struct Language {
    Words units;
    // Entry 0 is empty so that 105 becomes "YÜZBEŞ" with nothing in between.
    Words tens;
    /// 10 to 19.
    Words teens;
    const char* hundred;
    // Scale words by power of a thousand. Five entries cover 15 digits, so raising tooLarge would
    // need more of them.
    std::array<const char*, 5> groups;
    /// Whether a hundred, and a thousand, go without "one".
    bool bareHundred;
    bool bareThousand;
    /// Whether an amount of zero is written at all.
    bool writesZero;
};

constexpr Language turkish{
    {"SIFIR", "BİR", "İKİ", "ÜÇ", "DÖRT", "BEŞ", "ALTI", "YEDİ", "SEKİZ", "DOKUZ"},
    {"", "ON", "YİRMİ", "OTUZ", "KIRK", "ELLİ", "ALTMIŞ", "YETMİŞ", "SEKSEN", "DOKSAN"},
    {"ON", "ONBİR", "ONİKİ", "ONÜÇ", "ONDÖRT", "ONBEŞ", "ONALTI", "ONYEDİ", "ONSEKİZ", "ONDOKUZ"},
    "YÜZ",
    {"", "BİN", "MİLYON", "MİLYAR", "TRİLYON"},
    true,
    true,
    true};

/// The reports' fonts have the schwa in the place of "®".
constexpr Language azerbaijani{
    {"SIFIR", "BİR", "İKİ", "ÜÇ", "DÖRD", "BEŞ", "ALTI", "YEDDİ", "S®KKİZ", "DOQQUZ"},
    {"", "ON ", "İYİRMİ ", "OTUZ ", "QIRX ", "®LLİ ", "ALTMIŞ ", "YETMİŞ ", "S®KS®N ", "DOXSAN "},
    {"ON ", "ON BİR", "ON İKİ", "ON ÜÇ", "ONDÖRD", "ONBEŞ", "ON ALTI", "ON YEDDİ", "ON S®KKİZ", "ON DOQQUZ"},
    " YÜZ ",
    {"", " MİN ", " MİLYON ", " MİLYARD ", " TRİLLİON "},
    false,
    false,
    false};

constexpr Language english{
    {"Zero", "One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight", "Nine"},
    {"", "Ten", "Twenty", "Thirty", "Forty", "Fifty", "Sixty", "Seventy", "Eighty", "Ninety"},
    {"Ten", "Eleven", "Twelve", "Thirteen", "Fourteen", "Fifteen", "Sixteen", "Seventeen", "Eighteen", "Nineteen"},
    "Hundred",
    {"", "Thousand", "Million", "Billion", "Trillion"},
    true,
    false,
    false};

constexpr int azerbaijaniSession = 4;
constexpr qint64 tooLarge = 1'000'000'000'000'000;

// Takes 0 to 999, and 0 gives an empty text. 115 is "YÜZONBEŞ" in Turkish, where the hundred
// stands bare, and "BİR YÜZ ONBEŞ" in Azerbaijani.
QString BelowThousand(const Language& language, int number)
{
    QString words;
    if (const int hundreds = number / 100)
        words = QString(hundreds == 1 && language.bareHundred ? "" : language.units[hundreds]) + language.hundred;
    const int tens = number / 10 % 10;
    const int units = number % 10;
    if (tens == 1)
        return words + language.teens[units];
    return words + language.tens[tens] + (units ? language.units[units] : "");
}

QString WholeWords(const Language& language, Decimal whole)
{
    // Must come before the loop, since a sixteenth digit would index past the last entry of
    // groups.
    if (whole >= tooLarge)
        RaiseWarning(msg::TutarCokBuyuk);
    qint64 rest = TamKisim(whole);
    QString words = rest == 0 ? language.units[0] : "";
    for (int group = 0; rest > 0; ++group, rest /= 1000) {
        const int number = int(rest % 1000);
        // Only a thousands group of exactly 1 drops its number: 1000 is "BİN", but 21000 is
        // "YİRMİBİRBİN" and 1000000 is "BİRMİLYON". Groups of zero add no scale word either.
        if (number == 1 && group == 1 && language.bareThousand)
            words.prepend(language.groups[group]);
        else if (number > 0)
            words.prepend(BelowThousand(language, number) + language.groups[group]);
    }
    return words;
}

/// `amount` is not negative.
QString AmountWords(const Language& language, Decimal amount, int decimals)
{
    if (amount == 0 && !language.writesZero)
        return {};
    const Decimal rounded = amount.Round(std::clamp(decimals, 0, Decimal::kPlaces));
    const QString whole = WholeWords(language, rounded.Truncate());
    // With two decimals 1.999 rounds to 2.00. The whole part has moved from 1 to 2 and no fraction
    // is left, so the words end there instead of adding a spelled zero.
    const bool carried = rounded.Truncate() != amount.Truncate();
    if (decimals < 1 || KesirKisim(amount) == 0 || carried)
        return whole;
    Decimal fraction = KesirKisim(rounded);
    // Shifts the kept decimals in front of the point: 0.50 with two decimals becomes 50, "ELLİ".
    // At most 15 shifts keep the result below the limit in WholeWords.
    for (int place = 0; place < std::min(decimals, 15); ++place)
        fraction *= 10;
    return whole + kDecimalSeparator + WholeWords(language, fraction);
}

} // namespace

QString YaziIlePara(Decimal amount, int decimals)
{
    // HasSession is asked first, so that without a login the words are Turkish and no session is
    // touched.
    const Language& language = HasSession() && Session().DilNo == azerbaijaniSession ? azerbaijani : turkish;
    return (amount < 0 ? "EKSİ" : "") + AmountWords(language, amount.Abs(), decimals);
}

QString YaziIleParaIng(bool withFraction, int decimals, Decimal amount)
{
    const QString sign = amount < 0 ? "Minus" : "";
    // Without a wanted fraction the amount is rounded to a whole one. Only a wanted fraction with
    // no number of decimals goes on to the digit loop, where 12.05 becomes "Twelve,ZeroFive".
    if (!withFraction || decimals > 0 || KesirKisim(amount) == 0)
        return sign + AmountWords(english, amount.Abs(), withFraction ? decimals : 0);
    QString words = sign + WholeWords(english, amount.Abs().Truncate()) + kDecimalSeparator;
    for (Decimal rest = KesirKisim(amount); rest != 0; rest = KesirKisim(rest * 10))
        words += english.units[TamKisim(rest * 10)];
    return words;
}

QString TutarYaziIle(Decimal amount)
{
    // Rounded first, or 1.999 would be one lira and a hundred kuruş.
    const Decimal rounded = amount.Round(2);
    // Taken from the absolute value, so it is a whole number from 0 to 99: 50 for -12.5.
    const Decimal cents = (rounded.Abs() - rounded.Abs().Truncate()) * 100;
    // Below one lira too the sign goes before both parts, not before the kuruş alone.
    const QString sign = rounded < 0 ? "EKSİ" : "";
    const QString whole = sign + YaziIlePara(rounded.Abs().Truncate(), 0) + " " + Session().TamParaBr + " ";
    return cents == 0 ? whole : whole + sign + YaziIlePara(cents, 0) + " " + Session().OndalikliParaBr;
}

} // namespace tavelmor
