/*
 * Restates the expenses of the import files closed in a month by the inflation index and moves the
 * difference onto the files' main lines, in vouchers and in stock. The closings and file lines are
 * read once, each closing is turned into one voucher entry, and the shares its main lines receive
 * are collected along the way. Only after the last closing are those shares spread over the
 * invoiced stock items and written as movements. A separate SQL condition recognises such
 * movements by their text, type and number, so it has to change together with the code that writes
 * them.
 */
#include "ledger/valuation/import_closing.h"

#include "core/db/bulk_writer.h"
#include "core/db/sql.h"
#include "core/lib/currency.h"
#include "core/lib/special_parameters.h"
#include "core/session/session.h"
#include "ledger/posting/account_codes.h"
#include "platform/clock.h"
#include "platform/dates.h"

#include <map>

namespace tavelmor {

namespace {

constexpr const char* kDescription = "ENFLASYONA GÖRE DÜZELTME";
// Both written into the movements and searched for by ImportClosingMovement: with another text,
// movements already in the table would no longer be recognised.
constexpr const char* kMovementText = "DEGERLEME";
/// The project of the movements where the company keeps projects.
constexpr const char* kNoProject = "99999999";

/// A slip line of an import file.
struct FileLine {
    QString account;
    // The voucher line is posted here; the account the expense or main line was booked on goes
    // only into the line's second description.
    QString differenceAccount;
    QDate date;
    Decimal amount;
    Decimal foreign;
    // 0 is a main line, 1 a first-kind expense filed under the prefix, and above 1 an expense
    // filed under the whole reference.
    int expenseType = 0;
};

/// The part of a reference before its first "/": the first-kind expenses are filed under it.
QString Prefix(const QString& reference)
{
    return reference.section(u'/', 0, 0);
}

/// A main line's share of a restatement, to be spread over the stock lines of the file.
struct StockShare {
    QString reference;
    QString stockAccount;
    // Taken from the voucher line as built, not assumed: an index below 1 turns the restatement's
    // sign, and the movement must then be "C" instead of "G".
    Side side = Side::Debit;
    Decimal amount;
};

// Good for one run: the factors and stock shares gather in it and are not cleared. It keeps
// references to the run, the vouchers and the progress function, which must outlive it.
class ImportRun {
public:
    ImportRun(const ImportClosing& run, AdjustmentVouchers& vouchers,
              const std::function<void(const QString&)>& progress)
        : run_(run),
          vouchers_(vouchers),
          progress_(progress),
          first_(run.date.year(), run.date.month(), 1),
          last_(LastDayOfMonth(first_)),
          monthOnly_(GetPrgParamBool("DEKONT", "VESK_ITHALAT"))
    {
    }

    void Run()
    {
        const int branch = Session().GetSubeKodu();
        // The closings of the month, and every line of their files, in two statements.
        const DbRows closings = Select(R"(
            SELECT KOD, EXPORTREFNO, TARIH, SUM(TUTAR) AS TUTAR, SUM(DOVTUT) AS DOVTUT FROM DEKOTRA
            WHERE SUBE_KODU = :sube AND EXEXPENSETYPE = 0 AND SERI_NO = 'IT' AND COALESCE(EXPORTREFNO, '') <> ''
              AND B_A = 'A' AND TARIH BETWEEN :ilk AND :son
            GROUP BY KOD, EXPORTREFNO, TARIH ORDER BY EXPORTREFNO, KOD, TARIH)",
                                       {{"sube", branch}, {"ilk", first_}, {"son", last_}});
        // Also keeps the list of references in the next statement from being empty.
        if (closings.IsEmpty())
            return;
        // A closing of "A12/3" asks for "A12/3" and "A12", since its first-kind expenses are under
        // the latter.
        QStringList references;
        for (const DbRow& closing : closings) {
            const QString reference = closing["EXPORTREFNO"].AsString();
            references << reference << Prefix(reference);
        }
        // Keyed by the reference as stored. The statement sets no date limit, because expenses of
        // earlier months are the ones to restate; Close drops those after its closing. The order
        // by INCKEYNO also settles which main line is the last and so takes the rounding
        // remainder.
        std::map<QString, std::vector<FileLine>> lines;
        for (const DbRow& row : Select(QString(R"(
                SELECT D.EXPORTREFNO, D.KOD, D.TARIH, D.TUTAR, D.DOVTUT, D.EXEXPENSETYPE, %1 AS FARKHESAP
                FROM DEKOTRA D
                WHERE D.SUBE_KODU = :sube AND D.B_A = 'B' AND D.EXEXPENSETYPE >= 0 AND D.EXPORTREFNO IN (:referanslar)
                  AND (D.EXEXPENSETYPE > 0 OR D.SERI_NO = 'IT')
                ORDER BY D.INCKEYNO)")
                                           .arg(EnfFarkHesapKoduSql("D.KOD")),
                                       {{"sube", branch}, {"referanslar", references}}))
            lines[row["EXPORTREFNO"].AsString()].push_back({.account = row["KOD"].AsString(),
                                                            .differenceAccount = row["FARKHESAP"].AsString(),
                                                            .date = row["TARIH"].AsDate(),
                                                            .amount = row["TUTAR"].AsDecimal(),
                                                            .foreign = row["DOVTUT"].AsDecimal(),
                                                            .expenseType = row["EXEXPENSETYPE"].AsInteger()});
        for (const DbRow& closing : closings)
            Close(closing, lines);
        // Has to follow every Close, which fills stock_; the shares of all files then need only
        // one query.
        WriteMovements();
    }

private:
    /// The index over the months from an expense's to the run's, asked once for each month.
    Decimal Factor(QDate date)
    {
        // March 2023 gives 202303, so all days of a month share one factor.
        const int key = date.year() * 100 + date.month();
        if (const auto found = factors_.find(key); found != factors_.end())
            return found->second;
        // Mind the order of the arguments: the expense's month comes before its year, but the
        // run's year before its month.
        const Decimal factor = EnflasyonKatsayisi(Session().Firma_Dov_Tipi, date.month(), date.year(), run_.date.year(),
                                                  run_.date.month());
        factors_.emplace(key, factor);
        return factor;
    }

    TavFis_rec LineOn(const FileLine& source, Decimal amount, const QString& reference) const
    {
        TavFis_rec line = vouchers_.Line(source.differenceAccount, AmountColumn::Local, amount, kDescription);
        line.ACIKLAMA2 = source.account;
        line.HESAPISMI = reference;
        return line;
    }

    /// One closing: the restated expenses, and the main lines that take them, as one entry.
    void Close(const DbRow& closing, const std::map<QString, std::vector<FileLine>>& lines)
    {
        const QString reference = closing["EXPORTREFNO"].AsString();
        const QString account = closing["KOD"].AsString();
        const QDate closed = closing["TARIH"].AsDate();
        if (progress_)
            progress_(reference);
        // A reference without lines gives an empty list, so a file that has no expenses of one
        // kind needs no special case.
        const auto ofFile = [&](const QString& key) {
            const auto found = lines.find(key);
            return found == lines.end() ? std::vector<FileLine>() : found->second;
        };
        // Main lines are taken whatever their account or date, unlike the expenses, which must
        // match the closing in both. The weights keep the same index as the mains, and the shares
        // below rely on it.
        std::vector<FileLine> mains;
        std::vector<Decimal> weights;
        Decimal mainTotal;
        for (const FileLine& line : ofFile(reference))
            if (line.expenseType == 0) {
                mains.push_back(line);
                weights.push_back(line.amount);
                mainTotal += line.amount;
            }
        // Without main lines a restatement has nowhere to go: the file books nothing.
        if (mainTotal == 0)
            return;

        // Pairs each expense with its increase only, not its new value: 1,000 at a factor of 1.25
        // gives 250. Where the reference has no "/", both calls read the same lines, and the test
        // of the kind keeps an expense from being counted twice.
        const auto expenses = [&](const QString& key, bool firstKind) {
            std::vector<std::pair<FileLine, Decimal>> restated;
            for (const FileLine& line : ofFile(key))
                if ((firstKind ? line.expenseType == 1 : line.expenseType > 1) && line.account == account &&
                    line.date <= closed)
                    restated.push_back({line, line.amount * (Factor(line.date) - 1)});
            return restated;
        };
        const auto firstKind = expenses(Prefix(reference), true);
        const auto others = expenses(reference, false);
        Decimal foreign;
        for (const auto& each : {&firstKind, &others})
            for (const auto& [line, restatement] : *each)
                foreign += line.foreign;
        // The first-kind expenses count in the closing's share of the file's foreign amount; the others in full.
        const Decimal closingForeign = closing["DOVTUT"].AsDecimal();
        // With a closing of 500 in foreign currency and expenses of 2,000, a restatement of 200
        // counts as 50. Without any foreign amount there is no share to work out, so the
        // first-kind expenses book nothing.
        const auto scaled = [&](Decimal amount) {
            return foreign == 0 ? Decimal() : Decimal::MulDiv(closingForeign, amount, foreign);
        };

        std::vector<TavFis_rec> entry;
        // Adds one balanced group to the entry: a line against each expense, then the lines of the
        // mains that take their sum.
        const auto carry = [&](const std::vector<std::pair<FileLine, Decimal>>& restated, bool scale) {
            Decimal booked;
            for (const auto& [line, restatement] : restated) {
                TavFis_rec credit = LineOn(line, -(scale ? scaled(restatement) : restatement), reference);
                if (!credit.HasAmount())
                    continue;
                // Summed from the amounts the lines really carry, not from the raw restatements,
                // so that the main lines receive exactly what was credited.
                booked -= Signed(credit.BA, credit.TUTAR);
                entry.push_back(std::move(credit));
            }
            // Credits that cancel each other out stay in the entry, since they balance without the
            // main lines.
            if (booked == 0)
                return;
            // The main lines take what the expenses gave, by their amounts; the last takes what rounding leaves.
            const std::vector<Decimal> shares = ProportionalShares(booked, weights, vouchers_.Decimals().amount);
            for (size_t index = 0; index < mains.size(); ++index) {
                TavFis_rec debit = LineOn(mains[index], shares[index], reference);
                if (debit.HasAmount())
                    stock_.push_back({reference, mains[index].account, debit.BA, debit.TUTAR});
                entry.push_back(std::move(debit));
            }
        };
        // The kinds are carried separately because only the first is scaled. A main line can
        // therefore get two voucher lines and two stock shares from one closing.
        carry(others, false);
        carry(firstKind, true);
        vouchers_.AddEntry(std::move(entry));
    }

    /// The main lines' shares over the stock lines of the files' import invoices, one movement for each stock item,
    /// in two statements for all of them.
    void WriteMovements()
    {
        if (stock_.empty())
            return;
        QStringList references, accounts;
        for (StockShare& share : stock_) {
            // Where invoices are matched by month, the part after "/" is not the invoices'.
            if (monthOnly_)
                share.reference = Prefix(share.reference);
            references << share.reference;
            accounts << share.stockAccount;
        }
        Params params{{"referanslar", references}, {"hesaplar", accounts}};
        QString dates;
        if (monthOnly_) {
            // The shortened number alone could also match invoices of other months.
            dates = " AND H.STHAR_TARIH BETWEEN :ilk AND :son";
            params += {{"ilk", first_}, {"son", last_}};
        }
        // Branches number their invoices each for itself: a line of another branch is the file's invoice's only where
        // that branch has no invoice of the number, as a dispatch note's.
        std::map<std::pair<QString, QString>, std::vector<std::pair<QString, Decimal>>> values;
        // An item belongs to a main line when the ALIS_HESABI of its TAV_DETAYKODU is that line's
        // account. Its lines are summed into one weight, and the order by STOK_KODU keeps the
        // rounding remainder on the same item from run to run.
        for (const DbRow& row : Select(QString(R"(
                SELECT F.EXPORTREFNO, D.ALIS_HESABI, S.STOK_KODU, SUM(H.STHAR_NF * H.STHAR_GCMIK) AS DEGER
                FROM FATUIRS F
                JOIN STHAR H ON H.FISNO = F.FATIRS_NO AND H.STHAR_FTIRSIP = F.FTIRSIP AND H.STHAR_ACIKLAMA = F.CARI_KODU
                            AND (H.SUBE_KODU = F.SUBE_KODU
                                 OR NOT EXISTS (SELECT 1 FROM FATUIRS O
                                                WHERE O.SUBE_KODU = H.SUBE_KODU AND O.FTIRSIP = F.FTIRSIP
                                                  AND O.FATIRS_NO = F.FATIRS_NO AND O.CARI_KODU = F.CARI_KODU))
                JOIN STSABIT S ON S.STOK_KODU = H.STOK_KODU
                JOIN STTAVDETAY D ON D.SUBE_KODU = H.SUBE_KODU AND D.TAV_DETAYKOD = S.TAV_DETAYKODU
                WHERE F.TIPI = 6 AND F.FTIRSIP = '2' AND F.EXPORTREFNO IN (:referanslar)
                  AND D.ALIS_HESABI IN (:hesaplar)%1
                GROUP BY F.EXPORTREFNO, D.ALIS_HESABI, S.STOK_KODU
                ORDER BY S.STOK_KODU)")
                                           .arg(dates),
                                       params))
            values[{row["EXPORTREFNO"].AsString(), row["ALIS_HESABI"].AsString()}].push_back(
                {row["STOK_KODU"].AsString(), row["DEGER"].AsDecimal()});

        BulkWriter movements("TBLSTHAR",
                             {"FISNO", "STOK_KODU", "STHAR_GCKOD", "STHAR_TARIH", "STHAR_ACIKLAMA", "STHAR_HTUR",
                              "FIRMA_DOVTIP", "STHAR_DOVTIP", "FIRMA_DOVTUT", "STHAR_DOVFIAT", "FIRMA_DOVMAL",
                              "STHAR_IAF", "DUZELTMETARIHI", "SUBE_KODU", "DEPO_KODU", "PROJE_KODU"});
        const int currency = Session().Firma_Dov_Tipi;
        const Variant now = Now();
        const Variant warehouse = Session().Local_Depo ? Variant(0) : Variant();
        const Variant project = Session().ProjeUygulamasi ? Variant(QString(kNoProject)) : Variant();
        for (const StockShare& share : stock_) {
            // Where no invoice line matched, the lookup gives an empty list and so no weights.
            const auto& items = values[{share.reference, share.stockAccount}];
            std::vector<Decimal> weights;
            for (const auto& [code, value] : items)
                weights.push_back(value);
            const std::vector<Decimal> amounts = ProportionalShares(share.amount, weights, vouchers_.Decimals().amount);
            for (size_t index = 0; index < amounts.size(); ++index) {
                if (weights[index] == 0)
                    continue;
                // The values stand in the order of the column list above. No quantity is among
                // them: the movement carries only an amount, the same in FIRMA_DOVTUT and
                // STHAR_DOVFIAT.
                movements.Add({share.reference, items[index].first, share.side == Side::Debit ? "G" : "C", run_.date,
                               kMovementText, "E", currency, currency, amounts[index], amounts[index], Decimal(),
                               Decimal(), now, Session().GetSubeKodu(), warehouse, project});
            }
        }
        movements.Finish();
    }

    const ImportClosing& run_;
    AdjustmentVouchers& vouchers_;
    const std::function<void(const QString&)>& progress_;
    // Must stay declared before last_, which is computed from it: members are initialised in the
    // order of their declaration.
    const QDate first_;
    const QDate last_;
    const bool monthOnly_;
    std::map<int, Decimal> factors_;
    std::vector<StockShare> stock_;
};

} // namespace

// Condition for a WHERE clause, with the alias of the movement table put in as it stands. The
// COALESCE calls make it false rather than null on empty columns, so that it can also be negated.
// Both the whole references and their prefixes are listed, because the movements carry either,
// depending on how invoices are matched.
QString ImportClosingMovement(const QString& alias)
{
    // The files of every branch: where the branches share the books, a branch's movements are of another's closing.
    return QString("(COALESCE(%1.STHAR_ACIKLAMA, '') = '%2' AND COALESCE(%1.STHAR_HTUR, '') = 'E'"
                   " AND COALESCE(%1.FISNO, '') IN (SELECT R.REF FROM (SELECT D.EXPORTREFNO AS REF FROM TBLDEKOTRA D"
                   " WHERE D.SERI_NO = 'IT' UNION SELECT split_part(D.EXPORTREFNO, '/', 1) FROM TBLDEKOTRA D"
                   " WHERE D.SERI_NO = 'IT') R WHERE COALESCE(R.REF, '') <> ''))")
        .arg(alias, kMovementText);
}

// Makes the vouchers and lets RunAdjustment call the run, which starts with empty factors and
// shares at each call. The closings, index and movements take their month from run.date alone;
// run.year and run.month go only into the vouchers' period.
std::vector<VoucherKey> IthalatKapatmaDuzelt(const ImportClosing& run,
                                             const std::function<void(const QString&)>& progress)
{
    AdjustmentVouchers vouchers(adjustment::ImportClosing, {.date = run.date, .period = Period{run.year, run.month}});
    return RunAdjustment(
        vouchers, [&] { ImportRun(run, vouchers, progress).Run(); }, progress);
}

} // namespace tavelmor
