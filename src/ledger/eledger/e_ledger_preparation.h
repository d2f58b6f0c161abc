#pragma once

// Prepares a month of the books for the e-ledger: gives its vouchers their official journal numbers, continuing the
// month before, and gives each of its journal lines the document that it stems from (TAVFISEK), source by source.

#include "core/db/params.h"
#include "ledger/accounts/account_sums.h"
#include "ledger/posting/e_ledger_documents.h"
#include "platform/messages.h"

#include <QDate>
#include <QStringList>
#include <exception>

#include <functional>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace tavelmor {

class TEDefterManager {
public:
    /// Sources to run; the numbering always runs.
    std::set<TPrepEntegKeyType> SelectedDocTypes;
    TEDefterParamData EDefterParamData;
    /// With the lines of invoices that more than one e-invoice matches; the run then ends silently. Without it, the
    /// run raises the list.
    std::function<void(const QStringList& BelgeList)> OnEFaturaError;
    std::function<void()> OnAfterHazirlikCompleted;
    /// With the error of the cheques and notes, after which the run goes on. Without it, the run raises that error
    /// once the other sources are done.
    std::function<void(const QString& message)> OnCekSenetError;
    /// On the run's thread, with what the run waits for where another station holds the month or a month that its
    /// numbers go on from, and with an empty text once that wait is over.
    std::function<void(const QString& text)> OnWaiting;
    /// On the run's thread, once the run holds the month and before it numbers it: what another station did to the
    /// month meanwhile has ended, and is read as it left it.
    std::function<void()> OnMonthHeld;

    /// Refuses a month that the authority approved, whoever asks; errors come back as exceptions.
    void ProcessHazirlik();

    /// Read at the start of the run.
    TBFormMasInfo FBFormMasInfo;
    /// What the run told of the numbers of other days or months to give again, once it had ended.
    std::vector<Caption> NumberingNotices;

private:
    void HoldMonth(const QStringList& locks);
    bool EFaturaKontrol();
    /// The lines of ambiguous invoices that `statement`, the check of the month's, reads. On any thread: it reads no
    /// session.
    QStringList AmbiguousMonthLines(const QString& statement) const;
    /// Tells those lines of ambiguous invoices; false when there were any.
    bool EFaturaKontrol(const QStringList& lines);
    void ReadOwnerSettings();
    /// Numbers the month's vouchers, and raises a failure in the run's words; it logs nothing. Where the months after
    /// went on from the month's end, which moves, the rest of the month from the end of the part numbered again, or
    /// the part from the days before it, which no longer meet, what to tell the user once the run has ended.
    /// With `sumBeside`, the month's end, its entry and date as parameters of the store, is handed to it instead of
    /// stored, with the year's totals, which the caller then sums and stores.
    std::vector<Caption> NumberVouchers(const std::function<void(const Params&)>& sumBeside = {});
    /// Stores the month's end, its entry number and date in `end`, with the fiscal year's totals.
    void StoreMonthEnd(const Params& end, const AccountTotals& totals);
    /// Logs the numbering, with its failure, which it raises.
    void TellNumbering(const std::exception_ptr& failure);
    /// "A" in the month that opens the accounting period, "K" in the one that closes it, where the owner keeps an
    /// inventory book; else empty.
    QString InventoryBookKind() const;
    void NumberInventoryBook();
    /// Logs the source's run as it went, and raises its failure.
    void TellSource(TPrepEntegKeyType kind, const QString& failure);
    /// Refuses the staging when a reader's refused its key. With `chosen` it holds each line's chosen row alone.
    void WriteDocuments(const QString& keyFailure, bool chosen);
    /// Logs, and keeps the entry to log again should the run's transaction be undone.
    void Log(const QString& category, const QString& text);

    QList<std::pair<QString, QString>> runLog_;
    /// The parameters of the run's statements, read once the owner's settings are.
    Params params_;
};

/// " Belge No : ... / Cari Kodu : ... " for each invoice line of the run's lines that more than one e-invoice matches.
QStringList AmbiguousInvoiceLines();
/// Keeps those lines as a text file, a line each: whole or not at all, so that a save cut short leaves no half file
/// under the name and an earlier file stays as it was. Raises a warning that names the file when it cannot be written.
void SaveAmbiguousInvoiceLines(const QString& path, const QStringList& lines);
/// Whether the authority approved the month's e-ledger of the session's business unit and branch, or the head office's
/// of every branch, or, with `branchesIncluded`, of any branch of the unit, and at the holding of any unit.
bool ApprovedPeriod(int year, int month, bool branchesIncluded);
/// Raises a warning when the authority approved the month's e-ledger of the session's business unit and branch, or the
/// head office's of every branch, or, with `branchesIncluded`, of any branch of the unit, and at the holding of any
/// unit.
void RefuseApprovedPeriod(int year, int month, bool branchesIncluded);
/// Raises a warning for the approved month, as `RefuseApprovedPeriod` does, and, where the taxpayer locks the months
/// whose e-ledger has been produced, for such a month of the run's books, as the official journal book refuses it.
void RefuseClosedPeriod(const TEDefterParamData& run);
/// The journal book's program, whose rights and date lock the preparation shares wherever it is started.
inline constexpr int kJournalBookProgram = 140;
/// Whether the user may number and document the days: the right to change the journal book, and a date lock that
/// holds the first day as well as the last. A refusal is told.
bool PreparationAllowed(QDate first, QDate last);

} // namespace tavelmor
