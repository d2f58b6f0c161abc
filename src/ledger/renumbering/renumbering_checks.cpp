/*
 * Checks one branch's vouchers after a renumbering and gathers the outcomes of several branches
 * into one verdict with its message lines. A checker has to be constructed while the old numbers
 * still stand, because its constructor keeps the totals that a later check compares with. After
 * the renumbering, CheckTarihBaziOpr runs the checks through queries cut from the same ordering
 * statement and hands each result to the list manager. Evaluate then turns the collected results
 * into the text and a single pass or fail.
 */
#include "ledger/renumbering/renumbering_checks.h"

#include "core/db/sql.h"
#include "ledger/renumbering/date_renumbering.h"

namespace tavelmor {

void TTarihBaziCheckResInfoListManager::AddCheckResInfoItem(TCheckResInfo result)
{
    const QString branch = QString::number(result.branchCode);
    // Asked before the indexing below, which creates the entry; branches_ thus holds each branch
    // once, in order of first arrival, and Evaluate reports in that order.
    if (!results_.contains(branch))
        branches_ << branch;
    results_[branch].push_back(std::move(result));
}

// Appends to the caller's lines without clearing them. With five results per branch, where branch
// 1 passes, branch 2 fails at its second and branch 3 passes, 5 + 2 + 5 lines are added and the
// answer is false. With no results at all it is false too.
bool TTarihBaziCheckResInfoListManager::Evaluate(QStringList& lines) const
{
    bool passed = false;
    bool failed = false;
    // A failure ends the listing of its own branch; the branches after it were renumbered and checked too, and are
    // told as well, though the run fails.
    for (const QString& branch : branches_) {
        if (!failed)
            passed = true;
        for (const TCheckResInfo& result : results_[branch]) {
            lines << result.message;
            if (result.resultKind == int(CheckKind::Failure)) {
                failed = true;
                passed = false;
                break;
            }
        }
    }
    return passed && !failed;
}

TInsTarihBaziNumaralandirma::TInsTarihBaziNumaralandirma(const TTarihBaziFisNoParamData& parameters)
    : parameters_(parameters)
{
    if (parameters_.numberMap.isEmpty())
        return;
    // An entry reads old=new: "12=7" gives 12 here and 7 in SameAmounts. Only the first entry's
    // voucher is compared.
    const QString first = parameters_.numberMap.first().section(u'=', 0, 0);
    if (const DbRow row =
            SelectRow("SELECT SUM(TAVFIS.TUTAR) AS TOPLAM_TUTAR, SUM(TAVFIS.DOVIZTUT) AS TOPLAM_DOVTUTAR " +
                          Selection() + " AND TAVFIS.FISNO = :fisno",
                      {{"fisno", first}});
        row && !row["TOPLAM_TUTAR"].IsNull()) {
        before_ = true;
        amount_ = row["TOPLAM_TUTAR"].AsDecimal();
        currencyAmount_ = row["TOPLAM_DOVTUTAR"].AsDecimal();
    }
}

QString TInsTarihBaziNumaralandirma::Prefix() const
{
    return "Şube : " + QString::number(parameters_.branchCode) + "\r\n";
}

// Cuts the ordering statement from its first FROM up to its last ORDER BY: "SELECT A FROM T WHERE
// X ORDER BY A" gives "FROM T WHERE X ". Callers append " AND ...", so the statement needs a
// WHERE, and it must bring in both TAVFIS and TAVMAS.
QString TInsTarihBaziNumaralandirma::Selection() const
{
    const QString& statement = parameters_.orderingStatement;
    const qsizetype from = statement.indexOf("FROM", 0, Qt::CaseInsensitive);
    const qsizetype order = statement.lastIndexOf("ORDER BY", -1, Qt::CaseInsensitive);
    // A length of -1 takes the rest of the text where there is no ORDER BY.
    return statement.mid(from, order < 0 ? -1 : order - from);
}

TCheckResInfo TInsTarihBaziNumaralandirma::Result(int id, CheckKind kind, const QString& text) const
{
    return {.checkerId = id, .message = Prefix() + text, .resultKind = int(kind), .branchCode = parameters_.branchCode};
}

TCheckResInfo TInsTarihBaziNumaralandirma::CountVouchers() const
{
    const DbRow row = SelectRow("SELECT COUNT(*) AS SAY " + Selection());
    if (!row)
        return Result(1, CheckKind::Failure, "Sayısal kontrollerde ilgili aya ait fiş kaydı tespit edilemedi. ");
    return Result(1, CheckKind::Passed,
                  "Sayısal kontrollerde ilgili aya ait " + row["SAY"].AsString() + " adet fiş kaydı tespit edildi. ");
}

TCheckResInfo TInsTarihBaziNumaralandirma::SameAmounts() const
{
    const QString renumbered = parameters_.numberMap.value(0).section(u'=', 1, 1);
    const DbRow row = SelectRow("SELECT SUM(TAVFIS.TUTAR) AS TOPLAM_TUTAR, SUM(TAVFIS.DOVIZTUT) AS TOPLAM_DOVTUTAR " +
                                    Selection() + " AND TAVFIS.FISNO = :fisno",
                                {{"fisno", renumbered}});
    if (!row || row["TOPLAM_TUTAR"].IsNull() || !before_)
        return Result(2, CheckKind::Failure, "Tutar kontrollerinde ilgili aya ait yeni fiş kaydı tespit edilemedi. ");
    // The local and the currency total must both equal those read by the constructor; a difference
    // in either one fails the check.
    if (row["TOPLAM_TUTAR"].AsDecimal() != amount_ || row["TOPLAM_DOVTUTAR"].AsDecimal() != currencyAmount_) {
        return Result(2, CheckKind::Failure,
                      "Tutar kontrollerinde ilgili ayda eski-yeni fiş kayıtları arasında tutar farklılığı tespit "
                      "edildi. ");
    }
    return Result(2, CheckKind::Passed,
                  "Tutar kontrollerinde ilgili ay eski-yeni fiş kayıtları tutar farkı tespit edilmedi. ");
}

// Passes when no selected header number matches the LIKE pattern; otherwise the message names one
// such number, not all of them.
TCheckResInfo TInsTarihBaziNumaralandirma::NoneLeftUnder(int id, const QString& pattern, const QString& what) const
{
    const QString found = SelectValue("SELECT TAVMAS.MAS_FISNO " + Selection() + " AND TAVMAS.MAS_FISNO LIKE :kalip",
                                      {{"kalip", pattern}})
                              .AsString();
    if (found.isEmpty()) {
        return Result(id, CheckKind::Passed,
                      what + " kontrollerinde ilgili aya ait güncellenmesi gereken fiş kaydı tespit edilmedi. ");
    }
    return Result(id, CheckKind::Failure,
                  what + " kontrollerinde ilgili aya ait güncellenmesi gereken fiş kaydı " + found +
                      " tespit edildi. ");
}

TCheckResInfo TInsTarihBaziNumaralandirma::MapCarriedOut() const
{
    // A month already in order moves nothing, and the map may never have been made on this connection.
    const bool made = !SelectValue("SELECT to_regclass('pg_temp.tmpnumaralandirma')").IsNull();
    const qint64 left = made ? SelectValue("SELECT COUNT(*) AS SAY FROM pg_temp.TMPNUMARALANDIRMA").AsInt64() : 0;
    if (left < 1)
        return Result(5, CheckKind::Passed,
                      "Güncelleme kontrollerinde güncellenmesi gereken fiş kaydı tespit edilmedi.");
    return Result(5, CheckKind::Failure,
                  "Güncelleme kontrollerinde güncellenmesi gereken " + QString::number(left) +
                      " adet fiş kaydı tespit edildi. ");
}

void TInsTarihBaziNumaralandirma::CheckTarihBaziOpr(TTarihBaziCheckResInfoListManager& results) const
{
    allPassed_ = true;
    // Other branches' vouchers never wait under a temporary number here, but one of their kind brought in from
    // elsewhere would be found; this run's own waiting numbers start with "~".
    for (TCheckResInfo result : {CountVouchers(), SameAmounts(), NoneLeftUnder(3, "ZZZZ%", "Hariç şube"),
                                 NoneLeftUnder(4, "~%", "Şube içi"), MapCarriedOut()}) {
        // Once false it stays false: a later pass cannot cover an earlier failure.
        if (allPassed_)
            allPassed_ = result.resultKind != int(CheckKind::Failure);
        results.AddCheckResInfoItem(std::move(result));
    }
}

} // namespace tavelmor
