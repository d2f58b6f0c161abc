#pragma once

// The deductible VAT list (purchases) and the reduced-rate sales list: one engine over a table of sources, each of
// which fetches the documents of a date range into list lines; the user corrects the lines, records the withholding
// VAT paid in the period, and saves them back into the documents' extension rows.

#include "core/db/rows.h"
#include "ledger/posting/deductible_vat.h"
#include "platform/errors.h"
#include "platform/messages.h"

#include <QDate>
#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace tavelmor {

class SnapshotReader;

/// The options of a list kind, kept on its invoice rows for every business unit.
struct VatListOptions {
    bool sadeceKdvliMatrah = true; ///< only lines that carry VAT
    bool malCinsiSinir = false;    ///< an over-long goods kind is cut to 100 characters
    bool malHizmetSinir = false;   ///< an over-long quantity text likewise
    QString malCinsiStr;           ///< else it is replaced by this text
    bool tevkifatTutarGetir = false;
};
/// The options as the invoice row of any business unit keeps them, the session's own first: a unit that has saved no
/// parameters of its own lists by the company's options, as its first save keeps them.
VatListOptions ReadVatListOptions(TIndTip kind);

/// What one source reads, as its row of INDKDVPRM keeps it (the session's business unit first, then any).
struct VatListSourceParameters {
    QString genel; ///< the frame's choices: the restriction and the order
    QString tutar;
    QString matrah;
    QString grup;
    QString stokAdiSahasi;
    QString malCinsStr;
    int nameLimit = 0;
    bool exportRegistered = false;
    QString sira;
    /// Entry screens of the source ask for the documents.
    bool bilgiAl = false;
};
std::optional<VatListSourceParameters> ReadVatListSourceParameters(VatSource source, TIndTip kind);

/// What the parameter window keeps of a source for the session's business unit: the restrictions, the order, the
/// grouping and the flags. Empty texts are stored as null.
struct VatListSourceChoices {
    QString genel;
    QString tutar;
    QString matrah;
    QString sira;
    QString grup;
    bool bilgiAl = false;
    bool exportRegistered = false;
};
/// The general options are those of `VatListOptions`; an empty goods-name column leaves the stored one.
struct VatListGeneralChoices {
    VatListOptions options;
    QString stokAdiSahasi;
};
/// The general options and the goods-name column, as `ReadVatListOptions` reads them; none where no unit has saved
/// the list kind's parameters.
std::optional<VatListGeneralChoices> ReadVatListGeneralChoices(TIndTip kind);
/// Stores each source's choices and the general options of the list kind in one transaction.
void SaveVatListParameters(TIndTip kind, const QList<std::pair<VatSource, VatListSourceChoices>>& sources,
                           const VatListGeneralChoices& general);

/// "202503": the year and the month in two digits.
QString VatListPeriod(int year, int month);

struct VatListRequest {
    TIndTip kind = itBorc;
    QDate from;
    QDate to;
    /// The period of the deduction (deductible list only).
    int year = 0;
    int month = 0;
    /// Amount decimals, of which the withholding is rounded.
    int amountDecimals = 2;
    int quantityDecimals = 2;
    /// The source has no row of parameters: asked whether to go on without (true) or stop.
    std::function<bool()> goOnWithoutParameters;
    /// Readers beside the fetch, whose connections `FetchVatList` opens before the fetch's transaction begins, for a
    /// source that reads beside its own statements.
    QList<std::shared_ptr<SnapshotReader>> beside;
    /// Where another station's fetch of the business unit goes on, the fetch waits for its end: told so, on the fetch's
    /// thread, with true before it waits and with false once it goes on.
    std::function<void(bool waiting)> waiting;
};

/// What a window shows while its fetch waits for another station's fetch of the business unit.
inline constexpr Message kBaskaGetirmeBekleniyor{14965};

/// Whether withholding can be recorded on documents of that date (from 1 June 2024).
inline const QDate kTevkifatSinirTarihi{2024, 6, 1};

/// A line of a list: what the writers store, and what finds the document again.
struct VatListLine {
    TIndKDVRec rec;
    /// Columns 13 to 18 apply (a purchase dated on or after the withholding limit date).
    bool withholding = false;
    /// Only columns 16 and 18 apply: a line without withholding of its own, dated on or after the limit date.
    bool deductedTotals = false;
    /// Columns 16 to 18 were typed in, and show whatever the line is.
    bool typedTotals = false;
    /// A journal line's base or VAT was typed in: saved with the line, they stand in place of what its lines give.
    bool typedBase = false;
    bool typedVat = false;
    /// Changed and not yet saved ("D").
    bool changed = false;
    /// DONEM of the stored withholding-paid row of the period; empty when none.
    QString storedPeriod;
    /// The withholding recorded as paid in the period when the line was fetched, or as it was saved since.
    Decimal periodPaidAsRead;
    /// A grouped source's columns that make the line's group, with the line's values: what its sums run over.
    QList<std::pair<QString, Variant>> group;
    /// What the fetch saw of the stored rows: a row that a later transaction wrote was written by another station,
    /// unless this window wrote it (`ownWrites`, its fetch's and its saves' transactions since). Empty on a server
    /// without these snapshots.
    QString seenAsOf;
    QStringList ownWrites;
    qint64 incKey = 0;
    // Invoices.
    QString fatirsNo;
    QString ftirsip;
    QString cariKod;
    int isletme = 0;
    int sube = 0;
    // Journal lines: the voucher's year, month and line; its number is `rec.TavFisNo`.
    int yil = 0;
    int ay = 0;
    /// The line of a journal voucher, of a cash register's day or of a receipt.
    int sira = 0;
    // Cash movements: the register (the date is the movement's own, `rec.AlisTarihi` before any correction).
    QString kasa;
    QDate kasaTarih;
    // Receipt lines: the series and number of the receipt.
    QString seri;
    int belgeNo = 0;
};

/// The sources, in the order of the window's tabs; a source whose fetch is not built yet says so.
struct VatListSource {
    VatSource source;
    const char* tab;
    /// In one transaction under the business unit's lock: marks the source's documents, then reads them.
    std::function<QList<VatListLine>(const VatListRequest&, const VatListOptions&)> fetch;
    /// It marks nothing: its transaction reads one snapshot of the books throughout, which readers beside it share.
    bool readsOnly = false;
    /// How many readers it reads with beside its own statements for a list of that kind.
    int (*readersBeside)(TIndTip kind) = nullptr;
};
const QList<VatListSource>& VatListSources();
const VatListSource& VatListSourceOf(VatSource source);

/// The places of the columns that every source reads alike from its rows, found once for all the rows of a result.
struct ListEntryColumns {
    explicit ListEntryColumns(const DbColumns& columns);
    std::array<int, 14> texts;
    std::array<int, 2> amounts;
};

/// The entries that every source reads alike from its row, by the columns of the list statements: the party, the
/// goods, the amounts and the entered document data.
void SetListEntries(TIndKDVRec& rec, const DbRow& row, const ListEntryColumns& columns);
void SetListEntries(TIndKDVRec& rec, const DbRow& row);

/// Fetches through the source's row, in one transaction under the business unit's lock.
QList<VatListLine> FetchVatList(VatSource source, const VatListRequest& request, const VatListOptions& options);
/// The SQL of the full id, as the server's snapshots count ids, of the transaction that wrote a row whose 32-bit writer
/// is `written` (as its `xmin`), seen by the transaction whose full id is `current`: the one before it, across a wrap
/// of the low bits, unless it began a little after it and wrote the row meanwhile.
QString RowWriterSql(const QString& written, const QString& current);

/// Purchase invoices of the range, or with withholding to pay or paid in the period; or reduced-rate sales by rate.
QList<VatListLine> FetchInvoiceLines(const VatListRequest& request, const VatListOptions& options);
/// The deductible list reads the purchases' lines beside the purchases, in parts at once.
int InvoiceReadersBeside(TIndTip kind);
/// A listed purchase's withholding as it now stands, as the deductible list works it out, to the amount decimals. The
/// invoice is held until the transaction ends.
Decimal PurchaseWithholding(const VatListLine& line, int amountDecimals);
/// A listed receipt line's withholding as it now stands, summed over its group as the fetch sums it. The group's
/// lines are held until the transaction ends.
Decimal ReceiptWithholding(const VatListLine& line);
/// The rows of paid withholding that stand for a listed receipt line, as a condition over `REFINCKEYNO` with its
/// parameters: those of the extension row `key` and of its group's other lines, under whichever of them the list paid
/// the group.
std::pair<QString, Params> ReceiptPaidRows(const VatListLine& line, qint64 key);

/// Journal lines of the range without an integration key, of the list's side, marked first; each group of lines (by
/// the parameters' grouping columns, else each line alone) gives one list line.
QList<VatListLine> FetchJournalLines(const VatListRequest& request, const VatListOptions& options);
/// Cash movements that documents made in the range, payments or receipts by the list's side, marked first; grouped
/// as the journal lines are.
QList<VatListLine> FetchCashLines(const VatListRequest& request, const VatListOptions& options);
/// Receipt lines of the list's side, marked first, grouped as the journal lines are: those of the range, and earlier
/// ones whose withholding is paid in the period or still open.
QList<VatListLine> FetchReceiptLines(const VatListRequest& request, const VatListOptions& options);

// The withholding paid in the period. Column 15 less column 17 is what was paid in earlier periods; 15 never
// exceeds 13.

/// Records the amount as paid in the period, keeping the totals.
void SetTevkifatOdenen(VatListLine& line, Decimal amount);

enum class PaidAmountCheck {
    Accepted,
    /// Paid withholding is recorded for a later period (3383).
    LaterPeriodPaid,
    /// More than the withholding (3382).
    AboveWithholding,
};
/// Checks a typed paid amount and records it when it may be; a refused one changes nothing.
PaidAmountCheck EnterPaidAmount(VatListLine& line, Decimal amount, VatSource source, const QString& period);

/// Shares the amount paid in the period over the open withholding, oldest first; returns what is left.
Decimal DistributeFifo(QList<VatListLine*> lines, Decimal amount);

/// The lines of a source whose paid withholding the period may still change: not those of a document with paid
/// withholding recorded for a later period, which a typed amount may not change either (3383).
QList<VatListLine*> WithoutLaterPayments(QList<VatListLine*> lines, VatSource source, const QString& period);

/// A save refused because another station changed or removed a listed document since the list was fetched: only a
/// fetch again can mend it.
struct EVatListOutdated : EKovrelWarning {
    using EKovrelWarning::EKovrelWarning;
};

/// How a save takes its turn behind another station's save of the business unit's lists, which it waits for unseen
/// unless told otherwise here.
struct VatListSaveTurn {
    /// It stores nothing then and returns false at once: for a window's thread, which saves again where the wait can
    /// be seen.
    bool giveWay = false;
    /// It waits, told so on its thread with true before it waits and with false once it goes on.
    std::function<void(bool waiting)> waiting;
};

/// What a window shows while its save waits for another station's save of the business unit's lists.
inline constexpr Message kBaskaKaydetmeBekleniyor{14966};

/// Saves the changed lines of a source in one transaction: their extension rows and the paid withholding of the
/// period, one row per document and period. The lines are marked clean only once it is committed. A purchase's
/// withholding is worked out again to `amountDecimals`, as its fetch did, and a receipt line's summed again over its
/// group. Raises `EVatListOutdated` where the list no longer stands for the documents, and where another station saved
/// a listed document's payment of the period since. Returns whether it saved: see `VatListSaveTurn`.
bool SaveVatList(VatSource source, TIndTip kind, const QString& period, QList<VatListLine>& lines, int amountDecimals,
                 const VatListSaveTurn& turn = {});

} // namespace tavelmor
