#pragma once

#include "platform/event.h"
#include "ui/workbook/page_setup.h"
#include "ui/workbook/text_pool.h"
#include "ui/workbook/worksheet.h"

#include <QHash>

#include <deque>

namespace tavelmor {

/// A workbook: sheets of cells that share their formats and texts, and the page set-up they are printed with.
///
/// It knows no widgets and has no lock: one thread at a time may use it.
class TRaporBook {
public:
    /// The most that a spreadsheet file holds on one sheet.
    static constexpr int kMaxRows = 1'048'576;
    static constexpr int kMaxCols = 16'384;
    /// The type size of a report that sets none.
    static constexpr int kUsualFontSize = 10;

    /// Starts with one empty sheet.
    TRaporBook();
    ~TRaporBook();
    TRaporBook(const TRaporBook&) = delete;
    TRaporBook& operator=(const TRaporBook&) = delete;

    QString Title;
    QString DefaultFontName = "Arial";
    int DefaultFontSize = kUsualFontSize;
    bool ShowZeroValues = true;
    bool BaslikBas = false; ///< Every sheet starts with the column headings.
    int MaxRow = kMaxRows;  ///< A report goes on in a new sheet after this row.
    QString PdfPassWord;
    PageSetup Page;

    /// Raised with the sheet, the row and the column after a value was written.
    Event<Worksheet&, int, int> OnCellValueChange;

    /// Sheets count from 1; a number without a sheet raises.
    int NumSheets() const;
    Worksheet& Sheet(int number = 1);
    const Worksheet& Sheet(int number = 1) const;
    /// Adds a last sheet, named by its number unless a name is given.
    Worksheet& AddSheet(const QString& name = {});
    /// Whether no cell of any sheet was written.
    bool IsEmpty() const;
    /// Back to one empty sheet; the settings stay.
    void Clear();

    StyleId Style(const TCellFormat& format);
    const TCellFormat& Format(StyleId style) const;
    StyleId StyleCount() const;
    /// The format with the default font filled in.
    TCellFormat ResolvedFormat(StyleId style) const;

private:
    friend class Worksheet;
    struct LinkEntry {
        std::string_view keys;
        int target;
    };

    std::uint32_t AddLink(const StoredLink& link);
    StoredLink Link(std::uint32_t number) const;

    std::vector<std::unique_ptr<Worksheet>> sheets_;
    std::deque<TCellFormat> styles_;
    QHash<TCellFormat, StyleId> styleIds_;
    TextPool texts_;
    std::deque<LinkEntry> links_;
    QHash<int, std::uint32_t> keylessLinks_;
};

} // namespace tavelmor
