#include "ledger/valuation/stock_transfer.h"

#include "core/db/sql.h"
#include "core/lib/accounting_settings.h"
#include "core/session/session.h"
#include "ledger/accounts/account_sums.h"
#include "ledger/posting/account_codes.h"
#include "ledger/reports/journal_helpers.h"
#include "ledger/valuation/adjustment_vouchers.h"
#include "ledger/valuation/import_closing.h"
#include "platform/errors.h"

#include <QCryptographicHash>
#include <QHash>

namespace tavelmor {

namespace {

namespace msg {
constexpr Message AlisHesabi{770, 4};
constexpr Message SatisHesabi{772, 4};
} // namespace msg

constexpr const char* kDescription = "STOK HAREKET AKTARIMI";

std::vector<AmountColumn> Columns(QChar letter)
{
    switch (letter.toUpper().unicode()) {
    case u'I': return {AmountColumn::CompanyCurrency};
    case u'E': return {AmountColumn::Local};
    case u'B': return {AmountColumn::CompanyCurrency, AmountColumn::Local};
    default: return {};
    }
}

QString Key(const QString& account, const QString& project)
{
    return account + u'\x1f' + project;
}

/// What tells one transfer from another: the kind of movements, their dates and the text they are picked by (a
/// digest of it, which always fits). A transfer run again over the same movements replaces its earlier vouchers, as
/// the balance it books against does not hold what it booked on the inflation-difference accounts.
QString TransferKey(const StockTransfer& run)
{
    QString key = QString("STOKAKTARIM%1%2%3")
                      .arg(run.expenses ? "E" : "A", run.from.toString("yyyyMMdd"), run.to.toString("yyyyMMdd"));
    if (!run.pattern.isEmpty())
        key += QString::fromLatin1(
            QCryptographicHash::hash(run.pattern.toUtf8(), QCryptographicHash::Sha1).toHex().left(8).toUpper());
    return key;
}

/// A detail code whose movements had no account to go under, as the user is told it.
QString Unbooked(const DbRow& row)
{
    const int branch = row["EKSIK_SUBE"].AsInteger();
    const QString account = (row["EKSIK_GIRIS"].AsBool() ? msg::AlisHesabi : msg::SatisHesabi).Text();
    return branch == Session().GetSubeKodu()
               ? QString("%1 (%2)").arg(row["EKSIK_KOD"].AsString(), account)
               : QString("%1 (şube %2, %3)").arg(row["EKSIK_KOD"].AsString()).arg(branch).arg(account);
}

} // namespace

StockTransferDone AktarimCalistir(const StockTransfer& run, const std::function<void(const QString&)>& say)
{
    StockTransferDone done;
    const AccountingSettings settings = TavSettings();
    const std::vector<AmountColumn> columns = Columns((settings.TavDovizliTavelmor + u' ').front());
    AdjustmentVouchers vouchers(adjustment::StockTransfer,
                                {.date = run.date, .key = TransferKey(run), .type = run.type});
    if (columns.empty())
        return {};
    done.vouchers = RunAdjustment(
        vouchers,
        [&] {
            done.unbooked.clear();
            const bool byProject = ProjeKirilimAktif();
            const QString project = byProject ? ", H.PROJE_KODU" : "";
            Params params{{"tur", run.expenses ? "E" : "A"}, {"ilk", run.from}, {"son", run.to}};
            QString textCondition;
            if (!run.pattern.isEmpty()) {
                textCondition = " AND H.STHAR_ACIKLAMA LIKE :aciklama";
                params.push_back({"aciklama", run.pattern});
            }
            const QString account = "CASE WHEN H.STHAR_GCKOD = 'G' THEN D.ALIS_HESABI ELSE D.SATIS_HESABI END";
            // Movements whose detail code has no account for them keep their code, branch and direction apart, so
            // that the user hears which were left out. The import closing's valuation movements are in the books
            // already: it booked them as it wrote them.
            const QString missing = QString("COALESCE(%1, '') = ''").arg(account);
            // The movements of the books: where the branches share them, every branch's of the unit, from whichever
            // branch the transfer runs, as are the balances it books against; where each branch keeps its own, the
            // session's own branch's, though the head office's views show the branches' too.
            const DbRows sums = Select(QString(R"(
            SELECT %1 AS HESAPKODU, %2 AS PROJE_KODU_,
                   SUM(CASE WHEN H.STHAR_GCKOD = 'G' THEN %3 * H.FIRMA_DOVTUT ELSE -%3 * H.FIRMA_DOVTUT END) AS TUTAR,
                   CASE WHEN %7 THEN D.TAV_DETAYKOD END AS EKSIK_KOD, CASE WHEN %7 THEN H.SUBE_KODU END AS EKSIK_SUBE,
                   CASE WHEN %7 THEN H.STHAR_GCKOD = 'G' END AS EKSIK_GIRIS
            FROM STHAR_DEFTER H JOIN STSABIT S ON S.STOK_KODU = H.STOK_KODU
            JOIN STTAVDETAY D ON D.SUBE_KODU = H.SUBE_KODU AND D.TAV_DETAYKOD = S.TAV_DETAYKODU
            WHERE H.STHAR_HTUR = :tur AND H.STHAR_TARIH BETWEEN :ilk AND :son%4%6 AND NOT %8
            GROUP BY %1%5, EKSIK_KOD, EKSIK_SUBE, EKSIK_GIRIS
            ORDER BY 1%5, EKSIK_KOD, EKSIK_SUBE, EKSIK_GIRIS DESC)")
                                           .arg(account, byProject ? "H.PROJE_KODU" : "CAST(NULL AS VARCHAR)",
                                                run.expenses ? "1" : "H.STHAR_GCMIK", textCondition, project,
                                                OwnBranchCondition("H"), missing, ImportClosingMovement("H")),
                                       params);

            // The balances of the stock accounts, for the fiscal year up to the voucher's month, in both columns: asked
            // once for all. Each column's value is booked against that column's own balance; the company's leaves out
            // the IFRS ledger's lines, whose discounts are held in that column alone.
            QHash<QString, Decimal> balances;
            QHash<QString, Decimal> companyBalances;
            if (run.againstBalance) {
                const QList<MonthStretch> months =
                    MonthsUpTo(run.date.year(), std::clamp(settings.TavBasAy, 1, 12), run.date.month());
                const DbRows rows = Select(QString(R"(
                SELECT F.HES_KOD, %1 AS PROJE,
                       SUM(CASE WHEN F.BA = '1' THEN F.TUTAR ELSE -F.TUTAR END) AS BAKIYE,
                       SUM(CASE WHEN 1 = 1%5 THEN CASE WHEN F.BA = '1' THEN F.FIRMADOVTUT ELSE -F.FIRMADOVTUT END
                                ELSE 0 END) AS FIRMA_BAKIYE
                FROM TAVFIS F
                WHERE %2%4 AND F.HES_KOD IN (SELECT ALIS_HESABI FROM STTAVDETAY UNION SELECT SATIS_HESABI FROM STTAVDETAY)
                GROUP BY F.HES_KOD%3)")
                                               .arg(byProject ? "F.PROJE_KODU" : "CAST(NULL AS VARCHAR)",
                                                    MonthsCondition(months, "F"), byProject ? ", F.PROJE_KODU" : "",
                                                    OwnBranchCondition("F"), OutsideIfrsLedger("F")));
                for (const DbRow& row : rows) {
                    const QString key = Key(row["HES_KOD"].AsString(), row["PROJE"].AsString());
                    balances[key] += row["BAKIYE"].AsDecimal();
                    companyBalances[key] += row["FIRMA_BAKIYE"].AsDecimal();
                }
            }

            for (const AmountColumn column : columns) {
                vouchers.StartVoucher();
                const int decimals =
                    column == AmountColumn::Local ? vouchers.Decimals().amount : vouchers.Decimals().companyCurrency;
                for (const DbRow& row : sums) {
                    const QString stockAccount = row["HESAPKODU"].AsString();
                    const QString lineProject = byProject ? row["PROJE_KODU_"].AsString() : QString();
                    const Decimal value = row["TUTAR"].AsDecimal().Round(decimals);
                    const Decimal balance = (column == AmountColumn::Local ? balances : companyBalances)
                                                .value(Key(stockAccount, lineProject))
                                                .Round(decimals);
                    if (value == balance)
                        continue;
                    if (stockAccount.isEmpty()) {
                        const QString left = Unbooked(row);
                        if (!done.unbooked.contains(left))
                            done.unbooked << left;
                        continue;
                    }
                    // What is booked is the difference, on the side of its own sign.
                    const Decimal amount = run.againstBalance ? value - balance : value;
                    const QString target =
                        column == AmountColumn::Local ? EnfFarkHesapKodu(stockAccount) : stockAccount;
                    TavFis_rec line = vouchers.Line(target, column, amount, kDescription);
                    const Side counterSide = Opposite(line.BA);
                    TavFis_rec counter =
                        vouchers.Line(AdjustmentCounterAccount(counterSide), column, -amount, kDescription);
                    line.PROJE_KODU = lineProject;
                    counter.PROJE_KODU = lineProject;
                    vouchers.AddEntry({std::move(line), std::move(counter)});
                }
            }
        },
        // Where the books are kept by branch, each branch transfers its own movements into its own books: the head
        // office, whose views show the branches' vouchers too, replaces only its own earlier transfer.
        say, Session().SubeliTavelmor);
    done.unbooked.sort();
    return done;
}

} // namespace tavelmor
