#include "ledger/valuation/non_monetary_transfer.h"

#include "core/db/spare_columns.h"
#include "core/db/sql.h"
#include "core/lib/accounting_settings.h"
#include "core/lib/currency.h"
#include "core/session/session.h"
#include "ledger/posting/account_codes.h"
#include "ledger/reports/journal_helpers.h"
#include "ledger/valuation/non_monetary_report.h"

namespace tavelmor {

namespace {

namespace msg {
constexpr Message HesapIsleniyor{463};
} // namespace msg

constexpr const char* kDescription = "ENFLASYONA GÖRE DÜZELTME";
constexpr const char* kCounterDescription = " ENF. DÜZELTME";
/// The source of the transfer vouchers, the first four characters of their lines' key.
constexpr const char* kSource = "1141";
/// A document is the first 19 characters of the key; the 20th marks the lines to restate.
constexpr int kDocumentLength = 19;

/// One line of a transfer document.
struct SourceLine {
    QString account;
    Side side = Side::Debit;
    Decimal amount;   ///< TUTAR
    Decimal booked;   ///< of the pass's column
    Decimal quantity; ///< MIKTAR
    Decimal unitValue;
    /// Whether a line with a quantity came into the account, so that it has a unit value, be it nothing.
    bool valued = false;
    bool restated = false;
    bool monetary = false;
    QString description;
    QString project;
    QString differenceAccount;
};

class TransferPass {
public:
    TransferPass(const NonMonetaryTransfer& run, AdjustmentVouchers& vouchers, AmountColumn column,
                 const std::function<void(const QString&)>& progress)
        : run_(run),
          vouchers_(vouchers),
          column_(column),
          local_(column == AmountColumn::Local),
          progress_(progress),
          byProject_(ProjeKirilimAktif())
    {
    }

    void Run()
    {
        vouchers_.StartVoucher();
        QString document;
        std::vector<SourceLine> lines;
        for (const DbRow& row : SourceRows()) {
            const QString key = row["ENTEGREFKEY"].AsString();
            if (key.left(kDocumentLength) != document) {
                Restate(lines);
                lines.clear();
                document = key.left(kDocumentLength);
            }
            lines.push_back({.account = row["HES_KOD"].AsString(),
                             .side = row["BA"].AsString() == "2" ? Side::Credit : Side::Debit,
                             .amount = row["TUTAR"].AsDecimal(),
                             .booked = row["KOLON"].AsDecimal(),
                             .quantity = row["MIKTAR"].AsDecimal(),
                             .unitValue = row["BIRIMENFDEG"].AsDecimal(),
                             .valued = row["DEGERLI"].AsBool(),
                             .restated = key.mid(kDocumentLength, 1) == "E",
                             .monetary = row["PARASALHESAP"].AsString() == "E",
                             .description = row["ACIKLAMA"].AsString(),
                             .project = byProject_ ? row["PROJE_KODU"].AsString() : QString(),
                             .differenceAccount = row["FARKHESAP"].AsString()});
        }
        Restate(lines);
    }

private:
    /// The month's lines of the source in the order of their key, each "E" line with its account's unit value; the
    /// unit values are asked once for each account.
    DbRows SourceRows() const
    {
        const AccountingSettings settings = TavSettings();
        const int startMonth = settings.TavBasAy >= 1 && settings.TavBasAy <= 12 ? settings.TavBasAy : 1;
        const bool ownBranch = Session().SubeliTavelmor;
        // The unit values weigh what came into the books that the lines are of.
        const UnitValueBranch unitValues = UnitValueBranch::OfSession();
        return Select(
            QString(R"(
            WITH SATIR AS MATERIALIZED (
                SELECT F.HES_KOD, F.BA, F.TUTAR, F.MIKTAR, F.%1 AS KOLON, F.ENTEGREFKEY, F.ACIKLAMA, F.SIRA,
                       F.PROJE_KODU, COALESCE(M.%5, '') AS PARASALHESAP
                FROM TAVFIS F JOIN MUPLAN M ON M.HESAP_KODU = F.HES_KOD
                WHERE F.YIL_KODU = :yil AND F.AY_KODU = :ay AND SUBSTR(F.ENTEGREFKEY, 1, 4) = :kaynak%3),
            DEGER AS MATERIALIZED (
                SELECT H.HES_KOD, %2 AS BIRIMENFDEG,
                       EXISTS (SELECT 1 FROM inflation_unit_value_lines(H.HES_KOD, :ay, :basay, 'H', :birim, :yil,
                                                                        :yalniz)) AS DEGERLI
                FROM (SELECT DISTINCT HES_KOD FROM SATIR WHERE SUBSTR(ENTEGREFKEY, 20, 1) = 'E') H)
            SELECT S.*, COALESCE(D.BIRIMENFDEG, 0) AS BIRIMENFDEG, COALESCE(D.DEGERLI, FALSE) AS DEGERLI,
                   %4 AS FARKHESAP
            FROM SATIR S LEFT JOIN DEGER D ON D.HES_KOD = S.HES_KOD AND SUBSTR(S.ENTEGREFKEY, 20, 1) = 'E'
            ORDER BY S.ENTEGREFKEY, S.SIRA)")
                .arg(local_ ? "TUTAR" : "FIRMADOVTUT",
                     local_ ? "TAVAGIRLIKLIORTALAMATL(H.HES_KOD, :ay, :basay, 'H', :birim, :yil, :endeks, :yalniz)"
                            : "TAVAGIRLIKLIORTALAMA(H.HES_KOD, :ay, :basay, 'H', :birim, :yil, :yalniz)",
                     ownBranch ? " AND F.SUBE_KODU = :sube" : "", EnfFarkHesapKoduSql("S.HES_KOD"),
                     spare::muplan::Parasal),
            {{"yil", run_.year},
             {"ay", run_.month},
             {"basay", startMonth},
             {"kaynak", QString(kSource)},
             {"endeks", EnflasyonEndeksDovizi((settings.TavDovizliTavelmor + u' ').front())},
             {"sube", Session().GetSubeKodu()},
             {"birim", unitValues.branch},
             {"yalniz", unitValues.only}});
    }

    /// Of the pass: the company-currency amounts on the account itself, the local ones on its inflation-difference
    /// account, which names the account as its second text.
    TavFis_rec LineOn(const SourceLine& source, Decimal amount) const
    {
        const QString target = local_ ? source.differenceAccount : source.account;
        TavFis_rec line = vouchers_.Line(target, column_, amount, kDescription);
        if (local_) {
            line.HES_KOD = vouchers_.AccountFor(target, line.BA, source.account);
            line.ACIKLAMA2 = source.account;
        }
        line.HESAPISMI = source.description;
        line.PROJE_KODU = source.project;
        return line;
    }

    /// One document: its "E" lines, and what balances them, as one entry.
    void Restate(const std::vector<SourceLine>& lines)
    {
        std::vector<TavFis_rec> entry;
        std::vector<const SourceLine*> restated;
        Decimal total;
        for (const SourceLine& source : lines) {
            // An account that no line with a quantity came into this fiscal year has no unit value: its line stays
            // as booked, where valuing it at nothing would take its whole amount back. Units that came in at no
            // amount are worth nothing, and the line is restated to that.
            if (!source.restated || !source.valued)
                continue;
            if (progress_)
                progress_(msg::HesapIsleniyor.Text() + " " + source.account);
            // The difference on the line's own side; a negative one turns to the other.
            const Decimal difference = source.quantity * source.unitValue - source.booked;
            TavFis_rec line = LineOn(source, Signed(source.side, difference));
            if (!line.HasAmount())
                continue;
            total += Signed(line.BA, local_ ? line.TUTAR : line.FIRMADOVTUT);
            entry.push_back(std::move(line));
            restated.push_back(&source);
        }
        if (entry.empty())
            return;

        std::vector<const SourceLine*> counters;
        std::vector<Decimal> weights;
        for (const SourceLine& source : lines)
            if (!source.restated && !source.monetary) {
                counters.push_back(&source);
                weights.push_back(source.amount);
            }
        Decimal weight;
        for (const Decimal each : weights)
            weight += each;
        const int decimals = local_ ? vouchers_.Decimals().amount : vouchers_.Decimals().companyCurrency;
        if (!counters.empty() && weight > 0) {
            // The non-monetary lines of the document take the difference between them, by their amounts.
            const std::vector<Decimal> shares = ProportionalShares(-total, weights, decimals);
            for (size_t index = 0; index < counters.size(); ++index) {
                entry.push_back(LineOn(*counters[index], shares[index]));
            }
        } else {
            // Else each restated line has its counter line on the adjustment account of the other side.
            const size_t count = entry.size();
            for (size_t index = 0; index < count; ++index) {
                const TavFis_rec& line = entry[index];
                const Side side = Opposite(line.BA);
                const Decimal amount = local_ ? line.TUTAR : line.FIRMADOVTUT;
                const QString text = (local_ ? restated[index]->differenceAccount : QString()) + kCounterDescription;
                TavFis_rec counter =
                    vouchers_.Line(AdjustmentCounterAccount(side), column_, Signed(side, amount), text);
                if (local_)
                    counter.HES_KOD = vouchers_.AccountFor(counter.HES_KOD, side, restated[index]->account);
                counter.PROJE_KODU = line.PROJE_KODU;
                entry.push_back(std::move(counter));
            }
        }
        vouchers_.AddEntry(std::move(entry));
    }

    const NonMonetaryTransfer& run_;
    AdjustmentVouchers& vouchers_;
    const AmountColumn column_;
    const bool local_;
    const std::function<void(const QString&)>& progress_;
    const bool byProject_;
};

} // namespace

std::vector<VoucherKey> ParasalOlmayanVirmanDegerle(const NonMonetaryTransfer& run,
                                                    const std::function<void(const QString&)>& progress)
{
    const std::vector<AmountColumn> passes = InflationTransferPasses((TavSettings().TavDovizliTavelmor + u' ').front());
    if (passes.empty())
        return {};
    AdjustmentVouchers vouchers(adjustment::NonMonetaryTransfer,
                                {.date = run.date, .period = Period{run.year, run.month}});
    return RunAdjustment(
        vouchers,
        [&] {
            for (const AmountColumn column : passes)
                TransferPass(run, vouchers, column, progress).Run();
        },
        progress);
}

} // namespace tavelmor
