/*
 * Settles for each voucher line whether its amount in the company's currency stays, is cleared or
 * leads to a difference line. Apply copies the modes, lets Adjust fit them to the line's
 * integration key and account, and then decides by the pair of kind and method. In posting the
 * adjusted modes are stored back, so one object serves one document and its lines must come in
 * order; in import each line starts from the settings.
 */
#include "ledger/posting/currency_rules.h"

#include "core/lib/accounting_settings.h"
#include "core/session/session.h"
#include "ledger/posting/account_codes.h"

namespace tavelmor {

namespace {

bool IsFixedAssetKey(const QString& key)
{
    return key.startsWith("202");
}

bool IsStockCostKey(const QString& key)
{
    const QString costOfGoodsSold = "SAT.MAL.MAL.";
    return key.mid(8).startsWith(costOfGoodsSold) || key.mid(13).startsWith(costOfGoodsSold) || key.startsWith("28") ||
           key.endsWith("AMBARTAV") || key.endsWith("DEPTRANSTAV");
}

void ClearCurrency(TavFis_rec& line)
{
    line.DOVIZTIP = 0;
    line.DOVIZTUT = 0;
}

void ClearCompanyCurrency(TavFis_rec& line)
{
    line.FIRMADOVTIP = 0;
    line.FIRMADOVTUT = 0;
}

TavFis_rec DifferenceLine(TavFis_rec line, Decimal difference)
{
    ++line.SIRA;
    // An account without a usable inflation setting gets its own code back, so the difference then
    // stays on the same account.
    line.HES_KOD = EnfFarkHesapKodu(line.HES_KOD);
    // The amount is kept positive and the side carries the sign: local 100 against company 80
    // gives 20 on the opposite side, against 120 it gives 20 on the same side.
    if (difference < 0)
        line.BA = Opposite(line.BA);
    line.TUTAR = difference.Abs();
    line.MIKTAR = 0;
    line.ACIKLAMA2 = "ENFLASYON FİRMA DÖVİZ-TUTAR FARKI";
    ClearCurrency(line);
    ClearCompanyCurrency(line);
    return line;
}

} // namespace

CurrencyRules CurrencyRules::ForImport()
{
    const AccountingSettings settings = TavSettings();
    CurrencyRules rules;
    rules.modes_ = {Session().DovizliTavelmorVar, settings.TavYedek8, settings.TavDovizliTavelmor == "E"};
    rules.companyCurrency_ = Session().Firma_Dov_Tipi;
    return rules;
}

CurrencyRules CurrencyRules::ForPosting(int companyCurrency)
{
    CurrencyRules rules = ForImport();
    rules.companyCurrency_ = companyCurrency;
    rules.posting_ = true;
    // Outside the commercial product the kind survives and only inflation is dropped; within it, a
    // kind without inflation is dropped.
    if (Session().GetUrunTipi() != ptCommercial)
        rules.modes_.inflation = false;
    else if (!rules.modes_.inflation)
        rules.modes_.kind.clear();
    return rules;
}

void CurrencyRules::Adjust(Modes& modes, const TavFis_rec& line) const
{
    if (IsFixedAssetKey(line.ENTEGREFKEY))
        modes = {"I", "H", false};
    // Inflation accounting survives only on stock cost lines.
    if (!IsStockCostKey(line.ENTEGREFKEY)) {
        if (posting_ && modes.inflation)
            modes.kind.clear();
        modes.inflation = false;
    }

    const bool consolidated =
        ((modes.kind == "E" || modes.inflation) && modes.method == "E") || (modes.kind == "I" && modes.method == "I");
    // An account outside STOKHESDEG falls back from the consolidated method to H. With kind E that
    // makes Apply book a difference.
    if (consolidated && !StokHesDegHesabiMi(line.HES_KOD))
        modes.method = "H";
    else if (!consolidated && modes.kind == "N")
        modes.kind = "B";
}

std::vector<TavFis_rec> CurrencyRules::Apply(TavFis_rec line)
{
    Modes modes = modes_;
    Adjust(modes, line);
    if (posting_)
        modes_ = modes;

    // Read before the clearing below, which sets the line's currency type to 0.
    const bool inCompanyCurrency = line.DOVIZTIP == companyCurrency_;
    const bool booksDifference =
        ((modes.kind == "E" || modes.inflation) && modes.method == "H") || (modes.kind == "B" && modes.method == "I");
    const bool differs = booksDifference && line.FIRMADOVTUT > 0 && line.FIRMADOVTUT != line.TUTAR;
    // An imported line in another currency gets a difference of 0, so its difference line carries
    // no amount.
    const Decimal difference = posting_ || inCompanyCurrency ? line.FIRMADOVTUT - line.TUTAR : 0;

    if (inCompanyCurrency && modes.inflation && modes.method == "H")
        ClearCurrency(line);
    // No pair that books a difference meets this condition, so a line followed by a difference
    // line keeps its company amount.
    if (modes.kind == modes.method && (modes.kind == "B" || modes.kind == "E" || modes.kind == "I")) {
        ClearCompanyCurrency(line);
        if (inCompanyCurrency)
            ClearCurrency(line);
    }
    if (differs)
        return {line, DifferenceLine(line, difference)};
    return {line};
}

} // namespace tavelmor
