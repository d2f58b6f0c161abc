/*
 * Lays out a VAT list, given as an XML document, on a sheet through the Excel writer. The document
 * is first read into one set of fields per invoice, and a table of columns, chosen by the list
 * type, says which field goes where and in what form. BuildVatListWorkbook then writes title,
 * header, detail rows and totals from these two. The number of invoices fixes the total row, so
 * they must be read before anything is written. Formatting that depends on the row is applied by a
 * handler that the writer calls for its cells.
 */
#include "ledger/vatlists/vat_list_workbook.h"

#include "platform/decimal.h"
#include "platform/messages.h"
#include "platform/turkish_text.h"
#include "ui/workbook/excel_writer.h"

#include <QHash>
#include <QXmlStreamReader>

#include <vector>

namespace tavelmor {

namespace {

namespace msg {
constexpr Message Toplam{644};
constexpr Message Unvan{2188};
} // namespace msg

// The title stands in row 2 and the details start in row 5. The deductible header takes row 4
// alone; the reduced-rate header takes rows 3 and 4.
constexpr int kTitleRow = 2;
constexpr int kHeaderRow = 4;
constexpr int kFirstDetailRow = 5;
const QString kAmount = "#,##0.00";
const QString kWhole = "0";
// Excel's text format: numbers of documents and taxpayers keep their leading zeros instead of
// being read as amounts.
const QString kText = "@";

// Tells how a field is written to its cell. A sequence column reads no field and takes its number
// from the row.
enum class Value { Sequence, Date, Text, Number };

/// A column of a layout: what it shows of a document, and how.
struct ColumnRow {
    double width;
    QString format;
    HAlign horizontal;
    Caption header;
    // The name of the field inside a Fatura element; a name the document lacks gives an empty
    // text, not an error.
    const char* element;
    Value value;
    /// Over two columns of the reduced-rate header: the caption above, and this one's below.
    Caption below = {};
};

// The order matters beyond the look of the sheet: the totals are placed by column letter. With the
// first entry in column B, the ninth, the base, falls in J and the tenth, the VAT, in K. A column
// inserted before them would move the amounts away from their totals.
std::vector<ColumnRow> DeductibleColumns(const VatListWorkbookLayout& layout)
{
    std::vector<ColumnRow> columns{
        {3.71, kWhole, HAlign::Center, 2177, "", Value::Sequence},
        {11.86, {}, HAlign::Center, 2150, "Tarih", Value::Date},
        {7.86, kText, HAlign::Center, 2151, "Seri", Value::Text},
        {16.29, kText, HAlign::Center, 2178, "SiraNo", Value::Text},
        {16.43, kText, HAlign::Left, 2179, "Satici", Value::Text},
        {14, kText, HAlign::Right, 2180, "SaticiVergiNo", Value::Text},
        {16.29, kText, HAlign::Left, 2181, "MalTip", Value::Text},
        {11.14, kText, HAlign::Left, 2182, "Miktar", Value::Text},
        {12, kAmount, HAlign::Right, 2183, "KDVsizTutar", Value::Number},
        {8.43, kAmount, HAlign::Right, 2184, "KDV", Value::Number},
        {10, kAmount, HAlign::Right, 3377, "TevOlmIndKdvTut", Value::Number},
        {10, kAmount, HAlign::Right, 3378, "Beyan2OdenKdvTut", Value::Number},
        {10, kAmount, HAlign::Right, 3379, "TopIndKdvTut", Value::Number},
        {15, kText, HAlign::Center, 2185, "GGBNo", Value::Text},
        {13.57, kWhole, HAlign::Center, 2186, "KDVDonem", Value::Number},
        {16.14, kText, HAlign::Right, 2187, "AraciVergiNo", Value::Text},
    };
    // The optional columns go at the end, so that choosing them does not shift the letters of the
    // amounts. The tax office stands in R when chosen, and the two journal columns follow in S and
    // T, or in R and S without it.
    if (layout.vergiDaire)
        columns.push_back({16.14, kText, HAlign::Left, 2353, "VergiDaire", Value::Text});
    if (layout.tavBilgi) {
        columns.push_back({16.14, kText, HAlign::Left, "Tavelmor Fiş No", "TavFisNo", Value::Text});
        columns.push_back({16.14, kText, HAlign::Left, "Tavelmor Hesap Kodu", "TavHesKod", Value::Text});
    }
    return columns;
}

// The base stands ninth here too, in J. The entry with an empty header is the second half of a
// two-column caption and must directly follow the entry that carries it.
std::vector<ColumnRow> ReducedRateColumns()
{
    return {
        {5.57, kWhole, HAlign::Center, Message{4818, kGeneralMessageModule}, "", Value::Sequence},
        {10.14, {}, HAlign::Center, "Satış Faturasının Tarihi", "Tarih", Value::Date},
        {10.14, kText, HAlign::Center, "Satış Faturasının Serisi", "Seri", Value::Text},
        {10.14, kText, HAlign::Center, "Satış Faturasının Sıra Nosu", "SiraNo", Value::Text},
        {10.14, kText, HAlign::Left, "Alıcının Adı-Soyadı / Ünvanı", "Satici", Value::Text},
        {10.14, kText, HAlign::Right, "Alıcının Vergi Kimlik Numarası / TC Kimlik Numarası", "SaticiVergiNo",
         Value::Text},
        {10.14, kText, HAlign::Left, "Satılan Mal ve/veya Hizmetin Cinsi", "MalTip", Value::Text},
        {10.14, kText, HAlign::Left, "Satılan Mal ve/veya Hizmetin Miktarı", "Miktar", Value::Text},
        {10.14, kAmount, HAlign::Right, "Satılan Mal ve/veya Hizmetin KDV Hariç Tutarı", "KDVsizTutar", Value::Number},
        {10.14, kWhole, HAlign::Right, "Kdv Oranı (%)", "KDVOran", Value::Number},
        {10.14, kAmount, HAlign::Right, "KDVsi", "KDV", Value::Number},
        {10.14, kWhole, HAlign::Right, "İade işlem Türü", "IadeIslemTuru", Value::Text},
        {16.14, kText, HAlign::Right, "GÇB Tescil No (405 İşlem Kodundan iadelerde)", "GGBNo", Value::Text},
        {10.14, kText, HAlign::Right, "Satışı Yapılan Taşınmaza Ait", "ZeminSistemNo", Value::Text, "Zemin Sistem No"},
        {10.14, kText, HAlign::Right, {}, "TapuKayitYevNum", Value::Text, "Tapu Kayıt Yevmiye Numarası"},
        {9, kText, HAlign::Right, "Sektör Bilgisi Numarası", "SektorNum", Value::Text},
        {10.14, kText, HAlign::Right, "Alt Sektör Bilgisi Numarası", "AltSektorNum", Value::Text},
        {13, kText, HAlign::Right, "Konut Teslimi Yapılan Kişi/Kurum", "KonutTeslimiYapilanKisi", Value::Text},
    };
}

/// The `Fatura` elements of the document, each as its fields by element name.
QList<QHash<QString, QString>> Documents(const QString& document)
{
    QList<QHash<QString, QString>> documents;
    QXmlStreamReader xml(document);
    while (xml.readNextStartElement()) {
        // Going on without skipping enters the element, so the next start element read is its
        // first child. Other elements outside an invoice are skipped whole, with their children.
        if (xml.name() == u"KDVListesi" || xml.name() == u"Belgeler")
            continue;
        if (xml.name() != u"Fatura") {
            xml.skipCurrentElement();
            continue;
        }
        // The entry is added before its fields are read, so an invoice without fields still gets a
        // row. A field that occurs twice keeps its last value. If the XML is malformed, reading
        // stops and the invoices met so far are returned.
        QHash<QString, QString>& fields = documents.emplace_back();
        while (xml.readNextStartElement())
            fields.insert(xml.name().toString(), xml.readElementText());
    }
    return documents;
}

// Turns a column number counted from 1 into its letters. There is no zero digit, hence the 1 taken
// off at each step: 26 gives Z, and 28 gives B with 1 left over, which puts an A before it, AB.
QString ColumnName(int column)
{
    QString name;
    for (int left = column; left > 0; left = (left - 1) / 26)
        name.prepend(QChar('A' + (left - 1) % 26));
    return name;
}

QString Cell(int column, int row)
{
    return ColumnName(column) + QString::number(row);
}

} // namespace

void BuildVatListWorkbook(TExcelWriter& writer, const QString& document, const VatListWorkbookLayout& layout)
{
    const std::vector<ColumnRow> columns = layout.deductible ? DeductibleColumns(layout) : ReducedRateColumns();
    // Column A stays empty as a margin. With the 16 basic deductible columns the last one is 2 +
    // 16 - 1 = 17, column Q.
    constexpr int kFirstColumn = 2;
    const int lastColumn = kFirstColumn + int(columns.size()) - 1;
    const QList<QHash<QString, QString>> documents = Documents(document);
    // The row right below the details: three invoices fill rows 5 to 7 and put the totals in row
    // 8.
    const int totalRow = kFirstDetailRow + int(documents.size());
    const int firstHeaderRow = layout.deductible ? kHeaderRow : kHeaderRow - 1;

    // The writer outlives this call, so its handler holds copies of what it reads.
    writer.OnWritingToCell += [=](int row, int column, TCellFormat& format) {
        // The font set here holds for all cells, and the rows below override it. The handler is
        // attached before the first cell is written, so that it reaches the title and the header
        // as well.
        format.FontName = "Arial";
        format.FontSize = 9;
        if (row == kTitleRow) {
            format.AlignHorizontal = HAlign::Center;
            format.AlignVertical = VAlign::Center;
            format.FontBold = true;
            format.FontSize = 14;
        } else if (row == totalRow) {
            format.AlignHorizontal = HAlign::Right;
            format.AlignVertical = VAlign::Center;
            format.FontBold = true;
        }
        if (row >= firstHeaderRow && row <= kHeaderRow) {
            format.AlignHorizontal = HAlign::Center;
            format.AlignVertical = VAlign::Center;
            format.FontBold = true;
            format.WordWrap = true;
            format.FontSize = 10;
        } else if (!layout.deductible && column == kFirstColumn && row != kTitleRow) {
            format.FontBold = true;
        }
    };

    // Rows and columns.
    writer.SetRowsHeight(layout.deductible ? 12 : 15);
    writer.SetRowHeight(kTitleRow, 18);
    if (layout.deductible) {
        writer.SetRowHeight(kHeaderRow, 76.5);
        writer.SetColumnWidth(1, 5.57);
    } else {
        writer.SetRowHeight(kHeaderRow - 1, 36);
        writer.SetRowHeight(kHeaderRow, 66.75);
        writer.SetColumnWidth(1, 8.43);
    }
    for (int index = 0; index < int(columns.size()); ++index) {
        const ColumnRow& column = columns[index];
        const int at = kFirstColumn + index;
        writer.SetColumnWidth(at, column.width);
        // The date column has no format of its own; its cells are written as dates further down.
        if (!column.format.isEmpty())
            writer.SetColumnDataType(ColumnName(at), column.format);
        writer.SetColumnAlignment(ColumnName(at), column.horizontal, VAlign::Center);
    }

    // The title and the header.
    if (layout.deductible) {
        // The text goes into H, the first cell of the merged range, because a merged range shows
        // the content of its upper left cell.
        writer.WriteToCell(kTitleRow, 8, AsciiUpper(msg::Unvan.Text()));
        writer.MergeCells("H2", "J2");
    } else {
        writer.WriteToCell(kTitleRow, 2, "İNDİRİMLİ ORANDA SATIŞLARA İLİŞKİN SATIŞ FATURASI LİSTESİ");
        writer.MergeCells("B2", "P2");
    }
    for (int index = 0; index < int(columns.size()); ++index) {
        const ColumnRow& column = columns[index];
        const int at = kFirstColumn + index;
        // A column with a plain caption. In the two-row header its cells in rows 3 and 4 are
        // merged; in the one-row header both ends are the same cell, and only the border is drawn.
        if (column.below.IsEmpty()) {
            writer.WriteToCell(firstHeaderRow, at, column.header.Text());
            if (firstHeaderRow != kHeaderRow)
                writer.MergeCells(Cell(at, firstHeaderRow), Cell(at, kHeaderRow));
            writer.DrawBorder(Cell(at, firstHeaderRow), Cell(at, kHeaderRow));
            continue;
        }
        // A caption over this column and the next, and one of its own below.
        if (!column.header.IsEmpty()) {
            // The pair in O and P shows the shape: O3 and P3 are merged under the shared caption,
            // and O4 and P4 each hold their own. P has no header, so it leaves row 3 as O wrote
            // it.
            writer.WriteToCell(firstHeaderRow, at, column.header.Text());
            writer.MergeCells(Cell(at, firstHeaderRow), Cell(at + 1, firstHeaderRow));
            writer.DrawBorder(Cell(at, firstHeaderRow), Cell(at + 1, firstHeaderRow));
        }
        writer.WriteToCell(kHeaderRow, at, column.below.Text());
        writer.DrawBorder(Cell(at, kHeaderRow));
    }

    // A row per document.
    int row = kFirstDetailRow;
    for (const QHash<QString, QString>& fields : documents) {
        for (int index = 0; index < int(columns.size()); ++index) {
            const ColumnRow& column = columns[index];
            const int at = kFirstColumn + index;
            const QString text = fields.value(column.element);
            switch (column.value) {
            // Counted from the sheet's row, not read from the document: row 5 gives 1.
            case Value::Sequence: writer.WriteToCell(row, at, QString::number(row - kFirstDetailRow + 1)); break;
            case Value::Date: writer.WriteToCellAsDate(row, at, text); break;
            case Value::Text: writer.WriteToCell(row, at, text); break;
            // The decimal comma is turned into a point before parsing, so 1234,56 is read as
            // 1234.56.
            case Value::Number:
                // A value that is no number leaves its cell empty.
                if (const std::optional<Decimal> number = Decimal::Parse(QString(text).replace(',', '.')))
                    writer.WriteToCellAsNumber(row, at, *number);
                break;
            }
        }
        ++row;
    }
    // Frames the lowest header row and the details; with no invoices the range ends at row 4, the
    // header itself.
    writer.DrawBorder(Cell(kFirstColumn, kHeaderRow), Cell(lastColumn, totalRow - 1));

    // The totals of the amounts.
    writer.WriteToCell(totalRow, 9, AsciiUpper(msg::Toplam.Text()));
    const QStringList summed = layout.deductible ? QStringList{"J", "K"} : QStringList{"J", "K", "L"};
    for (const QString& column : summed) {
        const QString cell = column + QString::number(totalRow);
        // The total is a formula, not a computed value, so it follows later changes to the cells.
        // For three invoices J8 holds =SUM(J5:J7).
        writer.SetFormulaR1C1(cell, cell,
                              QString("=SUM(%1%2:%1%3)").arg(column).arg(kFirstDetailRow).arg(totalRow - 1));
        writer.SetCellDataType(cell, cell, kAmount);
    }
    // The frame starts at column 9, I, to take in the caption to the left of the first total.
    writer.DrawBorder(Cell(9, totalRow), summed.last() + QString::number(totalRow));
}

} // namespace tavelmor
