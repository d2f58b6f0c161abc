#pragma once

// Gathers the Ba and Bs rows of a period (TBLBFORMU) from the documents: a row per counterparty whose total reaches
// the limit, a marker row per counterparty or sundry document below it, then each row's reported count and amount.
// One engine over a list of document sources; what differs between companies is which sources it reads and how it
// groups their documents into counterparties.

#include "core/db/params.h"
#include "ledger/bforms/bform_sides.h"
#include "platform/decimal.h"
#include "platform/errors.h"

#include <QDate>
#include <QString>

#include <functional>

namespace tavelmor {

/// Which date puts an export invoice into the period (`FatTarihAlanEK`).
enum class ExportDate { Default, Invoice, Customs, Actual };

struct BFormOptions {
    QDate from;
    QDate to;
    /// Also the rows typed in the window go, else only the gathered ones.
    bool deleteAllRecords = false;
    /// The invoice lines that meet this condition over STOKHAREKETOTR's columns (made by a `ViewFilter`) are left out.
    QString invoiceLineCondition;
    /// A voucher's lines of each `FISNO` are a document of their own.
    bool voucherByFisNo = true;
    ExportDate exportDate = ExportDate::Default;
    /// E-documents count toward a counterparty's limit, but not in the markers, the reported totals and the lists.
    bool excludeEDocuments = false;
    /// Called before the gathering waits for another station that holds the unit's rows, on the gathering's thread.
    std::function<void()> whileHeld;
};

enum class BFormEngineKind {
    /// The commercial documents, a row per account.
    Documents,
    /// The same, with the accounts of one tax number merged into one row.
    MergedByTaxNumber,
    /// The journal lines that carry a counterparty and document number of the forms.
    JournalLines,
};

inline constexpr const char* kBFormParametreYok = "Lütfen B Formu Parametrelerini Doldurunuz";

/// A gathering refused because the business unit has no parameters, in the words of `kBFormParametreYok`.
struct EBFormParametersMissing : EKovrelWarning {
    using EKovrelWarning::EKovrelWarning;
};

/// By the company's special parameters.
BFormEngineKind ChooseBFormEngine();

/// How many connections a gathering of `kind` works on: the run's own, and that of the reader beside it.
int BFormGatheringConnections(BFormEngineKind kind);
/// Has the server plan a gathering's statement of `kind` on the thread's connection, with nothing run, where the
/// gathering works on a reader beside the run: the server's process then has what the statement names in its caches
/// when a gathering comes, for either side. For the connections that a window opens ahead.
void PlanBFormGathering(BFormEngineKind kind);

/// Replaces the business unit's rows in one transaction, under the unit's lock, with a number of statements that does
/// not grow with counterparties or documents. Raises `EBFormParametersMissing` without the unit's parameters.
void GatherBForms(const BFormOptions& options, BFormEngineKind kind);

/// The unit's limit as it is stored now, which the gathering reads; raises `EBFormParametersMissing` without the
/// unit's parameters.
Decimal BFormLimit();

/// Holds the lock of a gathering of the session's business unit until the transaction ends: what is checked and written
/// under it of the unit's rows comes between two gatherings, never into one under way.
void LockBFormRowsOfUnit();
/// The same where no other transaction holds the lock, on PostgreSQL at once; returns whether it did.
bool LockBFormRowsOfUnitIfFree();

/// Deletes every row of the session's business unit, gathered, typed and marker rows of both forms, and the period that
/// they stood for; after a gathering of the unit that another station has under way, calling `whileHeld` before it
/// waits for that.
void DeleteAllBForms(const std::function<void()>& whileHeld = {});

/// The documents of one form's counterparties with a gathered row, or (`belowLimit`) of those below the limit and
/// the sundry ones: FTIRSIP, MODUL, BELGENO, CARI_ISIM, ULKE_KODU, BEYANULKEKODU, VERGI_NUMARASI, TUTAR, TCKIMLIKNO,
/// CARI_KOD, VERGI_DAIRESI, BELGETARIH, ISLETME_KODU; bound to `BFormQueryParams`.
QString BFormDocumentsQuery(const BFormOptions& options, BFormEngineKind kind, TBFormType type, bool belowLimit);
Params BFormQueryParams(const BFormOptions& options);

} // namespace tavelmor
