#include "declarations/vat1/kdv1_special_base.h"

namespace tavelmor {
namespace {

constexpr char kIslemTuru[] = "clOzelIslemTuru";
constexpr char kIslemBedeli[] = "clOzelIslemBedeli";
constexpr char kMatrahDusulecek[] = "clOzelMatDusTut";
constexpr char kMatrah[] = "clOzelMatrah";
constexpr char kVergi[] = "clOzelVergi";
constexpr char kDahilOlmayan[] = "clOzelMatDahOlmynBed";

/// A code as a number; 0 for none.
int Kod(const QString& code)
{
    bool number = false;
    const int value = code.trimmed().toInt(&number);
    return number ? value : 0;
}

bool Between(int code, int first, int last)
{
    return code >= first && code <= last;
}

} // namespace

OzelMatrahHucreleri OzelMatrah40(const OzelMatrahSatiri& row)
{
    // The base and the tax cannot be typed: a row that lacks what works them out has none, rather than those of
    // the code, the amount or the rate it showed before.
    if (row.islemTuru.trimmed().isEmpty() || !row.islemBedeli || !row.kdvOrani)
        return {{kMatrah, Variant()}, {kVergi, Variant()}};
    const Decimal amount = *row.islemBedeli;
    const Decimal rate = *row.kdvOrani;
    if (Between(Kod(row.islemTuru), 1001, 1005)) {
        const Decimal base = amount - row.matrahDusulecek.value_or(Decimal());
        return {{kMatrah, base}, {kVergi, base * rate / Decimal(100)}};
    }
    // The amount holds the tax, and nothing is deducted from it.
    return {{kMatrahDusulecek, Decimal()},
            {kMatrah, amount * Decimal(100) / (Decimal(100) + rate)},
            {kVergi, amount * rate / (Decimal(100) + rate)}};
}

OzelMatrahHucreleri OzelMatrah41(const OzelMatrahSatiri& row, int decimals)
{
    if (row.bildirimTuru == kOzelMatrahKdvsiz)
        return {{kIslemTuru, Variant()},
                {kIslemBedeli, Variant()},
                {kMatrahDusulecek, Variant()},
                {kMatrah, Variant()},
                {kVergi, Variant()}};
    if (row.bildirimTuru != kOzelMatrahKdvli)
        return {};
    const Decimal amount = row.islemBedeli.value_or(Decimal());
    const Decimal deducted = row.matrahDusulecek.value_or(Decimal());
    const Decimal rate = row.kdvOrani.value_or(Decimal());
    const int code = Kod(row.islemTuru);
    const auto rounded = [decimals](Decimal value) { return Variant(value.Round(decimals)); };
    if (Between(code, 1001, 1005)) {
        const Decimal base = (amount - deducted).Round(decimals);
        // What is deducted from the base is the amount outside it.
        return {{kMatrah, rounded(base)}, {kVergi, rounded(base * rate / Decimal(100))}, {kDahilOlmayan, deducted}};
    }
    // Such a row deducts nothing and has nothing outside the special base: the two cells are shut, and lose what
    // the row held before it took this code or its VAT.
    if (Between(code, 1006, 1011)) {
        const Decimal base = (amount * Decimal(100) / (Decimal(100) + rate)).Round(decimals);
        return {{kMatrahDusulecek, Variant()},
                {kMatrah, rounded(base)},
                {kVergi, rounded(amount - base)},
                {kDahilOlmayan, Variant()}};
    }
    if (Between(code, 1012, 1014))
        return {{kMatrahDusulecek, Variant()},
                {kMatrah, rounded(amount)},
                {kVergi, rounded(amount * rate / Decimal(100))},
                {kDahilOlmayan, Variant()}};
    // Without a code the row has nothing to work out: the base, the tax and the amount outside the special base that
    // its code gave it are no longer its own, and none of the three can be typed.
    return {{kMatrah, Variant()}, {kVergi, Variant()}, {kDahilOlmayan, Variant()}};
}

bool OzelMatrahHucresiGirilir(const QString& column, const QString& bildirimTuru, const QString& islemTuru)
{
    if (bildirimTuru == kOzelMatrahKdvsiz)
        return column == u"clOzelBildirimTuru" || column == kDahilOlmayan;
    if (bildirimTuru == kOzelMatrahKdvli) {
        if (column == kDahilOlmayan)
            return false;
        return column != kMatrahDusulecek || !Between(Kod(islemTuru), 1006, 1014);
    }
    return true;
}

} // namespace tavelmor
