/*
 * Sums the debit-minus-credit balances of two counter accounts per project, then builds one
 * voucher per amount column that reverses them and books the remainder as gain or loss.
 * KZVirmaniYap reads the parameters first; the query, the grouping and the entries run inside the
 * callback given to RunAdjustment. One vouchers object serves the passes in turn, so StartVoucher
 * has to come before the lines and entries of its pass. The two number functions stand apart and
 * prepare the number that a run brings in.
 */
#include "ledger/valuation/monetary_transfer.h"

#include "core/db/spare_columns.h"
#include "core/db/sql.h"
#include "core/lib/accounting_settings.h"
#include "core/session/session.h"
#include "ledger/accounts/account_sums.h"
#include "ledger/posting/voucher_numbers.h"
#include "ledger/reports/journal_helpers.h"
#include "platform/dates.h"
#include "platform/errors.h"

#include <map>

namespace tavelmor {

namespace {

constexpr const char* kDescription = "ENFLASYON DÜZELTMELERİ - PARASAL K/Z VİRMANI";

// One project's net balances, debit minus credit, so a credit balance is negative. Index 0 holds
// local amounts and 1 the company currency, as ColumnIndex maps them.
struct GroupBalances {
    Decimal debitAccount[2];
    Decimal creditAccount[2];
};

int ColumnIndex(AmountColumn column)
{
    return column == AmountColumn::Local ? 0 : 1;
}

// Trimmed, so that a parameter of blanks counts as undefined in the isEmpty test below.
QString Parameter(const AccountingSettings& settings, const char* column)
{
    return settings.TavParam[column].AsString().trimmed();
}

} // namespace

std::vector<VoucherKey> KZVirmaniYap(const MonetaryTransfer& run)
{
    const AccountingSettings settings = TavSettings();
    // The added space keeps front() valid when the parameter is empty.
    const std::vector<AmountColumn> columns = InflationTransferPasses((settings.TavDovizliTavelmor + u' ').front());
    const QString debitAccount = Parameter(settings, "ENF_DUZ_HESKOD_BORC");
    const QString creditAccount = Parameter(settings, "ENF_DUZ_HESKOD_ALACAK");
    const QString gain = Parameter(settings, "CEVRIM_GELIR");
    const QString loss = Parameter(settings, "CEVRIM_GIDER");
    AdjustmentVouchers vouchers(
        adjustment::MonetaryTransfer,
        {.date = LastDayOfMonth(run.year, std::clamp(run.month, 1, 12)), .period = Period{run.year, run.month}});
    if (columns.empty())
        return {};

    return RunAdjustment(vouchers, [&] {
        const bool byProject = ProjeKirilimAktif();
        // A fiscal year that starts later than January reaches back to its first month of the year before.
        const QList<MonthStretch> months = MonthsUpTo(run.year, std::clamp(settings.TavBasAy, 1, 12), run.month);
        // Both currencies are summed in one query that serves every pass. Without the project
        // breakdown PROJE is null in each row, so all rows share one group.
        const DbRows rows =
            Select(QString(R"(
            SELECT F.HES_KOD, %1 AS PROJE,
                   SUM(CASE WHEN F.BA = '1' THEN F.TUTAR ELSE -F.TUTAR END) AS YEREL,
                   SUM(CASE WHEN F.BA = '1' THEN F.FIRMADOVTUT ELSE -F.FIRMADOVTUT END) AS FIRMA
            FROM TAVFIS F
            WHERE %2%4 AND F.HES_KOD IN (:borc, :alacak)
            GROUP BY F.HES_KOD%3 ORDER BY 2, 1)")
                       .arg(byProject ? "F.PROJE_KODU" : "CAST(NULL AS VARCHAR)", MonthsCondition(months, "F"),
                            byProject ? ", F.PROJE_KODU" : "", OwnBranchCondition("F")),
                   {{"borc", debitAccount}, {"alacak", creditAccount}});
        std::map<QString, GroupBalances> groups;
        for (const DbRow& row : rows) {
            GroupBalances& group = groups[row["PROJE"].AsString()];
            const bool debit = row["HES_KOD"].AsString() == debitAccount;
            // One account may be named for both sides; then its balance is closed once.
            Decimal* target = debit ? group.debitAccount : group.creditAccount;
            target[0] += row["YEREL"].AsDecimal();
            target[1] += row["FIRMA"].AsDecimal();
        }

        for (const AmountColumn column : columns) {
            // The first voucher takes the number given; a later pass draws the next one of the month.
            vouchers.StartVoucher({}, {}, vouchers.IsEmpty() ? run.number : QString());
            const int index = ColumnIndex(column);
            // Each project gets an entry that balances by itself, the remainder line included.
            for (const auto& [project, balances] : groups) {
                std::vector<TavFis_rec> entry;
                Decimal debits, credits;
                // Posting the negated balance closes the account: a debit balance of 500 becomes a
                // credit line of 500. Side and amount are read back from the built line, so the
                // remainder follows from what is posted.
                const auto close = [&](const QString& account, Decimal balance) {
                    TavFis_rec line = vouchers.Line(account, column, -balance, kDescription);
                    line.PROJE_KODU = project;
                    const Decimal amount = column == AmountColumn::Local ? line.TUTAR : line.FIRMADOVTUT;
                    (line.BA == Side::Debit ? debits : credits) += amount;
                    entry.push_back(std::move(line));
                };
                close(creditAccount, balances.creditAccount[index]);
                close(debitAccount, balances.debitAccount[index]);
                // Equal totals need no third line, and the gain and loss accounts may then stay
                // undefined.
                if (debits != credits) {
                    // What the counter accounts leave between them: a gain where their debit balance is the larger.
                    const bool isLoss = credits > debits;
                    const QString account = isLoss ? loss : gain;
                    if (account.isEmpty())
                        throw EKovrelWarning(
                            isLoss ? "Muhasebe parametrelerinde çevrim gider hesabı (CEVRIM_GIDER) tanımlı değil. "
                                     "Hesabı parametrelere girip işlemi yineleyin."
                                   : "Muhasebe parametrelerinde çevrim gelir hesabı (CEVRIM_GELIR) tanımlı değil. "
                                     "Hesabı parametrelere girip işlemi yineleyin.");
                    // With a credit balance of 800 and a debit balance of 500, the closing lines
                    // give debits 800 and credits 500; 500 - 800 = -300 becomes a credit of 300 on
                    // the gain account. A loss comes out positive, as a debit.
                    TavFis_rec line = vouchers.Line(account, column, credits - debits, kDescription);
                    line.PROJE_KODU = project;
                    entry.push_back(std::move(line));
                }
                vouchers.AddEntry(std::move(entry));
            }
        }
    });
}

QString KZFisNoOner(int year, int month)
{
    const QDate first(year, std::clamp(month, 1, 12), 1);
    return GetNextMasFisNo(Period{year, month}, first);
}

// For branch 7 with per-branch numbers, "42" becomes "00007" + "0000000042"; otherwise it is
// padded to 15 digits. Completing a result again would prefix it twice, and an empty text would
// turn into zeros, so callers must test for both first.
QString KZFisNoTamamla(const QString& typed)
{
    const QString number = typed.trimmed();
    if (TavSettings().Is(spare::tavaprm::SubeBazindaFisNo))
        return QString::number(Session().GetSubeKodu()).rightJustified(5, u'0') + number.rightJustified(10, u'0');
    return number.rightJustified(15, u'0');
}

} // namespace tavelmor
