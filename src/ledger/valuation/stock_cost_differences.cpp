#include "ledger/valuation/stock_cost_differences.h"

#include "core/db/bulk_writer.h"
#include "core/db/spare_columns.h"
#include "core/db/sql.h"
#include "core/lib/special_parameters.h"
#include "core/session/session.h"
#include "ledger/posting/voucher.h"
#include "ledger/valuation/adjustment_vouchers.h"
#include "platform/dates.h"
#include "platform/errors.h"
#include "platform/formats.h"

#include <QHash>

#include <map>

namespace tavelmor {

namespace msg {
constexpr Message StokTuruYok{14911};
constexpr Message StokDegerTasimiyor{15114};
} // namespace msg

namespace {

constexpr const char* kMovementText = "ENF_DEGERLEME";
/// The quantity of the two movements that carry a produced item's difference: as good as none, yet not none, so that
/// the costing reads them as an entry and an issue.
const Decimal kTrace = 0.00000001_d;

/// An item of an account, in the order that the shares are given out: the last takes what rounding leaves.
struct Item {
    QString type;
    Decimal cost;
    Decimal value;
};

/// Produced items (by-products, finished and semi-finished goods) carry the difference in and out again; the others
/// take it as a price-only entry.
bool Produced(const QString& type)
{
    return type.startsWith(u'A') || type.startsWith(u'M') || type.startsWith(u'Y');
}

} // namespace

StockCostDifferences::StockCostDifferences(int year, int month, QDate date)
    : first_(year, month, 1), last_(LastDayOfMonth(first_)), date_(date)
{
}

void StockCostDifferences::Add(const QString& account, Decimal amount)
{
    if (!account.isEmpty() && amount != 0)
        differences_.push_back({account, amount});
}

int StockCostDifferences::Write()
{
    if (differences_.empty())
        return 0;
    QStringList accounts;
    for (const Difference& difference : differences_)
        if (!accounts.contains(difference.account))
            accounts << difference.account;
    const bool localWarehouses = Session().Local_Depo;
    const Params params = {{"hesaplar", accounts},
                           {"ilk", first_},
                           {"son", last_},
                           {"yerel", localWarehouses ? "E" : "H"},
                           {"sube", Session().GetSubeKodu()}};

    // The items of each account, with the month's average cost.
    std::map<QString, std::map<QString, Item>> items;
    for (const DbRow& row : Select(R"(
            SELECT DISTINCT D.ALIS_HESABI, S.STOK_KODU, EK.TUR,
                   AGIRLIKLIORTALAMA('M', S.STOK_KODU, :ilk, :son, :yerel, 'H', :sube, 'H') AS MALIYET
            FROM STSABIT S JOIN STSABITEK EK ON EK.STOK_KODU = S.STOK_KODU
                           JOIN STTAVDETAY D ON D.TAV_DETAYKOD = S.TAV_DETAYKODU
            WHERE D.ALIS_HESABI IN (:hesaplar))",
                                   params))
        items[row["ALIS_HESABI"].AsString()][row["STOK_KODU"].AsString()] = {
            row["TUR"].AsString(), row["MALIYET"].AsDecimal(), {}};

    // What each item holds before the month's last day.
    QString conditions;
    if (GetPrgParamBool("MALIYET", "REFERANS"))
        conditions += " AND NOT (H.STHAR_HTUR = 'F' AND H.STHAR_FTIRSIP IN ('8', '9'))";
    // The transfers that the costing leaves out where it runs by local warehouse or takes the branches together.
    if (localWarehouses || Session().SubeDahilMaliyetSis)
        conditions += QString(" AND NOT (H.STHAR_HTUR = 'B' AND COALESCE(H.%1, '') = 'D')").arg(spare::sthar::EkIsaret);
    // A difference is of the session's books, and so of the stock they hold: where the branches share the books, every
    // branch's, whichever branch runs it; where the books are kept by branch, the session's own, though the head
    // office's views show the branches' movements too.
    conditions += OwnBranchCondition("H");
    for (const DbRow& row : Select(QString(R"(
            SELECT T.ALIS_HESABI, H.STOK_KODU,
                   SUM(CASE WHEN H.STHAR_GCKOD = 'G' THEN H.STHAR_GCMIK ELSE -H.STHAR_GCMIK END) AS DEVIR_MIKTAR
            FROM STHAR_DEFTER H JOIN (SELECT DISTINCT D.ALIS_HESABI, S.STOK_KODU
                               FROM STSABIT S JOIN STTAVDETAY D ON D.TAV_DETAYKOD = S.TAV_DETAYKODU
                               WHERE D.ALIS_HESABI IN (:hesaplar)) T ON T.STOK_KODU = H.STOK_KODU
            WHERE H.STHAR_TARIH < :son AND H.STHAR_HTUR IS DISTINCT FROM 'N'%1
            GROUP BY T.ALIS_HESABI, H.STOK_KODU)")
                                       .arg(conditions),
                                   params)) {
        const QString code = row["STOK_KODU"].AsString();
        auto& ofAccount = items[row["ALIS_HESABI"].AsString()];
        const auto item = ofAccount.find(code);
        if (item == ofAccount.end())
            throw Exception(msg::StokTuruYok.Format(code));
        item->second.value = row["DEVIR_MIKTAR"].AsDecimal() * item->second.cost;
    }

    BulkWriter movements("TBLSTHAR", {"STOK_KODU", "STHAR_GCMIK", "STHAR_GCKOD", "STHAR_HTUR", "STHAR_TARIH",
                                      "STHAR_NF", "STHAR_BF", "STHAR_ACIKLAMA", "SUBE_KODU"});
    const int branch = Session().GetSubeKodu();
    for (const Difference& difference : differences_) {
        const auto& ofAccount = items[difference.account];
        std::vector<Decimal> weights;
        for (const auto& [code, item] : ofAccount)
            weights.push_back(item.value);
        // Items that hold nothing between them at the month's end have no cost to take the difference: the
        // account's difference would stand in the books and not in the stock's costs, so the run is refused.
        Decimal held;
        for (const Decimal weight : weights)
            held += weight;
        if (!weights.empty() && held == 0)
            throw Exception(msg::StokDegerTasimiyor.Format(
                difference.account, FormatNumber(difference.amount.Abs(), VoucherDecimals::Read().amount)));
        const std::vector<Decimal> shares = ProportionalShares(difference.amount, weights, Decimal::kPlaces);
        size_t index = 0;
        for (const auto& [code, item] : ofAccount) {
            if (index >= shares.size())
                break;
            const Decimal share = shares[index++];
            if (Produced(item.type)) {
                movements.Add({code, kTrace, "G", "A", date_, share, share, kMovementText, branch});
                movements.Add({code, kTrace, "C", "D", date_, share, share, kMovementText, branch});
            } else {
                movements.Add({code, Decimal(), "G", "E", date_, share, share, kMovementText, branch});
            }
        }
    }
    differences_.clear();
    return int(movements.Finish());
}

} // namespace tavelmor
