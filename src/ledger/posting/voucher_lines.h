#pragma once

// Lines and their document rows under a header that exists. A whole voucher goes through voucher_writer.h.

#include "ledger/posting/voucher.h"

#include <optional>
#include <span>

namespace tavelmor {

struct LineOptions {
    /// Of the lines that name none; by default the session's.
    std::optional<int> branch;
    /// Gives each line its row of TAVFISEK.
    bool documentRows = true;
    /// Marks them as lines that the next rounding replaces.
    bool roundingLines = false;
    bool SUBELI = true;
};

/// Stores the lines as they are, stamped with the user and the time, in two statements however many they are.
void InsertLines(std::span<const TavFis_rec> lines, const LineOptions& options = {});
/// After a voucher of many lines has been committed, lets the server count the lines and their document rows again,
/// as it would only once it next looked: until then it takes such a voucher, of a month it has not counted yet, for
/// one of a line or two, and reads its lines with their document rows once for each line. Inside a transaction,
/// as a document's save that posts it, it waits for the commit. Does nothing for fewer lines, where the server is
/// busy with the tables, and where the user stops the run meanwhile. For a caller that reads the lines again at once.
void CountManyLines(qsizetype written);
/// The same as the session's later work, for a caller that is done with the lines: the user does not wait for the
/// count, and the voucher's next reads are planned for its size as soon as it is done (`LaterWorkDone`).
void CountManyLinesLater(qsizetype written);
/// Only their rows of TAVFISEK; `branch` is for the lines that name none.
void InsertDocumentRows(std::span<const TavFis_rec> lines, int branch);
/// The branches of the voucher's stored lines, or of its one line `line`, hidden from the session or not: where
/// branches keep their own books, a voucher may hold lines of another branch than its own.
QList<int> StoredLineBranches(const VoucherKey& key, std::optional<int> line = {});

/// Writes one imported line under the company-currency rules, and returns whether it had an amount to write. Where
/// the rules call for an inflation-difference line, that takes the next number, and `line.SIRA` moves on to it.
bool TavFisSatirKaydet(TavFis_rec& line);

/// The e-ledger's document of one line.
struct TavfisekRec {
    QString BELGE_TIPI;
    QString BELGE_NO;
    QDate TARIH;
    int AYSIRA = 0;
    int TAVSIRA = 0;
    QString TAVFISNO;
    QString OdemeTuru; ///< The way of payment.
    QString KAYNAKDOVKUR;
};

/// Stores it, and leaves the row's place in the month and its deductible-VAT data alone. A line that has just been
/// added has no row to change, since a row goes with its line: `lineIsNew` adds it without looking for one. A row
/// that is added is the line's branch's, `branch` where it is given: the head office enters the documents of a
/// branch's lines too, and the branch's own books read them.
void TavfisekKaydet(const TavfisekRec& document, Period period, bool lineIsNew = false,
                    std::optional<int> branch = std::nullopt);

/// The two halves of that. The update adds `condition` to the line's key, and returns whether it found the row.
void InsertDocumentRow(const TavfisekRec& document, Period period, int branch);
bool UpdateDocumentRow(const TavfisekRec& document, Period period, bool withAySira, const QString& condition = {});

} // namespace tavelmor
