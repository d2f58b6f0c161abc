/*
 * Lays the record pools out as spreadsheet rows, driven by the column tables of each record
 * family. The exported function picks the kinds and sheet numbers and turns failures into one
 * worded exception, while a writer object fills a sheet at a time. Values go through the Excel
 * writer, whose cell event calls back for the styling, so the current sheet, the header rows and
 * the number flag must be set before the cells they concern are written. Rows are handed out in
 * sequence, each block of lines returning the next free one.
 */
#include "ledger/vuk431/e_record_workbook.h"

#include "ledger/vuk431/e_record_columns.h"
#include "platform/errors.h"
#include "ui/workbook/excel_writer.h"

#include <cmath>
#include <set>

namespace tavelmor {
namespace {

constexpr double kFirstColumnWidth = 5.57;
// Excel's text format: a code such as 0012 keeps its leading zeros.
constexpr const char* kTextFormat = "@";
constexpr const char* kNumberFormat = "#,##0.00";

QString ColumnName(int column)
{
    // Column letters have no zero digit, hence the minus one at each step. For 28, 27 % 26 gives B
    // and 27 / 26 leaves 1, which gives A in front: "AB"; 26 stays "Z". Zero or less gives an
    // empty name.
    QString name;
    for (; column > 0; column = (column - 1) / 26)
        name.prepend(QChar('A' + (column - 1) % 26));
    return name;
}

QString Cell(int row, int column)
{
    return ColumnName(column) + QString::number(row);
}

// Holds the state that the cell event needs beyond its arguments. The handler captures this
// object, so it is removed in the destructor, also when an exception unwinds.
class SheetWriter {
public:
    SheetWriter(TExcelWriter& writer, const std::function<void()>& between) : writer_(writer), between_(between)
    {
        writer_.OnWritingToCell.Add(this, [this](int row, int, TCellFormat& format) { Style(row, format); });
    }
    ~SheetWriter() { writer_.OnWritingToCell.Remove(this); }

    // Sheet numbers count from 1, and missing sheets are added up to the one asked for. A kind
    // without a pool still gets its name, formats and caption row.
    void Sheet(const EKayitSet& records, TVUK431DetayKayitTipi kind, int sheet, bool autoFit)
    {
        const EKayitKind& row = KindOf(kind);
        while (writer_.SheetsCount() < sheet)
            writer_.AddNewSheet();
        writer_.ChangeSheetName(sheet, QString::fromUtf8(row.sheetName));
        writer_.ChangeActiveSheet(sheet);
        // Set before the captions, because the event passes a row but no sheet, and Style looks up
        // the pair.
        sheet_ = sheet;
        headers_.insert({sheet, 1});

        const EColumnTable& table = ColumnsOf(row.family);
        const bool documents = row.family == ERecordFamily::Invoice || row.family == ERecordFamily::ForeignTrade;
        writer_.SetRowsHeight(12);
        writer_.SetRowHeight(1, 18);
        Formats(table, documents);
        Captions(1, EColumnTable::kFirstRecordColumn, table.records, row);

        if (const EKayitPool* pool = records.Pool(kind)) {
            // Row 1 holds the captions. A document at row 2 with three lines has its line header
            // at 3 and the lines at 4 to 6, so the next document starts at 7.
            int at = 2;
            for (const TVUKEKayitBelgeMas& document : pool->documents) {
                Between();
                Values(at, EColumnTable::kFirstRecordColumn, table.records, {.document = &document});
                // The references point into the record set and copy nothing.
                std::vector<ERecordRef> lines;
                for (const TVUKEKayitBelgeTra& line : document.BelgeTraList)
                    lines.push_back({.document = &document, .line = &line});
                at = Lines(at + 1, table, row, lines);
            }
            for (const TVUKEKayitStok& stock : pool->stocks) {
                Between();
                Values(at, EColumnTable::kFirstRecordColumn, table.records, {.stock = &stock});
                // A family without line columns takes one row per product, with neither line
                // header nor group.
                if (table.lines.isEmpty()) {
                    ++at;
                    continue;
                }
                std::vector<ERecordRef> components;
                for (const TVUKEKayitStok& component : stock.KalemList)
                    components.push_back({.stock = &stock, .component = &component});
                at = Lines(at + 1, table, row, components);
            }
        }
        // Comes after the rows, since a fit depends on what the columns hold.
        if (autoFit) {
            writer_.SetColumnAutoFit(documents ? 8 : 2);
            writer_.SetColumnAutoFit(documents ? 9 : 3);
        }
        // The sales sheet keeps its documents open; the others show them folded.
        if (kind != vuk431detSatisFat && !table.lines.isEmpty())
            writer_.SetShowLevel(1);
    }

private:
    void Style(int row, TCellFormat& format) const
    {
        format.FontColor = color::Black;
        format.FontName = "Calibri";
        format.FontBold = false;
        format.FontSize = 11;
        // A line's figure may stand under a text column of its record.
        if (writingNumber_) {
            format.AlignHorizontal = HAlign::Right;
            format.NumberFormat = kNumberFormat;
        }
        // Last, so that a header's centring, bold and colour win over the defaults set above.
        if (headers_.contains({sheet_, row})) {
            format.AlignHorizontal = HAlign::Center;
            format.AlignVertical = VAlign::Center;
            format.FontBold = true;
            format.FontColor = color::Red;
        }
    }

    void Formats(const EColumnTable& table, bool documents)
    {
        writer_.SetColumnWidth(1, kFirstColumnWidth);
        int column = EColumnTable::kFirstRecordColumn;
        for (const ERecordColumn& field : table.records) {
            const QString name = ColumnName(column);
            const bool number = field.form == EValueForm::Number;
            writer_.SetColumnWidth(column, field.width);
            writer_.SetColumnDataType(name, number ? kNumberFormat : kTextFormat);
            // Numbers go right and text left, except that the first record column of documents is
            // centred.
            const HAlign across = number                                                    ? HAlign::Right
                                  : documents && column == EColumnTable::kFirstRecordColumn ? HAlign::Center
                                                                                            : HAlign::Left;
            writer_.SetColumnAlignment(name, across, VAlign::Center);
            ++column;
        }
    }

    void Captions(int row, int first, const QList<ERecordColumn>& columns, const EKayitKind& kind)
    {
        for (int i = 0; i < columns.size(); ++i)
            writer_.WriteToCell(row, first + i, CaptionFor(columns[i], kind));
    }

    void Values(int row, int first, const QList<ERecordColumn>& columns, const ERecordRef& ref)
    {
        // A NaN or infinite number writes no cell, and the columns after it keep their places.
        for (int i = 0; i < columns.size(); ++i) {
            const EValue value = columns[i].value(ref);
            // A quantity that the file keeps as text is a text cell, as a person reads it.
            if (value.form != EValueForm::Number)
                writer_.WriteToCell(row, first + i, ShownText(columns[i], value));
            else if (std::isfinite(value.number)) {
                // Raised for this one write, during which Style reads it.
                writingNumber_ = true;
                writer_.WriteToCellAsNumber(row, first + i, Decimal::FromDouble(value.number));
                writingNumber_ = false;
            }
        }
    }

    /// The line header at `row`, then the lines, grouped with it. Returns the row after them.
    int Lines(int row, const EColumnTable& table, const EKayitKind& kind, const std::vector<ERecordRef>& lines)
    {
        // Registered before the captions are written, or they would be styled as plain cells.
        headers_.insert({sheet_, row});
        Captions(row, EColumnTable::kFirstLineColumn, table.lines, kind);
        int at = row + 1;
        for (const ERecordRef& line : lines)
            Values(at++, EColumnTable::kFirstLineColumn, table.lines, line);
        // The group includes the header row: a header at 3 with three lines gives A3 to A6.
        // Without lines it is the header alone.
        writer_.Group(Cell(row, 1), Cell(row + int(lines.size()), 1), true);
        return at;
    }

    void Between()
    {
        if (between_)
            between_();
    }

    TExcelWriter& writer_;
    const std::function<void()>& between_;
    int sheet_ = 1;
    bool writingNumber_ = false;
    // Sheet and row together, as the same row number can be a header on one sheet and a record on
    // another.
    std::set<std::pair<int, int>> headers_;
};

} // namespace

void WriteVUK431Workbook(const EKayitSet& records, TVUK431ExportPartType part, TExcelWriter& writer,
                         const std::function<void()>& between)
{
    try {
        // Lives inside the try, so its handler is off the writer before a failure is reworded
        // below.
        SheetWriter sheets(writer, between);
        if (part == vuk431eptWhole) {
            // The kind's number serves as its sheet number. Only the purchase sheet skips the
            // automatic fit here; exported alone, it is fitted too.
            for (int kind = vuk431detSatisFat; kind <= vuk431detUretimRecete; ++kind)
                sheets.Sheet(records, TVUK431DetayKayitTipi(kind), kind, kind != vuk431detAlisFat);
        } else if (const TVUK431DetayKayitTipi kind = GetDetayKayitTip(part); kind != vuk431detNone) {
            // A single part goes to sheet 1 whatever its kind; a part that maps to no kind writes
            // nothing.
            sheets.Sheet(records, kind, 1, true);
        }
    } catch (const EAbort&) {
        // Caught ahead of the general handlers, so that a stopped run keeps its type and is not
        // reported as a failed export.
        throw;
    } catch (const Exception& error) {
        throw Exception(QString("Excele veri aktarımı esnasında hata oluştu. Hata detayı : \r\n") + error.Message);
    } catch (const std::exception& error) {
        throw Exception(QString("Excele veri aktarımı esnasında hata oluştu. Hata detayı : \r\n") +
                        QString::fromUtf8(error.what()));
    }
}

} // namespace tavelmor
