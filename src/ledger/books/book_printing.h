#pragma once

// What the journal book and the general ledger share: their pages, and the notice that they were printed.

#include "ledger/reports/journal_helpers.h"
#include "platform/messages.h"
#include "reporting/result/report_cell.h"

#include <functional>

namespace tavelmor {

class ReportWriter;
class TKovCheckBox;
class TKovEdit;

/// A column of text that the user may leave out or shorten.
struct TextChoice {
    bool shown = true;
    int length = 0; ///< 0 for the column's usual length.

    /// A `usualLength` of 0 is the whole text.
    QString Cut(const QString& text, int usualLength, int extra = 0) const;
    /// The whole text where the column is shown, whatever its length: for what names a line rather than describes it.
    QString Whole(const QString& text) const;
};

/// Lets the length be typed only while the column is shown.
void TieLengthToBox(TKovCheckBox& shown, TKovEdit& length);

/// The lines at the foot of a book's page that its count of lines leaves free.
constexpr int kPageEndLines = 3;

/// Sets the workbook up for a book that counts its own pages; `endPage` may write the foot lines. A book that counts
/// its lines itself gives no `endPage`. Raises for a page that has no room for anything else.
void BeginBookPages(ReportWriter& report, int pageLength, std::function<void()> endPage);

/// Tells those who asked for it, by SMS, notification and e-mail. The mail lists the company and then `facts`.
void AnnounceBook(const BookPrintedNotice& notice, Message title, QList<std::pair<Caption, QString>> facts);

} // namespace tavelmor
