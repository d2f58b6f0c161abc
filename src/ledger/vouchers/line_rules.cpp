/*
 * Answers questions about a voucher line from the database, the accounting settings and the
 * session, and reads the short forms typed into it. LineAccount::Read gathers the facts about an
 * account in one query, while the other lookups ask the database or session on each call.
 * VatShortcut::Parse takes its rate from ParseVatRate, VatBase splits a gross amount, and
 * VatByRate sums amounts per rate from call to call.
 */
#include "ledger/vouchers/line_rules.h"

#include "core/db/sql.h"
#include "core/lib/accounting_settings.h"
#include "core/session/session.h"

#include <QRegularExpression>

#include <algorithm>

namespace tavelmor {

namespace {

constexpr size_t kVatSlots = 5;

/// CREF1 to CREF5 each hold the letter of their account type when it needs a reference code.
bool ReferansZorunluMu(const QString& accountType, const AccountingSettings& settings)
{
    // The letter's place gives the parameter: "G" has index 2 and is compared with CREF3. An empty
    // type gives -1, which ends the test before the first letter is taken.
    const qsizetype index = accountType.isEmpty() ? -1 : QStringView(u"APGIN").indexOf(accountType[0]);
    return settings.Is("REF") && index >= 0 &&
           settings.TavParam[QString("CREF%1").arg(index + 1)].AsString() == accountType.first(1);
}

} // namespace

// An empty or unknown code gives the defaults, with `exists` false and takesQuantity true.
LineAccount LineAccount::Read(const QString& code)
{
    if (code.isEmpty())
        return {};
    const DbRow row =
        SelectRow("SELECT AGM, HS_ADI, HS_BLKZ, OLCU_BIRIM, DOVIZ_TIPI, CALIS_BAG FROM MUPLAN WHERE HESAP_KODU = :kod",
                  {{"kod", code}});
    if (!row)
        return {};
    const AccountingSettings settings = TavSettings();
    // An account with a unit takes a quantity in any case, one without a unit only while
    // MIKTAR_ATLA is off. The currency stays 0 when the session does not follow currencies.
    return {.exists = true,
            .isDetail = row["AGM"].AsString() == "M",
            .name = row["HS_ADI"].AsString(),
            .needsReference = ReferansZorunluMu(row["HS_BLKZ"].AsString(), settings),
            .takesQuantity = !row["OLCU_BIRIM"].AsString().trimmed().isEmpty() || !settings.Is("MIKTAR_ATLA"),
            .currency = Session().Doviz_Takibi ? row["DOVIZ_TIPI"].AsInteger() : 0,
            .followsCurrentAccounts = row["CALIS_BAG"].AsString() == "E",
            .isInflationDifference = row["CALIS_BAG"].AsString() == "F"};
}

bool ReferenceExists(const QString& code)
{
    return Exists("SELECT 1 FROM TAVAREF WHERE GRUP_KOD = :kod", {{"kod", code}});
}

bool ProjectExists(const QString& code)
{
    return Exists("SELECT 1 FROM PROJE WHERE PROJE_KODU = :kod AND TUR = 'M'", {{"kod", code}});
}

bool FirmaDovizUygulanirMi(int currency)
{
    return QStringView(u"IBUA").contains(Session().DovizliTavelmorVar) && currency == Session().Firma_Dov_Tipi;
}

bool OpeningTakesCompanyCurrency()
{
    return Session().Firma_Dov_Tipi != 0 && !QStringView(u"TE").contains(Session().DovizliTavelmorVar);
}

bool UfrsFisDovizKontrol(const VoucherKey& key)
{
    // Searches for a line that breaks the rule, so a voucher without lines passes. NULL needs its
    // own test, because in SQL a comparison with NULL is not true.
    return !Exists(QString("SELECT 1 FROM TAVFIS") + kWhereLines + "AND (DOVIZTIP <> :tip OR DOVIZTIP IS NULL)",
                   key.ToParams({{"tip", Session().Firma_Dov_Tipi}}));
}

std::optional<QString> StandardDescription(const QString& typed)
{
    // "a3" reads the row with AID 3. Other text, or a digit without a row, gives nothing.
    static const QRegularExpression shortcut("^[Aa][0-9]$");
    if (!shortcut.match(typed).hasMatch())
        return std::nullopt;
    const DbRow row = SelectRow("SELECT ACIKLAMA FROM TAVACIK WHERE AID = :no", {{"no", typed[1].digitValue()}});
    return row ? std::optional(row[0].AsString()) : std::nullopt;
}

std::optional<int> ParseVatRate(const QString& text)
{
    // Leading zeros are accepted: "018" gives 18, while "0" and "100" give nothing.
    static const QRegularExpression rate("^0*[1-9][0-9]?$");
    return rate.match(text).hasMatch() ? std::optional(text.toInt()) : std::nullopt;
}

std::optional<VatShortcut> VatShortcut::Parse(const QString& typed)
{
    // An empty text yields no rate, so typed[0] below is not reached without a character. The
    // length limit allows two leading zeros, as in "F0018".
    const std::optional<int> rate = typed.size() <= 5 ? ParseVatRate(typed.mid(1)) : std::nullopt;
    if (!rate || !QStringView(u"FfKk").contains(typed[0]))
        return std::nullopt;
    return VatShortcut{typed[0].toUpper() == 'F' ? Invoice : VatLine, *rate};
}

Decimal VatBase(Decimal gross, int rate, int places)
{
    // A gross of 118 at rate 18 gives 118 * 100 / 118 = 100.
    return Decimal::MulDiv(gross, 100, 100 + rate, places);
}

// Rates keep the order in which they first came. Once five are held, an amount at a sixth rate is
// left out, while the five go on summing.
void VatByRate::Add(int rate, Decimal amount)
{
    if (const auto slot = std::ranges::find(slots_, rate, &Slot::rate); slot != slots_.end())
        slot->amount += amount;
    else if (slots_.size() < kVatSlots)
        slots_.push_back({rate, amount});
}

const std::vector<VatByRate::Slot>& VatByRate::Slots() const
{
    return slots_;
}

} // namespace tavelmor
