#pragma once

#include "ui/workbook/workbook.h"

#include <QByteArray>

namespace tavelmor {

/// A report's stored set-up for dot-matrix printing.
struct TDraftParam {
    int TopSkipRow = 0; ///< Empty lines at the top of each page.
    int RowDist = 0;    ///< Empty lines after each row.
    int SheetIntv1 = 0; ///< The first and last sheet to print; 0 is open.
    int SheetIntv2 = 0;
    bool NewPageOnBreak = false; ///< Each break row starts a page.
    int TitleRow = 0;            ///< Rows repeated on each page, in place of the workbook's.
    bool Condense = false;
    QChar ColSpace;       ///< Stands between the columns.
    int NewPageColNo = 0; ///< A row whose text in this column begins with `NewPageBegin` starts a page.
    QString NewPageBegin;
    QString PrinterCode; ///< Sent after an escape, before anything else.
};

struct DraftPrint {
    QByteArray bytes;
    int pages = 0;
};

/// The workbook as lines for a dot-matrix printer, in code page 857 and with the printer's control codes.
/// `perfore` is the page's length in lines; with `fillPage` none are kept free at its foot.
DraftPrint DraftYaz(const TRaporBook& book, int perfore, bool fillPage, const TDraftParam& setup = {});

QByteArray ConvertToCodePage857(const QString& text);

} // namespace tavelmor
