/*
 * Fills a workbook with one B form: the first sheet lists the numbered rows of BFORMUEKR with
 * their totals, the other two the documents that BFormDocumentsQuery selects. Each sheet goes the
 * same way: Layout sets the columns, title and header, the rows follow from row 5, and the totals
 * come under the last one. The sheets share totalsFrom_, which Layout puts out of reach and each
 * sheet sets before it writes its totals, since the writer's format handler chooses the font by
 * it. Totals and borders address columns by fixed letters and numbers, so the column tables and
 * the sheet methods have to change together.
 */
#include "ledger/bforms/bform_excel.h"

#include "core/db/spare_columns.h"
#include "core/db/sql.h"
#include "core/lib/special_parameters.h"
#include "core/session/session.h"
#include "platform/errors.h"
#include "ui/workbook/excel_writer.h"

#include <memory>

namespace tavelmor {

namespace {

constexpr int kTitleRow = 2;
constexpr int kHeaderRow = 4;
constexpr int kFirstRow = 5;
/// The documents' amounts with five decimals for reports: 1.234,56000.
constexpr const char* kFiveDecimals = "#,##0.00000";

// One column of a sheet. Its place in the array decides where it stands: Layout puts the first
// entry in column B.
struct SheetColumn {
    const char* caption;
    double width;
    const char* format;
    HAlign align;
};

// Twelve entries fill B to M. RowsSheet writes by column number and sums I, J and K, so an entry
// added or moved here shifts those too.
constexpr SheetColumn kRowColumns[] = {
    {"Sıra No", 14, "0", HAlign::Center},        {"Cari Kodu", 16.43, "@", HAlign::Left},
    {"Ünvan", 16.43, "@", HAlign::Left},         {"Ülke Kodu", 10.43, "@", HAlign::Left},
    {"Ülke Adı", 16.43, "@", HAlign::Left},      {"Vergi No", 14, "@", HAlign::Left},
    {"TC Kimlik No", 25.71, "@", HAlign::Left},  {"Kümüle Blg.Say.", 25.71, "0", HAlign::Right},
    {"Kümüle Tutar", 25.71, "0", HAlign::Right}, {"Belge Sayısı", 14, "0", HAlign::Right},
    {"Tutar", 12, "0", HAlign::Right},           {"İşletme Kodu", 14, "0", HAlign::Left},
};

// Fourteen entries fill B to O, in the order in which DocumentsSheet writes its fields; the amount
// has to stay in L, which the total's formula names.
constexpr SheetColumn kDocumentColumns[] = {
    {"Sıra No", 14, "0", HAlign::Center},          {"Cari Kodu", 16.43, "@", HAlign::Left},
    {"Ünvan", 16.43, "@", HAlign::Left},           {"Modül", 16.43, "@", HAlign::Left},
    {"Belge No", 30, "@", HAlign::Left},           {"Ülke Kodu", 10.43, "@", HAlign::Left},
    {"Beyan Ülke Kodu", 16.71, "@", HAlign::Left}, {"Ülke Adı", 16.43, "@", HAlign::Left},
    {"Vergi No", 14, "@", HAlign::Left},           {"TC Kimlik No", 16.43, "@", HAlign::Left},
    {"Tutar", 12, "#,##0.00", HAlign::Right},      {"İşletme Kodu", 14, "0", HAlign::Left},
    {"Vergi Dairesi", 16.43, "@", HAlign::Left},   {"Belge Tarihi", 16.43, "@", HAlign::Left},
};

// Both numbers count from 1: Cell(13, 4) is "M4". The column is a single letter, so it goes no
// further than 26, which is Z.
QString Cell(int col, int row)
{
    return QChar('A' + col - 1) + QString::number(row);
}

class BFormWorkbook {
public:
    BFormWorkbook(TExcelWriter& writer, const BFormOptions& options, BFormEngineKind kind, TBFormType type)
        : options_(options), kind_(kind), side_(SideOf(type)), type_(type), writer_(writer)
    {
        // The writer may outlive this builder, so its handler holds what it reads.
        writer_.OnWritingToCell += [totalsFrom = totalsFrom_](int row, int, TCellFormat& format) {
            format.FontName = "Arial";
            format.FontSize = 9;
            format.FontBold = false;
            format.AlignVertical = VAlign::Center;
            // The title and header rows are tested before the totals, so they keep their own fonts
            // wherever the totals begin.
            if (row == kTitleRow) {
                format.AlignHorizontal = HAlign::Center;
                format.FontBold = true;
                format.FontSize = 14;
            } else if (row == kHeaderRow) {
                format.AlignHorizontal = HAlign::Center;
                format.FontBold = true;
                format.WordWrap = true;
                format.FontSize = 10;
            } else if (row >= *totalsFrom) {
                format.AlignHorizontal = HAlign::Right;
                format.FontBold = true;
            }
        };
    }

    void Build()
    {
        writer_.Book().Page.PrintLandscape = true;
        // The order matters: each sheet leaves its own totals row in totalsFrom_, and the writes
        // that follow go to the active sheet.
        RowsSheet();
        DocumentsSheet(2, "Belge Detayları", false);
        DocumentsSheet(3, "Limit Altı Belge Detayları", true);
        writer_.ChangeActiveSheet(1);
    }

private:
    // Prepares the active sheet, and has to run before its rows are written. It first resets
    // totalsFrom_: left at row 8 by the sheet before, it would turn this sheet's rows from 8 on
    // bold and right-aligned.
    template <size_t N>
    void Layout(const SheetColumn (&columns)[N], const QString& title, const QString& titleEnd)
    {
        *totalsFrom_ = std::numeric_limits<int>::max();
        writer_.SetRowsHeight(12);
        writer_.SetRowHeight(kHeaderRow, 18);
        writer_.SetRowHeight(kTitleRow, 18);
        writer_.SetColumnWidth(1, 5.57);
        for (size_t i = 0; i < N; ++i) {
            // Column A stays a narrow margin, so entry 0 goes to column 2, which is B.
            const int col = int(i) + 2;
            const QString letter(QChar('A' + col - 1));
            writer_.SetColumnWidth(col, columns[i].width);
            writer_.SetColumnDataType(letter, columns[i].format);
            writer_.SetColumnAlignment(letter, columns[i].align, VAlign::Center);
            writer_.WriteToCell(kHeaderRow, col, columns[i].caption);
            writer_.DrawBorder(Cell(col, kHeaderRow));
        }
        // A merged range shows the text of its first cell.
        writer_.WriteToCell(kTitleRow, 5, title);
        writer_.MergeCells("E2", titleEnd);
    }

    // The side's total of a column in BFORMU, with `rows` as the comparison of SIRANO with 0: ">"
    // takes the numbered rows, "<" those with negative numbers. Both texts go into the statement
    // as they are, so they have to be fixed ones from the code; only the side is bound. Without
    // matching rows the result is 0, not null.
    Decimal Sum(const QString& column, const QString& rows) const
    {
        return SelectValue(QString("SELECT COALESCE(SUM(%1), 0) FROM BFORMU WHERE ALISSATIS = :side AND SIRANO %2 0")
                               .arg(column, rows),
                           {{"side", side_.letter}})
            .AsDecimal();
    }

    // A null or empty value leaves the cell blank rather than showing 0. With `whole` the fraction
    // is cut, not rounded: 1234.90 is written as 1234.
    void WriteNumber(int row, int col, const Variant& value, bool whole)
    {
        if (value.IsNull() || value.AsString().isEmpty())
            return;
        writer_.WriteToCellAsNumber(row, col, whole ? value.AsDecimal().Truncate() : value.AsDecimal());
    }

    void RowsSheet()
    {
        writer_.ChangeActiveSheet(1);
        writer_.ChangeSheetName(1, "B Formu Raporu");
        Layout(kRowColumns, side_.reportTitle, "G2");
        int row = kFirstRow;
        const DbRows rows =
            Select(QString(R"(SELECT SIRANO, CARI_KOD, UNVAN, ULKEKODU, CLC_ULKEADI, VERGINUMARASI, TCKIMLIKNO,
                                             BELGESAYISI, TUTAR, %1, %2, ISLETME_KODU
                                      FROM BFORMUEKR WHERE ALISSATIS = :side AND SIRANO > 0 ORDER BY SIRANO)")
                       .arg(spare::bformu::BildirilenSayi, spare::bformu::BildirilenTutar),
                   {{"side", side_.letter}});
        for (const DbRow& record : rows) {
            // Rows under the side's collective tax number show its fixed title instead of the
            // stored one, as the grid of TBForm does.
            const bool various = record["VERGINUMARASI"].AsString().trimmed() == side_.variousTaxNumber;
            writer_.WriteToCellAsNumber(row, 2, record["SIRANO"].AsDecimal());
            writer_.WriteToCell(row, 3, record["CARI_KOD"].AsString());
            writer_.WriteToCell(row, 4, various ? side_.variousTitle : record["UNVAN"].AsString());
            writer_.WriteToCell(row, 5, record["ULKEKODU"].AsString());
            writer_.WriteToCell(row, 6, record["CLC_ULKEADI"].AsString());
            writer_.WriteToCell(row, 7, record["VERGINUMARASI"].AsString());
            writer_.WriteToCell(row, 8, record["TCKIMLIKNO"].AsString());
            WriteNumber(row, 9, record["BELGESAYISI"], false);
            WriteNumber(row, 10, record["TUTAR"], true);
            WriteNumber(row, 11, record[spare::bformu::BildirilenSayi], false);
            WriteNumber(row, 12, record[spare::bformu::BildirilenTutar], true);
            writer_.WriteToCell(row, 13, record["ISLETME_KODU"].AsString());
            ++row;
        }
        // The first row after the data: with three rows written in 5 to 7 it is 8, and with none
        // it is 5, where the border closes around the header alone.
        const int total = row;
        writer_.DrawBorder("B4", Cell(13, std::max(total - 1, kHeaderRow)));
        *totalsFrom_ = total;
        // Sums a column, given by its letter, over the data rows: for "I" and a total row of 8, I8
        // gets =SUM(I5:I7). Without rows the range would be I5:I4, which takes in the formula's
        // own cell, so a plain 0 is written instead.
        const auto sumOf = [&](const char* col) {
            if (total == kFirstRow)
                return writer_.WriteToCellAsNumber(total, col[0] - 'A' + 1, Decimal(0));
            writer_.WriteToCell(total, col[0] - 'A' + 1, {});
            writer_.SetFormulaR1C1(Cell(col[0] - 'A' + 1, total), Cell(col[0] - 'A' + 1, total),
                                   QString("=SUM(%1%2:%1%3)").arg(col).arg(kFirstRow).arg(total - 1));
        };
        // The totals begin only after totalsFrom_ is set, as the handler compares each written row
        // with it.
        writer_.WriteToCell(total, 8, "Toplam");
        sumOf("I");
        // Taken from the table, not from the cells above, whose fractions were cut: amounts of
        // 100.60 and 200.70 stand as 100 and 200, while 301.30 is written here.
        writer_.WriteToCellAsNumber(total, 10, Sum("TUTAR", ">"));
        sumOf("K");
        writer_.WriteToCell(total + 1, 8, "Diğer Mal ve Hizmet Toplamı");
        writer_.WriteToCellAsNumber(total + 1, 10, Sum("TUTAR", "<"));
        writer_.WriteToCell(total + 2, 8, "Genel Toplam");
        writer_.WriteToCell(total + 2, 10, {});
        // The numbered rows' total plus that of the negative numbers: with a total row of 8, J10
        // gets =SUM(J8:J9). The references are in A1 style, whatever the method's name suggests.
        writer_.SetFormulaR1C1(Cell(10, total + 2), Cell(10, total + 2),
                               QString("=SUM(J%1:J%2)").arg(total).arg(total + 1));
        // The reported amount counts the numbered rows only, though it stands in the grand total's
        // row.
        writer_.WriteToCellAsNumber(total + 2, 12, Sum(spare::bformu::BildirilenTutar, ">"));
        writer_.DrawBorder(Cell(8, total), Cell(12, total + 2));
    }

    void DocumentsSheet(int sheet, const QString& name, bool belowLimit)
    {
        // Sheets are added only up to the number needed, so a workbook that already has them gets
        // no extra ones.
        while (writer_.SheetsCount() < sheet)
            writer_.AddNewSheet();
        writer_.ChangeActiveSheet(sheet);
        writer_.ChangeSheetName(sheet, name);
        Layout(kDocumentColumns, side_.detailTitle, "H2");
        const bool fiveDecimals = GetPrgParamBool("TAVELMOR", "RAPORONDALIK");
        const DbRows documents =
            Select(BFormDocumentsQuery(options_, kind_, type_, belowLimit), BFormQueryParams(options_));
        QHash<QString, QString> countries;
        // insert replaces an earlier entry, so where several countries share a BEYANULKEKODU the
        // last one read stays. With the descending order that is the lowest ULKEKODU: of 7 and 3,
        // the name of 3.
        for (const DbRow& country : Select("SELECT BEYANULKEKODU, ULKEADI FROM ULKESABIT ORDER BY ULKEKODU DESC"))
            countries.insert(country[0].AsString(), country[1].AsString());
        int row = kFirstRow;
        for (const DbRow& document : documents) {
            // The number is counted from the sheet row, so the first document, in row 5, gets 1.
            writer_.WriteToCellAsNumber(row, 2, Decimal(row - kFirstRow + 1));
            // The counter walks through kDocumentColumns from C on: six fields fill C to H, the
            // country's name goes to I, the two identity numbers to J and K, and the amount lands
            // in L.
            int col = 3;
            for (const char* field : {"CARI_KOD", "CARI_ISIM", "MODUL", "BELGENO", "ULKE_KODU", "BEYANULKEKODU"})
                writer_.WriteToCell(row, col++, document[field].AsString());
            // A code without an entry in the table gives an empty name.
            writer_.WriteToCell(row, col++, countries.value(document["BEYANULKEKODU"].AsString()));
            writer_.WriteToCell(row, col++, document["VERGI_NUMARASI"].AsString());
            writer_.WriteToCell(row, col++, document["TCKIMLIKNO"].AsString());
            // Five decimals for reports change how the amount shows, not what it is: the total still sums it.
            writer_.WriteToCellAsNumber(row, col, document["TUTAR"].AsDecimal());
            if (fiveDecimals)
                writer_.SetCellDataType(Cell(col, row), Cell(col, row), kFiveDecimals);
            // The amount's column is needed twice, for the value and for its format, so the step
            // comes only here.
            ++col;
            writer_.WriteToCell(row, col++, document["ISLETME_KODU"].AsString());
            writer_.WriteToCell(row, col++, document["VERGI_DAIRESI"].AsString());
            writer_.WriteToCellAsDate(row, col++, document["BELGETARIH"].AsDate());
            ++row;
        }
        writer_.DrawBorder("B4", Cell(15, std::max(row - 1, kHeaderRow)));
        *totalsFrom_ = row;
        writer_.WriteToCell(row, 11, "Toplam");
        // As on the first sheet, an empty list gets a plain 0, since =SUM(L5:L4) in L5 would take
        // in its own cell.
        if (row == kFirstRow) {
            writer_.WriteToCellAsNumber(row, 12, Decimal(0));
        } else {
            writer_.WriteToCell(row, 12, {});
            writer_.SetFormulaR1C1(Cell(12, row), Cell(12, row), QString("=SUM(L%1:L%2)").arg(kFirstRow).arg(row - 1));
        }
        writer_.DrawBorder(Cell(11, row), Cell(12, row));
    }

    // Held by reference, so the caller's options have to live until Build returns.
    const BFormOptions& options_;
    BFormEngineKind kind_;
    const BFormSide& side_;
    TBFormType type_;
    TExcelWriter& writer_;
    /// The first row of the totals on the current sheet.
    std::shared_ptr<int> totalsFrom_ = std::make_shared<int>(std::numeric_limits<int>::max());
};

} // namespace

// TBForm::PrepareWorkbooks calls this from its snapshot readers, one for each form, so the
// building must not touch the window or anything that the two forms share and change.
void BuildBFormWorkbook(TExcelWriter& writer, const BFormOptions& options, BFormEngineKind kind, TBFormType type)
{
    // The builder is gone after this statement, while its format handler stays on the writer and
    // keeps the shared row number alive.
    BFormWorkbook(writer, options, kind, type).Build();
}

void BuildBFormWorkbook(const BFormOptions& options, BFormEngineKind kind, TBFormType type, const QString& path,
                        bool show)
{
    TExcelWriter writer(show);
    BuildBFormWorkbook(writer, options, kind, type);
    // SaveAs reports a failure by its result alone; it becomes an exception here, with the
    // writer's own text.
    if (!writer.SaveAs(path))
        throw EFileError(writer.LastError());
}

} // namespace tavelmor
