/*
 * Serves the gathered pool of electronic records to a master grid and a detail grid without
 * copying it. Each cell is worked out on demand: the field index picks a column of the family's
 * table, the record index becomes a reference into the pool, and both go through GridFigure and
 * ValueOf. The detail source holds no records itself; it asks the master for the lines of one
 * master record. Fields are named by column position, and EKayitGridColumns gives the same names,
 * so sources and grids must go by the same column table.
 */
#include "ledger/vuk431/e_record_grid_sources.h"

#include <map>

namespace tavelmor {
namespace {

QStringList NamesOf(const QList<ERecordColumn>& columns)
{
    QStringList names;
    for (int i = 0; i < columns.size(); ++i)
        names << QString("C%1").arg(i);
    return names;
}

Variant ValueOf(const ERecordColumn& column, TNDSType figure, const ERecordRef& ref)
{
    const EValue value = column.value(ref);
    switch (value.form) {
    case EValueForm::Number: return value.number;
    case EValueForm::Date: return value.date.isValid() ? Variant(value.date) : Variant();
    case EValueForm::Text: break;
    }
    // A quantity kept as text shows in the user's decimals.
    bool number = false;
    // Text counts as a number only in a column with a figure: "12.5" there becomes 12.5, while a
    // code such as "007" in a column without one keeps its zeros. Text that does not parse, an
    // empty one included, goes out as it is.
    const double quantity = figure == ndstNone ? 0 : value.text.toDouble(&number);
    return number ? Variant(quantity) : Variant(value.text);
}

/// The grids show some figures with other decimals than the page: a document's taxes, discounts and costs those of a
/// quantity (its grand total those of an amount), a foreign-trade line's price and amount their own, and a stock
/// card's closing cost those of an amount.
TNDSType GridFigure(ERecordFamily family, bool lines, const ERecordColumn& column)
{
    // A line's quantity, kept as the file's text, shows in the user's decimals for every kind.
    if (column.element == "MalMiktar")
        return ndstMiktar;
    // The quantity is tested before this line because it is text and would leave here with the
    // column's own figure.
    if (column.form != EValueForm::Number)
        return column.figure;
    const bool documents = family == ERecordFamily::Invoice || family == ERecordFamily::ForeignTrade;
    if (documents && !lines && column.figure == ndstTutar && column.element != "BelgeToplamTutar")
        return ndstMiktar;
    // Among these lines' numbers the price is told by its empty element name, so a second such
    // number column would take the price's figure too.
    if (family == ERecordFamily::ForeignTrade && lines)
        return column.element == "MalTutar" ? ndstTutar : column.element.isEmpty() ? ndstFiyat : column.figure;
    if (family == ERecordFamily::Stock && column.element == "DonemSonuMaliyet")
        return ndstTutar;
    return column.figure;
}

/// The views of documents name the party and the document's number alike for every kind, as the window always has.
QString GridCaption(ERecordFamily family, bool lines, const ERecordColumn& column, const EKayitKind& kind)
{
    static const std::map<QString, QString> ofDocuments{{"Belge Seri", "Belge SeriNo"},
                                                        {"Belge Sıra", "Belge Sira No"},
                                                        {"%1 Kod", "Cari Kodu"},
                                                        {"%1 Ünvanı", "Cari Ünvan"},
                                                        {"%1 Soyadı", "Cari Soyadı"},
                                                        {"%1 TCKNo", "Cari Vergi/TC KNo"},
                                                        {"ÖTV", "OTV"}};
    if ((family == ERecordFamily::Invoice || family == ERecordFamily::ForeignTrade) && !lines) {
        // The lookup uses the table's caption before its "%1" is filled in, so the keys must match
        // those templates letter for letter. A caption not listed goes on to CaptionFor.
        if (const auto found = ofDocuments.find(column.caption); found != ofDocuments.end())
            return found->second;
    }
    return CaptionFor(column, kind);
}

} // namespace

EKayitMasterSource::EKayitMasterSource(const EKayitPool& pool, ERecordFamily family) : pool_(pool), family_(family) {}

int EKayitMasterSource::RecordCount() const
{
    switch (family_) {
    case ERecordFamily::Invoice:
    case ERecordFamily::ForeignTrade: return int(pool_.documents.size());
    case ERecordFamily::Stock:
    case ERecordFamily::Recipe: return int(pool_.stocks.size());
    case ERecordFamily::Serial: break;
    }
    return int(pool_.serials.size());
}

QStringList EKayitMasterSource::FieldNames() const
{
    return NamesOf(ColumnsOf(family_).records);
}

ERecordRef EKayitMasterSource::Ref(int record) const
{
    // The check comes before the pool is indexed. The pointer handed out stays good only while the
    // pool's list is left unchanged.
    if (record < 0 || record >= RecordCount())
        return {};
    switch (family_) {
    case ERecordFamily::Invoice:
    case ERecordFamily::ForeignTrade: return {.document = &pool_.documents[size_t(record)]};
    case ERecordFamily::Stock:
    case ERecordFamily::Recipe: return {.stock = &pool_.stocks[size_t(record)]};
    case ERecordFamily::Serial: break;
    }
    return {.serial = &pool_.serials[size_t(record)]};
}

int EKayitMasterSource::LineCount(int record) const
{
    const ERecordRef ref = Ref(record);
    if (ref.document)
        return int(ref.document->BelgeTraList.size());
    // Stock cards and recipes share pool_.stocks, so the family decides: under Stock a card
    // reports no lines even if its KalemList is filled.
    if (ref.stock)
        return family_ == ERecordFamily::Recipe ? int(ref.stock->KalemList.size()) : 0;
    return ref.serial ? int(ref.serial->KalemList.size()) : 0;
}

ERecordRef EKayitMasterSource::LineRef(int record, int line) const
{
    ERecordRef ref = Ref(record);
    if (line < 0 || line >= LineCount(record))
        return {};
    if (ref.document)
        ref.line = &ref.document->BelgeTraList[size_t(line)];
    else if (ref.stock)
        ref.component = &ref.stock->KalemList[size_t(line)];
    else
        ref.serialComponent = &ref.serial->KalemList[size_t(line)];
    return ref;
}

Variant EKayitMasterSource::Value(int field, int record) const
{
    const QList<ERecordColumn>& columns = ColumnsOf(family_).records;
    if (field < 0 || field >= columns.size() || record < 0 || record >= RecordCount())
        return {};
    return ValueOf(columns[field], GridFigure(family_, false, columns[field]), Ref(record));
}

int EKayitDetailSource::RecordCount() const
{
    // The index is not checked when it is set; one out of range, such as the initial -1, counts as
    // 0 lines in the master.
    return master_.LineCount(masterRecord_);
}

QStringList EKayitDetailSource::FieldNames() const
{
    return NamesOf(ColumnsOf(master_.Family()).lines);
}

Variant EKayitDetailSource::Value(int field, int record) const
{
    const QList<ERecordColumn>& columns = ColumnsOf(master_.Family()).lines;
    if (field < 0 || field >= columns.size() || record < 0 || record >= RecordCount())
        return {};
    return ValueOf(columns[field], GridFigure(master_.Family(), true, columns[field]),
                   master_.LineRef(masterRecord_, record));
}

std::vector<TableColumn> EKayitGridColumns(ERecordFamily family, bool lines, const EKayitKind& kind)
{
    const EColumnTable& table = ColumnsOf(family);
    const QList<ERecordColumn>& columns = lines ? table.lines : table.records;
    std::vector<TableColumn> shown;
    for (int i = 0; i < columns.size(); ++i) {
        // The unit of a recipe's components is the workbook's caption only.
        if (family == ERecordFamily::Recipe && lines && columns[i].element.isEmpty())
            continue;
        // The name keeps the column's place in the whole table, not its place among those shown:
        // with column 2 skipped, the next is still C3, as the source names it.
        TableColumn column(QString("C%1").arg(i), GridCaption(family, lines, columns[i], kind),
                           GridFigure(family, lines, columns[i]));
        if (columns[i].form == EValueForm::Date)
            column.As(CellType::Date);
        shown.push_back(column);
    }
    return shown;
}

} // namespace tavelmor
