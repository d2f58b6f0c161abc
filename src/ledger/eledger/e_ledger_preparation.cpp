#include "ledger/eledger/e_ledger_preparation.h"

#include "core/db/bounded_lock.h"
#include "core/db/db_errors.h"
#include "core/db/internal_log.h"
#include "core/db/snapshot_reader.h"
#include "core/db/sql.h"
#include "core/lib/accounting_settings.h"
#include "core/lib/local_calendar.h"
#include "core/lib/rights.h"
#include "core/lib/special_parameters.h"
#include "core/lib/sql_text.h"
#include "core/session/modules.h"
#include "core/session/session.h"
#include "ledger/books/journal_numbering.h"
#include "ledger/books/journal_results.h"
#include "ledger/eledger/e_ledger_sources.h"
#include "ledger/eledger/source_readers.h"
#include "ledger/period/book_periods.h"
#include "ledger/posting/voucher_numbers.h"
#include "platform/dates.h"
#include "platform/errors.h"
#include "platform/message_box.h"
#include "platform/turkish_text.h"
#include "platform/whole_characters.h"

#include <QScopeGuard>

#include <exception>
#include <optional>

namespace tavelmor {
namespace {

constexpr auto kDocuments = "TAVFISEK";
constexpr auto kJournal = "TAVMAS";

namespace msg {
constexpr Message BuAyNumaralaniyor{14968};
constexpr Message OncekiAyNumaralaniyor{14978};
} // namespace msg

QString Month(int month)
{
    return QString::number(month).rightJustified(2, u'0');
}

/// The entry number that the month before ended with.
int EntriesBefore(const TEDefterParamData& run)
{
    const DbRow results = ReadResults(run.Yil);
    if (!results)
        return 0;
    const int firstMonth = TavSettings().TavBasAy;
    if (run.Ay >= 2 && run.Ay != firstMonth)
        return results["YEVMIYE" + Month(run.Ay - 1)].AsInteger();
    // January goes on from December of the year before. This year's December is of the next fiscal year.
    if (run.Ay == 1 && firstMonth > 1) {
        const DbRow yearBefore = ReadResults(run.Yil - 1);
        return yearBefore ? yearBefore["YEVMIYE12"].AsInteger() : 0;
    }
    return 0;
}

/// The journal book of the run's days, whose totals the month's end stores.
JournalExtent BookExtent(const TEDefterParamData& run)
{
    return {
        .year = run.Yil, .month = run.Ay, .first = run.BasTarih, .last = run.BitTarih, .allBranches = run.SubelerDahil};
}

/// Whether the shared database records which inventory books open the accounting period.
bool OpeningInventoryBooksRecorded()
{
    return Exists(R"(SELECT 1 FROM information_schema.columns
                     WHERE LOWER(table_schema) = 'kovrel' AND LOWER(table_name) = 'tbledefter'
                       AND LOWER(column_name) = 'envanterdeftertip')");
}

/// The e-ledgers and books of the shared table that hold lines of a run of the session's business unit and branch.
QString BooksOfTheRun()
{
    // A run over the branches numbers their lines too, of whichever branch's book, and at the holding those of every
    // business unit. Where branches keep their own books, a branch's run reads its own lines alone, whatever it
    // includes. Whatever the run includes, the head office's book of every branch holds the lines of each branch of
    // the unit.
    return "((ISLETME_KODU = :isletme AND SUBE_KODU = :sube)"
           " OR (ISLETME_KODU = :isletme AND COALESCE(SUBELERDAHIL, 1) <> 0 AND SUBE_KODU IN"
           " (SELECT SUBE_KODU FROM TBLSUBELER WHERE ISLETME_KODU = :isletme AND MERKEZMI = 'E'))"
           " OR (CAST(:subeler AS boolean) AND (CAST(:holding AS boolean) OR"
           " (ISLETME_KODU = :isletme AND SUBE_KODU IN"
           " (SELECT SUBE_KODU FROM TBLSUBELER WHERE ISLETME_KODU = :isletme)))))"
           " AND SIRKET = :sirket";
}

Params BooksOfTheRunParams(bool branchesIncluded)
{
    const bool others = branchesIncluded && (Session().MerkezMi || Session().HoldingMi() || !Session().SubeliTavelmor);
    return {{"isletme", Session().Isletme_Kodu},
            {"sube", Session().GetSubeKodu()},
            {"subeler", others},
            {"holding", Session().HoldingMi()},
            {"sirket", Session().CompanyKey()}};
}

/// A failure of the numbering in the run's words.
Exception NumberingFailure(const Exception& error)
{
    return Exception("Belge resmi bilgileri düzenlenirken hata \n" + error.Message);
}

/// " Belge No : ... / Cari Kodu : ... " for each line that the statement of ambiguous invoices reads.
QStringList AmbiguousLines(const QString& statement, const Params& params)
{
    QStringList lines;
    // The key's positions count characters, as the database reads them.
    for (const DbRow& line : Select(statement, params)) {
        const QString key = line["ENTEGREFKEY"].AsString();
        lines << QString(" Belge No : %1 / Cari Kodu : %2 ")
                     .arg(FirstCharacters(CharactersFrom(key, 3), 15),
                          FirstCharacters(CharactersFrom(key, 18), 15).trimmed());
    }
    return lines;
}

} // namespace

QStringList AmbiguousInvoiceLines()
{
    return AmbiguousLines(AmbiguousInvoiceStatement(), {});
}

void SaveAmbiguousInvoiceLines(const QString& path, const QStringList& lines)
{
    try {
        WriteTextFile(path, lines.join("\n") + "\n");
    } catch (const EFileError& failed) {
        RaiseWarning(failed.Message);
    }
}

bool ApprovedPeriod(int year, int month, bool branchesIncluded)
{
    return Exists("SELECT INCKEYNO FROM " + GetDBTableName("KOVREL", "TBLEDEFTER") +
                      " WHERE YIL_KODU = :yil AND AY_KODU = :ay AND " + BooksOfTheRun() + " AND DURUM = 2",
                  BooksOfTheRunParams(branchesIncluded) + Params{{"yil", year}, {"ay", month}});
}

void RefuseApprovedPeriod(int year, int month, bool branchesIncluded)
{
    if (ApprovedPeriod(year, month, branchesIncluded))
        RaiseWarning(QString("%1 %2 dönemine ait Gelir İdaresi tarafından onaylanmış beratlar tespit edilmiştir.\n"
                             "Bu dönem için e-Defter hazırlık işlemi çalıştırılamaz.")
                         .arg(MonthName(month))
                         .arg(year));
}

void RefuseClosedPeriod(const TEDefterParamData& run)
{
    RefuseApprovedPeriod(run.Yil, run.Ay, run.SubelerDahil);
    // A month whose e-ledger has been produced, where the taxpayer locks such months, keeps the entry numbers and
    // documents that the ledger holds, as the official journal book and the journal detail keep them.
    JournalExtent extent = BookExtent(run);
    extent.vouchers = WholeVoucherRange(run.SubelerDahil);
    RequireBookMonthOpen(extent);
}

bool PreparationAllowed(QDate first, QDate last)
{
    // A date lock is one span of days: holding both ends, it holds every day of the run. A refusal names the journal
    // book's program, whose rights these are, also where the preparation's own window asks.
    return HakVeTarihKilidiKontrol(nmTavelmor, kJournalBookProgram, Access::Change, first, true, true) &&
           HakVeTarihKilidiKontrol(nmTavelmor, kJournalBookProgram, Access::Change, last, true, true);
}

void TEDefterManager::ProcessHazirlik()
{
    QString chequesFailed;
    // Told once the run has ended and holds nothing.
    std::vector<Caption> notices;
    bool started = false;
    runLog_.clear();
    // The check of ambiguous invoices reads the month on a connection of its own while the run numbers it, as the
    // run's own statement would when it asks: the rows committed once it has the month's lines, which another station
    // may hold meanwhile. Within a caller's transaction, which that connection would not see, it reads on the run's
    // own before anything else. A refusal is told before any failure of what ran beside it.
    const bool ownTransaction = !InTransaction();
    std::optional<SnapshotReader> check;
    QStringList ambiguous;
    std::optional<SnapshotReader> totals;
    AccountTotals yearTotals;
    Params monthEnd;
    bool summing = false;
    const auto refuseIfAmbiguous = [&] {
        if (!check)
            return;
        const auto checked = qScopeGuard([&] { check.reset(); });
        try {
            check->Wait();
        } catch (const EAbort&) {
            throw;
        } catch (const Exception&) {
            // A check that failed is told as one that failed before the run began.
            runLog_.clear();
            started = false;
            throw;
        }
        if (!EFaturaKontrol(ambiguous))
            Abort();
    };
    try {
        // One transaction: a run that fails leaves the month as it was, but for a failure of the cheques, which is
        // told. Once a failed run is undone, its log is written again with the failure, so that the entries stay.
        Transaction transaction;
        // The month holds still while the run reads, numbers and documents its lines; the end of the month before,
        // which its numbers go on from, is read once another station's numbering of that month has ended, and so are
        // the opening inventory book's numbers, which the closing book goes on from.
        ReadOwnerSettings();
        QStringList locks = JournalNumberingLocks(EDefterParamData.Yil, EDefterParamData.Ay, false);
        if (InventoryBookKind() == "K") {
            const QDate opening = FBFormMasInfo.DefterDonemBaslangic;
            locks << JournalNumberingLocks(opening.year(), opening.month(), false).first();
        }
        HoldMonth(locks);
        // Only once the month is held: an approval or a production that came while the run waited for it is seen.
        RefuseClosedPeriod(EDefterParamData);
        if (OnMonthHeld)
            OnMonthHeld();
        params_ = SourceParams(EDefterParamData, FBFormMasInfo);
        // The sources read the month as this transaction does, on connections of their own, while it checks the
        // invoices and numbers the lines.
        std::optional<SourceReaders> readers;
        if (!SelectedDocTypes.empty())
            readers.emplace(SourcesByReader(SelectedDocTypes), params_, EDefterParamData.MevcutKayitlarDegistirilsin);
        if (readers && ownTransaction) {
            check.emplace();
            check->StartCommitted([this, statement = AmbiguousInvoiceStatement(true), &ambiguous] {
                ambiguous = AmbiguousMonthLines(statement);
            });
        } else if (!EFaturaKontrol()) {
            Abort();
        }
        Log(kDocuments, "E-DEFTER HAZIRLIK ISLEMI BASLADI.");
        const bool resultsKept = bool(ReadResults(EDefterParamData.Yil));
        if (!resultsKept)
            AddResults(EDefterParamData.Yil);
        started = true;
        PrepareStaging();
        // The fiscal year's sums that the month's end stores read the lines as they stand once the month is numbered,
        // as the run's own statement would then read them: the lines, which the run does not write, and the results of
        // other months, which its numbering does not write either. Where readers staged the sources, they are read
        // then on a connection beside the run's, while the run loads the readers' rows, and stored after. Within a
        // caller's transaction, over a row of results that the run has just added, or where the company's procedure
        // numbers the month, the numbering stores them itself.
        if (readers && ownTransaction && resultsKept && !TEDefterOzelPrmHelper::ResYevmiyeProseduruKullanilsin())
            totals.emplace();
        const auto sumBeside = [&](const Params& end) {
            monthEnd = end;
            summing = true;
            totals->StartCommitted([sums = YearToDateSums(BookExtent(EDefterParamData)), &yearTotals] {
                const DbRow row = SelectRow(sums);
                yearTotals = {row["B"].AsDecimal(), row["A"].AsDecimal()};
            });
        };
        // The numbering reads only the run's lines and the vouchers: it runs while the sources stage, and is told in
        // its place, after the documents.
        std::exception_ptr numberingFailed;
        const auto number = [&] {
            try {
                notices = totals ? NumberVouchers(sumBeside) : NumberVouchers();
            } catch (const EAbort&) {
                throw;
            } catch (const Exception&) {
                numberingFailed = std::current_exception();
            }
        };
        const auto storeMonthEnd = [&] {
            if (!summing || numberingFailed)
                return;
            try {
                totals->Wait();
                StoreMonthEnd(monthEnd, yearTotals);
            } catch (const EAbort&) {
                throw;
            } catch (const Exception& error) {
                numberingFailed = std::make_exception_ptr(NumberingFailure(error));
            }
        };
        if (readers)
            number();
        refuseIfAmbiguous();
        if (readers) {
            readers->Collect();
            storeMonthEnd();
            // The sources document the invoices as they stood when the run began, which the check above read later:
            // an invoice that was ambiguous then refuses the run, though another station has since mended it.
            if (!EFaturaKontrol(readers->AmbiguousInvoiceLines()))
                Abort();
            for (const TPrepEntegKeyType kind : SourceOrder()) {
                if (!SelectedDocTypes.contains(kind))
                    continue;
                // The cheques' failure is told, and the cash source's rows still count.
                try {
                    TellSource(kind, readers->Failure(kind));
                } catch (const EAbort&) {
                    throw;
                } catch (const Exception& error) {
                    if (kind != prepEntCekSenet)
                        throw;
                    if (!OnCekSenetError)
                        chequesFailed = error.Message;
                    else
                        OnCekSenetError(error.Message);
                }
            }
            WriteDocuments(readers->KeyFailure(), readers->Chosen());
        }
        if (!readers)
            number();
        TellNumbering(numberingFailed);
        if (FBFormMasInfo.EnvanterDefteriOlusturulsun)
            NumberInventoryBook();
        transaction.Commit();
    } catch (const EAbort&) {
        throw;
    } catch (const Exception& error) {
        // The run's transaction is undone by now; the check reads on regardless.
        refuseIfAmbiguous();
        for (const auto& [category, text] : std::exchange(runLog_, {}))
            WriteInternalLog(category, text);
        if (started)
            Log(kDocuments, "E-DEFTER HAZIRLIK ISLEMINDE HATA " + error.Message);
        throw;
    }
    NumberingNotices.clear();
    for (const Caption& notice : notices) {
        Warn(notice);
        NumberingNotices.push_back(notice);
    }
    if (!chequesFailed.isEmpty()) {
        Log(kDocuments, "E-DEFTER HAZIRLIK ISLEMINDE HATA " + chequesFailed);
        throw Exception(chequesFailed);
    }
    Log(kDocuments, "E-DEFTER HAZIRLIK ISLEMI TAMAMLANDI.");
    if (OnAfterHazirlikCompleted)
        OnAfterHazirlikCompleted();
}

void TEDefterManager::HoldMonth(const QStringList& locks)
{
    const Period month{EDefterParamData.Yil, EDefterParamData.Ay};
    // The first lock that another station holds says whose work the run waits for: the numbering of this month or of
    // the next, which goes on from it, that of a month before, or a voucher's save or another run on the month's
    // voucher numbers. Those taken meanwhile are held on, in the order in which they are all taken.
    std::optional<Caption> awaited;
    if (OnWaiting) {
        for (qsizetype index = 0; index < locks.size() && !awaited; ++index) {
            if (!LockUntilTransactionEndsWithin(locks[index], std::chrono::milliseconds(0)))
                awaited = index == 0 ? msg::BuAyNumaralaniyor : msg::OncekiAyNumaralaniyor;
        }
        if (!awaited && !LockVoucherNumbersIfFree(month))
            awaited = kVoucherNumbersAwaited;
        if (awaited)
            OnWaiting(awaited->Text());
    }
    HoldVouchersOfPeriod(month, locks);
    if (awaited)
        OnWaiting(QString());
}

void TEDefterManager::Log(const QString& category, const QString& text)
{
    if (WriteInternalLog(category, text))
        runLog_.append({category, text});
}

bool TEDefterManager::EFaturaKontrol()
{
    return EFaturaKontrol(AmbiguousMonthLines(AmbiguousInvoiceStatement(true)));
}

QStringList TEDefterManager::AmbiguousMonthLines(const QString& statement) const
{
    // The run reads no lines of its own: its readers stage the sources from theirs. The server cannot count the
    // month's invoice lines, which it may take for a handful and meet each with every invoice (minutes); by hashes
    // each is one pass. The setting goes with the check's own unit, which writes nothing.
    Transaction unit;
    Execute("SET LOCAL enable_nestloop = off");
    QStringList lines = AmbiguousLines(statement, params_);
    unit.Rollback();
    return lines;
}

bool TEDefterManager::EFaturaKontrol(const QStringList& lines)
{
    if (lines.isEmpty())
        return true;
    if (!OnEFaturaError)
        RaiseWarning("Aynı fatura kaydına bağlı birden fazla e-Fatura kaydı bulunmaktadır.\n" + lines.join("\n"));
    OnEFaturaError(lines);
    return false;
}

void TEDefterManager::ReadOwnerSettings()
{
    FBFormMasInfo = {};
    const DbRow owner = SelectRow(
        "SELECT ISLETME_KODU, SUBE_KODU, ALISFATDOVKUR, SATISFATDOVKUR, DIGERDOVKUR, EDEFTERENVANTER, MKHDONEMBAS, "
        "MKHDONEMBIT FROM BFORMMAS");
    if (!owner)
        return;
    // Without currency tracking no line has a source of exchange rates: it stays empty. The tracking is that of the
    // documents, under which the taxpayer's window offers the three sources.
    if (Session().Doviz_Takibi) {
        FBFormMasInfo.AlisFatKaynakDovizKur = owner["ALISFATDOVKUR"].AsString();
        FBFormMasInfo.SatisFatKaynakDovizKur = owner["SATISFATDOVKUR"].AsString();
        FBFormMasInfo.DigerKaynakDovizKur = owner["DIGERDOVKUR"].AsString();
    }
    FBFormMasInfo.EnvanterDefteriOlusturulsun = owner["EDEFTERENVANTER"].AsString().startsWith(u'E');
    FBFormMasInfo.DefterDonemBaslangic = owner["MKHDONEMBAS"].AsDate();
    FBFormMasInfo.DefterDonemBitis = owner["MKHDONEMBIT"].AsDate();
    // Opening the next year moves the taxpayer's period on. A month of a period before, prepared again after that (a
    // closing voucher written anew once the auditor has found a voucher), is in the period that held it.
    const BookPeriod period = BookPeriodOfMonth({FBFormMasInfo.DefterDonemBaslangic, FBFormMasInfo.DefterDonemBitis},
                                                owner["ISLETME_KODU"].AsInteger(), owner["SUBE_KODU"].AsInteger(),
                                                QDate(EDefterParamData.Yil, EDefterParamData.Ay, 1));
    FBFormMasInfo.DefterDonemBaslangic = period.start;
    FBFormMasInfo.DefterDonemBitis = period.end;
}

void TEDefterManager::TellNumbering(const std::exception_ptr& failure)
{
    Log(kJournal, "[Basliyor] RES_YEVM_NO ISLEMI ");
    if (failure) {
        Log(kJournal, "[Hata] RES_YEVM_NO ISLEMI ");
        std::rethrow_exception(failure);
    }
    Log(kJournal, "[Tamam] RES_YEVM_NO ISLEMI ");
}

void TEDefterManager::StoreMonthEnd(const Params& end, const AccountTotals& totals)
{
    const TEDefterParamData& run = EDefterParamData;
    const bool adjusted = BookExtent(run).adjusted;
    // In a unit of its own, as within the numbering: a failure leaves the run's transaction able to go on and tell it.
    Transaction stored;
    Execute(QString("UPDATE TAVARES SET YEVMIYE%1 = :madde, YEVCEKTAR%1 = :tarih, %3 = :borc, %4 = :alacak WHERE %2")
                .arg(Month(run.Ay), ResultsOfYear(run.Yil), ResultColumn(adjusted, "KUMULEB", run.Ay),
                     ResultColumn(adjusted, "KUMULEA", run.Ay)),
            end + Params{{"borc", totals.debit}, {"alacak", totals.credit}});
    stored.Commit();
}

std::vector<Caption> TEDefterManager::NumberVouchers(const std::function<void(const Params&)>& sumBeside)
{
    const TEDefterParamData& run = EDefterParamData;
    const bool openingsFirst = GetPrgParamBool("EDEFTER", "ACILIS_KAPANIS_SIRALI");
    const QDate monthStart = LocalizationConvert::GetFirstDayDateOfMonth(run.BasTarih);
    // Each entry takes its place among the month's entries, as a run of the whole month numbers it: opening vouchers
    // first and closing vouchers last put entries of later days before those of earlier days.
    const JournalEntries month{
        .year = run.Yil,
        .month = run.Ay,
        .lines = MonthLines(),
        .params = params_ + Params{{"ayBasi", monthStart}},
        .order = openingsFirst ? "CASE WHEN M.FISTIP IN ('A', 'K') THEN M.FISTIP ELSE 'H' END, F.TARIH, M.FISTIP" : "",
        .before = EntriesBefore(run),
        .laterRanked = true};
    // A part of the month numbered again before the day that the month was numbered up to leaves the rest of the
    // month its numbers, which may no longer go on from the part's; a part after the first day leaves the days before
    // it theirs, which may no longer meet its first. The part ends with the month's entries up to its last day,
    // numbered on from the month before, whatever number a voucher of two dates keeps.
    const auto partsToNumberAgain = [&](std::vector<Caption>& notices) {
        if (!StoresMonthEnd(run.Yil, run.Ay, false, run.BitTarih)) {
            const int partEnd =
                SelectValue(QString("SELECT :onceki + COUNT(*) FROM (SELECT 1 %1 AND F.TARIH BETWEEN :ayBasi AND "
                                    ":son GROUP BY F.TARIH, F.FISNO) E")
                                .arg(MonthLines()),
                            month.params + Params{{"onceki", month.before}})
                    .AsInteger();
            if (std::optional<Caption> rest = RestOfMonthToNumberAgain(month, false, run.BitTarih, partEnd))
                notices.push_back(*rest);
        }
        if (std::optional<Caption> earlier = EarlierDaysToNumberAgain(month, run.BasTarih))
            notices.push_back(*earlier);
    };
    // A month without an entry ends where the month before it ended, so that the month after it goes on from there
    // rather than from 1, which would give the year's first numbers once more.
    const auto monthWithoutEntries = [&] {
        return SelectValue("SELECT 1 " + MonthLines() + " LIMIT 1", params_).IsNull();
    };
    const auto storeEnd = [&](int entry, QDate date) {
        const Params end{{"madde", entry}, {"tarih", date.isValid() ? Variant(date) : Variant()}};
        if (sumBeside)
            return sumBeside(end);
        Execute(QString("UPDATE TAVARES SET YEVMIYE%1 = :madde, YEVCEKTAR%1 = :tarih, %3 WHERE %2")
                    .arg(Month(run.Ay), ResultsOfYear(run.Yil), YearToDateMonthTotals(BookExtent(run))),
                end);
    };
    try {
        Transaction transaction;
        // A month whose months before were never numbered goes on from nothing, as the official book does: the
        // entries start at 1 again, which the earlier months take once they are numbered. One whose month before
        // holds a voucher entered after it was numbered goes on from an end that leaves that voucher out, whose
        // number the month then takes once the month before is numbered again. The month that opens the taxpayer's
        // book period starts at 1 by right.
        std::vector<Caption> notices;
        const QDate periodStart = FBFormMasInfo.DefterDonemBaslangic;
        if (!periodStart.isValid() || periodStart < monthStart) {
            if (std::optional<Caption> earlier = EarlierMonthsNotPrepared(BookExtent(run)))
                notices.push_back(*earlier);
            else if (std::optional<Caption> leftOut = VouchersLeftOutBefore(BookExtent(run)))
                notices.push_back(*leftOut);
        }
        const int storedEnd = StoredMonthEnd(run.Yil, run.Ay, false);
        if (TEDefterOzelPrmHelper::ResYevmiyeProseduruKullanilsin()) {
            const bool storesEnd = StoresMonthEnd(run.Yil, run.Ay, false, run.BitTarih);
            // The company's own procedure numbers the month on the server.
            Execute(
                "CALL KSP_RES_YEVM_NO_UPDATE(:yil, :ay, :ilk, :son, :basAy, :sube, :segment, :subelerDahil, :sirali)",
                {{"yil", run.Yil},
                 {"ay", run.Ay},
                 {"ilk", run.BasTarih},
                 {"son", run.BitTarih},
                 {"basAy", TavSettings().TavBasAy},
                 {"sube", Session().GetSubeKodu()},
                 {"segment", Session().SubeliTavelmor ? "E" : "H"},
                 {"subelerDahil", run.SubelerDahil ? "E" : "H"},
                 {"sirali", openingsFirst ? "E" : "H"}});
            // Where it stored the month's end, the book of the month after carries the year's totals in from it too.
            if (storesEnd)
                Execute(QString("UPDATE TAVARES SET %1 WHERE %2 AND YEVCEKTAR%3 BETWEEN :ilk AND :son")
                            .arg(YearToDateMonthTotals(BookExtent(run)), ResultsOfYear(run.Yil), Month(run.Ay)),
                        {{"ilk", run.BasTarih}, {"son", run.BitTarih}});
            if (storesEnd && monthWithoutEntries())
                storeEnd(month.before, {});
            if (std::optional<Caption> next =
                    NextMonthsToNumberAgain(run.Yil, run.Ay, false, storedEnd, StoredMonthEnd(run.Yil, run.Ay, false)))
                notices.push_back(*next);
            else
                partsToNumberAgain(notices);
            transaction.Commit();
            return notices;
        }
        JournalEntries entries{.year = run.Yil,
                               .month = run.Ay,
                               // The run's days of the month's lines, each of whose vouchers has its header.
                               .lines = MonthLines() + " AND F.TARIH BETWEEN :ilk AND :son",
                               .params = month.params,
                               .order = month.order,
                               .before = month.before,
                               .laterRanked = true,
                               .scope = MonthLinesOfAnyAmount() + " AND F.TARIH BETWEEN :ilk AND :son"};
        // A part of the month goes on from the days before it, numbered or not, and leaves a voucher that goes on after
        // it the number of its later entry.
        if (run.BasTarih > monthStart)
            entries.earlier = EarlierMonthLines();
        if (run.BitTarih < LocalizationConvert::GetLastDayDateOfMonth(run.BasTarih))
            entries.later = LaterMonthLines();
        NumberedEntries numbered = NumberJournalEntries(entries);
        if (!numbered.lastDate.isValid() && monthWithoutEntries())
            numbered.last = month.before;
        if (!StoresMonthEnd(run.Yil, run.Ay, false, run.BitTarih)) {
            partsToNumberAgain(notices);
        } else if (numbered.lastDate.isValid() || monthWithoutEntries()) {
            if (std::optional<Caption> next = NextMonthsToNumberAgain(run.Yil, run.Ay, false, storedEnd, numbered.last))
                notices.push_back(*next);
            else
                partsToNumberAgain(notices);
            storeEnd(numbered.last, numbered.lastDate);
        }
        transaction.Commit();
        return notices;
    } catch (const EAbort&) {
        throw;
    } catch (const Exception& error) {
        throw NumberingFailure(error);
    }
}

QString TEDefterManager::InventoryBookKind() const
{
    if (!FBFormMasInfo.EnvanterDefteriOlusturulsun)
        return {};
    const TEDefterParamData& run = EDefterParamData;
    const auto isMonthOf = [&run](QDate date) { return date.year() == run.Yil && date.month() == run.Ay; };
    return isMonthOf(FBFormMasInfo.DefterDonemBaslangic) ? "A" : isMonthOf(FBFormMasInfo.DefterDonemBitis) ? "K" : "";
}

void TEDefterManager::NumberInventoryBook()
{
    const QDate periodStart = FBFormMasInfo.DefterDonemBaslangic;
    const QDate periodEnd = FBFormMasInfo.DefterDonemBitis;
    const QString kind = InventoryBookKind();
    if (kind.isEmpty())
        return;
    const auto monthOf = [](QDate date) { return date.year() * 100 + date.month(); };
    // An opening inventory book already produced for the period keeps its numbers: the branch's own, the head
    // office's of every branch, and for a run over the branches any branch's, whose lines the run would number anew.
    // A shared database older than the inventory book's kind cannot tell, and the numbering goes on.
    if (kind == "A" && OpeningInventoryBooksRecorded() &&
        Exists("SELECT INCKEYNO FROM " + GetDBTableName("KOVREL", "TBLEDEFTER") +
                   " WHERE YIL_KODU * 100 + AY_KODU BETWEEN :ilkAy AND :sonAy AND " + BooksOfTheRun() +
                   " AND TIP = 3 AND ENVANTERDEFTERTIP = 'A'",
               BooksOfTheRunParams(EDefterParamData.SubelerDahil) +
                   Params{{"ilkAy", monthOf(periodStart)}, {"sonAy", monthOf(periodEnd)}}))
        return;
    // The closing book goes on from the opening's last number, of the lines that the run numbers: another business
    // unit's book, or another branch's, has numbers of its own. A line's entry is its voucher, date and main account.
    // Each entry of the run's days takes its place among the month's entries of its kind, as a run of the whole month
    // numbers it: a part of the month, prepared before or after the days before it, meets their numbers.
    const QDate monthStart = LocalizationConvert::GetFirstDayDateOfMonth(EDefterParamData.BasTarih);
    Transaction transaction;
    Execute("SET LOCAL enable_nestloop = off");
    Execute(R"(WITH OPENING AS (
                   SELECT COALESCE(MAX(F.RES_YEVM_NO_ENV), 0) SON
                   FROM TAVFIS F JOIN TBLTAVMAS M ON (M.YIL_KODU, M.AY_KODU, M.MAS_FISNO) = (F.YIL_KODU, F.AY_KODU, F.FISNO)
                   WHERE M.FISTIP = 'A' AND F.TARIH BETWEEN :donemBas AND :donemBit
                     AND (CAST(:subeler AS boolean) OR F.SUBE_KODU = :sube)),
               ENTRIES AS (
                   SELECT F.YIL_KODU, F.AY_KODU, F.FISNO, F.SIRA, F.TARIH,
                          DENSE_RANK() OVER (ORDER BY F.TARIH, F.FISNO, ANA.HESAP_KODU) +
                          CASE WHEN :tip = 'K' THEN (SELECT SON FROM OPENING) ELSE 0 END MADDE
                   FROM TAVFIS F
                   JOIN TBLTAVMAS M ON (M.YIL_KODU, M.AY_KODU, M.MAS_FISNO) = (F.YIL_KODU, F.AY_KODU, F.FISNO)
                   JOIN MUPLAN ANA ON (ANA.HESAP_KODU = SPLIT_PART(F.HES_KOD, '-', 1) AND POSITION('-' IN F.HES_KOD) > 0
                                       AND ANA.AGM = 'A')
                   WHERE F.TARIH BETWEEN :ayBasi AND :aySonu AND F.TUTAR > 0 AND M.FISTIP = :tip
                     AND ANA.ENVANTERDEFTER_DAHIL = 'E' AND (CAST(:subeler AS boolean) OR F.SUBE_KODU = :sube))
               UPDATE TBLTAVFIS F SET RES_YEVM_NO_ENV = E.MADDE
               FROM ENTRIES E
               WHERE (F.YIL_KODU, F.AY_KODU, F.FISNO, F.SIRA) = (E.YIL_KODU, E.AY_KODU, E.FISNO, E.SIRA)
                 AND E.TARIH BETWEEN :ilk AND :son AND F.RES_YEVM_NO_ENV IS DISTINCT FROM E.MADDE)",
            params_ + Params{{"donemBas", periodStart},
                             {"donemBit", periodEnd},
                             {"ayBasi", monthStart},
                             {"aySonu", LocalizationConvert::GetLastDayDateOfMonth(monthStart)},
                             {"tip", kind}});
    transaction.Commit();
}

void TEDefterManager::TellSource(TPrepEntegKeyType kind, const QString& failure)
{
    const PreparationSource* source = FindPreparationSource(kind);
    if (!source)
        return;
    Log(kDocuments, "[Basliyor] " + source->word + " ISLEMI ");
    if (failure.isEmpty()) {
        Log(kDocuments, "[Tamam] " + source->word + " ISLEMI ");
        return;
    }
    Log(kDocuments, "[Hata] " + source->word + " ISLEMI ");
    throw Exception(source->word + " Belge kalem kayıtları düzenlenirken hata \n" + failure);
}

void TEDefterManager::WriteDocuments(const QString& keyFailure, bool chosen)
{
    constexpr auto failed = "Tavfisek tablosunu güncelleme işleminde hata\n";
    if (!keyFailure.isEmpty())
        throw Exception(failed + keyFailure);
    try {
        // The rows to change meet theirs by a hash of the month's rows: the planner cannot know how many change, and
        // looking each up by its key costs more than reading the month's. It holds to the end of the run; the
        // numbering, which has run by now, sets it for itself.
        Execute("SET LOCAL enable_nestloop = off");
        Execute(WriteDocumentsStatement(EDefterParamData.MevcutKayitlarDegistirilsin, chosen), params_);
    } catch (const EKovDataBaseError& error) {
        throw Exception(failed + error.Message);
    }
}

} // namespace tavelmor
