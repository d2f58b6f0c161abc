// The VAT summary's sheets of documents and of withheld VAT.

#include "core/db/sql.h"
#include "core/lib/conversions.h"
#include "core/lib/version.h"
#include "ledger/vat/vat_summary_run.h"
#include "platform/formats.h"
#include "ui/links/link_action.h"

namespace tavelmor {
namespace {

namespace msg {
// The four block titles are counted up from this number, here as in the summary.
constexpr Message Alislar{1274, 1};
constexpr Message KdvOrani{1278, 1};
constexpr Message TevkifatTutari{3933, 1};
constexpr Message TevkifatHaricKdv{-7513};
constexpr Message TevkifatliKdv{-7512};
constexpr Message TevkifatOrani{3241};
constexpr Message TevkifatMatrahi{3239};
constexpr Message BelgeDetaylari{2366};
constexpr Message AraToplam{860};
constexpr Message Fatura{2379};
constexpr Message Kasa{2378};
constexpr Message Dekont{2377};
constexpr Message KasaFisi{2375};
constexpr Message DekontFisi{2376};
constexpr Message AltToplamEki{2371};
constexpr Message FaturaSatirlari{2372};
constexpr Message KasaKaydi{2373};
constexpr Message DekontKaydi{2374};
} // namespace msg

/// The titles of the document sheet's columns, by module.
constexpr Message kDocumentTitles[] = {{2368}, {2103}, {961}, {2369}, {-4726}, {1883, 1}, {2370}, {643}, {642}};

// Types 1 to 5 read the same on both sides, so type 3 takes message 540. Type 6 has a caption for
// each side, and any other type gives an empty text.
QString TypeCaption(int type, bool sales)
{
    constexpr int captions[] = {538, 539, 540, 541, 542};
    if (type >= 1 && type <= 5)
        return Message(captions[type - 1], 1).Text();
    return type == 6 ? Message(sales ? 2119 : 1811, 1).Text() : QString();
}

// The upper bound of 20 is the length of the table, so the two have to change together. Kind 6
// takes message 2028; a kind out of range gives three blanks.
QString DeliveryCaption(int kind)
{
    constexpr int captions[] = {1884, 1885, 1886, 1887, 1888, 2028, 2029, 2333, 3582, 3583,
                                2379, 3584, 3585, 3586, 3587, 3588, 3589, 3590, 3649, 5275};
    return kind >= 1 && kind <= 20 ? Message(captions[kind - 1], 1).Text() : QString("   ");
}

} // namespace

// One printed row, whatever source it comes from. WriteDocumentsOf fills it by position, so a
// field that is moved here must be moved in each of those lists too.
struct VatSummaryRun::Document {
    Message source;
    ReportCell number;
    QString account;
    QDate date;
    QString type;
    QString delivery;
    Decimal base, vat;
    std::optional<Decimal> rate; ///< none for a sub-total addition
    Decimal withheld;            ///< of a stock line only
    Message description;
};

void VatSummaryRun::WriteDocuments()
{
    // Without a group the sources were not read, and hold no document.
    if (!groupRows_.empty()) {
        // Has to be set before the cash statement below is built from it.
        cashRestriction_ = CashRestriction();
        // The position of a statement is the number under which its rows are later fetched, so
        // this order must agree with the constants that WriteDocumentsOf passes to rowsOf.
        const QString statements[] = {sql_.SubTotals(true), sql_.Lines(false, true), sql_.Lines(true, true),
                                      sql_.Cash(true, cashRestriction_), sql_.Receipts(true, receipts_)};
        for (int source = 0; const QString& statement : statements) {
            // The rows are kept whole and sorted by group, because a group prints the rows of
            // several statements together before the next group begins.
            for (const DbRow& row : Select(statement, dates_))
                documents_[source][GroupKey::Of(row, options_.Projects())].push_back(row);
            ++source;
        }
    }
    // The current sheet is still the summary, which is renamed before the new sheet takes its
    // place.
    report_.Sheet().SheetName = "KDV Icmal";
    report_.NewSheet("KDV Icmal Detaylar");
    row_ = 1;
    Cell(1, 1, msg::BelgeDetaylari, look::Title);
    ++row_;
    // The summary pass left its last branch and project marked as shown. Without this reset, a
    // first group that matches them would get no heading on the new sheet.
    shownBranch_ = kCumulatedBranch;
    shownProject_.reset();
    for (const GroupKey& key : groupRows_) {
        WriteDocumentHeading(key);
        WriteDocumentsOf(key);
        WriteDocumentTotal();
        StopIfAsked();
    }
}

// Must be called before a block is written, with the number of rows that have to stay together.
// With a last row of 100 and row_ at 98, three rows still fit, since 98 + 3 - 1 = 100; four would
// start a new sheet at row 1.
void VatSummaryRun::Room(int rows)
{
    if (row_ + rows - 1 <= report_.Book.MaxRow)
        return;
    report_.GoToRow(row_);
    report_.NewSheet();
    row_ = 1;
}

void VatSummaryRun::WriteDocumentHeading(const GroupKey& key)
{
    // A heading stands on one sheet with the titles of the block below it.
    Room(8);
    // A project is set off by one empty row and a branch by two; a group that changes neither only
    // moves on by the single row below.
    if (ProjectChanges(key)) {
        ++row_;
        WriteProjectLines(key);
    } else if (key.branch != shownBranch_) {
        row_ += 2;
        WriteBranchLine(key);
    }
    ++row_;
}

void VatSummaryRun::WriteSideHeading(int block)
{
    // The three rows are an empty one, the block's title and the column titles.
    Room(3);
    ++row_;
    Cell(row_, 1, Message(msg::Alislar.number + block - 1, 1), look::Title);
    ++row_;
    int column = 1;
    // These nine titles, the two of the withholding and the description must keep the order in
    // which WriteDocument fills its cells.
    for (const Message title : kDocumentTitles)
        Cell(row_, column++, title, look::Title);
    if (options_.withholding) {
        Cell(row_, column++, msg::TevkifatTutari, look::Title);
        Cell(row_, column++, msg::TevkifatHaricKdv, look::Title);
    }
    Cell(row_, column, Message(1542), look::Title);
    report_.Format({row_ - 1, 1, row_, column}, look::Title);
    ++row_;
    shownBlock_ = block;
    // The sums belong to the documents below this heading, so they start at zero with it.
    documentBase_ = documentVat_ = documentWithheld_ = {};
}

void VatSummaryRun::WriteDocumentTotal()
{
    // The withholding adds columns 10 and 11; column 9 holds the rate, which has no total.
    const int last = options_.withholding ? 11 : 8;
    Room(1);
    Cell(row_, 6, msg::AraToplam);
    Cell(row_, 7, ReportCell(documentBase_).As(ndstTutar));
    Cell(row_, 8, ReportCell(documentVat_).As(ndstTutar));
    if (options_.withholding) {
        Cell(row_, 10, ReportCell(documentWithheld_).As(ndstTutar));
        Cell(row_, 11, ReportCell(documentVat_ - documentWithheld_).As(ndstTutar));
    }
    report_.Format({row_, 1, row_, last}, look::Total);
    // Clearing the sums keeps the next total from counting these documents again. row_ stays on
    // the total's row, and the heading that follows steps past it.
    documentBase_ = documentVat_ = documentWithheld_ = {};
}

void VatSummaryRun::WriteDocument(const Document& document)
{
    // A full sheet is continued on a new one from row 1, without repeating the titles.
    Room(1);
    int column = 1;
    Cell(row_, column++, document.source);
    Cell(row_, column++, document.number);
    Cell(row_, column++, ReportCell(document.account).Linked(ActCasabit, {document.account}));
    Cell(row_, column++, FormatDate(document.date));
    Cell(row_, column++, document.type);
    Cell(row_, column++, document.delivery);
    Cell(row_, column++, ReportCell(document.base).As(ndstTutar));
    Cell(row_, column++, ReportCell(document.vat).As(ndstTutar));
    Cell(row_, column++, document.rate ? ReportCell(*document.rate).As(ndstOran) : ReportCell("-"));
    if (options_.withholding) {
        Cell(row_, column++, ReportCell(document.withheld).As(ndstTutar));
        Cell(row_, column++, ReportCell(document.vat - document.withheld).As(ndstTutar));
    }
    Cell(row_, column, document.description);
    // Only documents that are printed reach this point, so the total is the sum of the rows above
    // it.
    documentBase_ += document.base;
    documentVat_ += document.vat;
    documentWithheld_ += document.withheld;
    ++row_;
    // Asked after each document, so that a group with many of them can be stopped midway.
    StopIfAsked();
}

// Goes through the group twice: first sub-total additions, invoice lines, cash records and
// receipts, then the additions and lines of the returns. The total of the first pass is written
// between them, while that of the second is left to WriteDocuments.
void VatSummaryRun::WriteDocumentsOf(const GroupKey& key)
{
    const PARAM& parameters = ParametersOf(key);
    // A group without rows of a source gets an empty list here, so the loops below need no check.
    const auto rowsOf = [&](int source) -> const std::vector<DbRow>& { return documents_[source][key]; };
    // A return shows its invoice number as plain text; any other invoice links to the sales or
    // purchase invoice, found by number and account.
    const auto invoiceLink = [&](const DbRow& row, bool returns) {
        ReportCell number(row["FATIRS_NO"].AsString());
        if (returns)
            return number;
        return std::move(number).Linked(key.Sales() ? ActSatFat : ActAlisFat,
                                        {row["FATIRS_NO"].AsString(), row["CARI_KODU"].AsString()});
    };

    for (const bool returns : {false, true}) {
        const int block = BlockOf(key, returns);
        // A sales block goes on under the heading of the one before it.
        if (returns || shownBlock_ == 0 || block != kSatis) {
            if (returns)
                WriteDocumentTotal();
            WriteSideHeading(block);
        }
        // The sub-total additions, each at the rate that the side's parameters give it.
        for (const DbRow& row : rowsOf(kSubTotalDocuments)) {
            // ART 2 marks the additions of returns, so each pass skips the rows of the other.
            if ((row["ART"].AsInteger() == 2) != returns)
                continue;
            const struct {
                const char* column;
                Decimal rate;
                bool taxed;
            } additions[] = {
                {"FATALTM1", parameters["NAKLIYE_KDV_ORANI"].AsDecimal(), true},
                {"FATALTM2", parameters["SIGORTA_FON_KDV_ORAN"].AsDecimal(),
                 parameters["FAT_ALTM2_HESAPLANSI"].AsString() == "H"},
                {"FATALTM3", parameters["FAT_ALTM3_KDVORAN"].AsDecimal(), true},
            };
            // One row can give up to three documents, under the same conditions as in AddGroupRow,
            // so that the sheet lists what the summary counted. An amount of 500 at rate 8 is
            // listed with a VAT of 40.
            for (const auto& addition : additions) {
                const Decimal amount = row[addition.column].AsDecimal();
                if (amount > 0 && addition.rate > 0 && addition.taxed) {
                    WriteDocument({msg::Fatura,
                                   ReportCell(row["FATIRS_NO"].AsString()),
                                   row["CARI_KODU"].AsString(),
                                   row["TARIH"].AsDate(),
                                   TypeCaption(row["TIPI"].AsInteger(), key.Sales()),
                                   {},
                                   amount,
                                   amount / 100 * addition.rate,
                                   std::nullopt,
                                   {},
                                   msg::AltToplamEki});
                }
            }
        }
        // An invoice's lines of one rate, then their free goods and their share of the fund.
        const Decimal fundRate = parameters["SIGORTA_FON_ORANI"].AsDecimal();
        for (const DbRow& row : rowsOf(returns ? kReturnLineDocuments : kLineDocuments)) {
            // The VAT comes from the statement here, whereas the summary works it out from the
            // base and the rate.
            Document line{msg::Fatura,
                          invoiceLink(row, returns),
                          row["CARI_KODU"].AsString(),
                          row["TARIH"].AsDate(),
                          TypeCaption(row["TIPI"].AsInteger(), key.Sales()),
                          DeliveryCaption(row["EXPORTTYPE"].AsInteger()),
                          row["TOPLAM1"].AsDecimal(),
                          row["TOPLAM1KDV"].AsDecimal(),
                          row["STHAR_KDV"].AsDecimal(),
                          options_.withholding ? row["TEVKIFATTOPLAM"].AsDecimal().Abs() : Decimal(),
                          msg::FaturaSatirlari};
            if (line.base > 0 || line.vat > 0)
                WriteDocument(line);
            // The same document is used again for the free goods and the fund. Were the withheld
            // amount left in it, the total would count it up to three times.
            line.withheld = {};
            line.base = row["TOPLAM2"].AsDecimal();
            line.vat = row["TOPLAM4"].AsDecimal();
            if (line.base > 0 || line.vat > 0)
                WriteDocument(line);
            // Base and VAT are scaled alike by the fund's rate per thousand. With a fund rate of
            // 5, 10000 and 1800 become a base of 50 and a VAT of 9.
            line.base = row["TOPLAM3"].AsDecimal() / 1000 * fundRate;
            line.vat = row["TOPLAM3KDV"].AsDecimal() / 1000 * fundRate;
            if (line.base > 0 || line.vat > 0)
                WriteDocument(line);
        }
        // Cash records and receipts belong to the first pass alone, just as AddGroupRow never adds
        // them to a block of returns.
        if (returns)
            break;

        // From this version on, a cash record is opened by its date, IO, TIP and ZAMAN; before it,
        // by the document number.
        const bool cashByRecord = IsVersionAtLeast(9, 0, 18);
        for (const DbRow& row : rowsOf(kCashDocuments)) {
            const QStringList keys = cashByRecord ? QStringList{FormatDate(row["TARIH"].AsDate()), row["IO"].AsString(),
                                                                row["TIP"].AsString(), row["ZAMAN"].AsString()}
                                                  : QStringList{row["FATIRS_NO"].AsString()};
            const Document record{msg::Kasa,
                                  ReportCell(row["FATIRS_NO"].AsString()).Linked(ActKasaKayit, keys),
                                  row["CARI_KODU"].AsString(),
                                  row["TARIH"].AsDate(),
                                  msg::KasaFisi.Text(),
                                  {},
                                  row["KDVMATRAH"].AsDecimal(),
                                  row["KDV"].AsDecimal(),
                                  row["KDVORAN"].AsDecimal(),
                                  {},
                                  msg::KasaKaydi};
            if (record.base > 0 || record.vat > 0)
                WriteDocument(record);
        }
        // A receipt's number is shown only where the receipts are grouped by it. Otherwise the
        // cell has no text, but still carries the link by series and number.
        const bool voucherNumber = receipts_.grouping.contains("DEKOTRA.FISNO", Qt::CaseInsensitive);
        for (const DbRow& row : rowsOf(kReceiptDocuments)) {
            const QString series = row["SERI_NO"].AsString();
            const QString number = row["DEKONT_NO"].AsString();
            // The series chooses the window that the link opens; a series other than these two
            // opens the general receipt.
            const TKovLinkAction action = series == "FT"   ? ActGenelGiderCariHesapFatura
                                          : series == "SM" ? ActSMMDekont
                                                           : ActGenelDekont;
            // The two VAT columns are alternatives and are never added. With 18 here and 36 in the
            // other, 18 is taken; with 0 here, 36 is.
            const Decimal sameLine = row["AYNISATIRKDV"].AsDecimal();
            const Document receipt{
                msg::Dekont,
                ReportCell(voucherNumber ? row["FATIRS_NO"].AsString() : QString()).Linked(action, {series, number}),
                row["CARI_KODU"].AsString(),
                row["TARIH"].AsDate(),
                msg::DekontFisi.Text(),
                {},
                row["KDVMATRAH"].AsDecimal(),
                sameLine > 0 ? sameLine : row["FARKLISATIRKDV"].AsDecimal(),
                row["KDVORAN"].AsDecimal(),
                {},
                msg::DekontKaydi};
            if (receipt.base > 0 || receipt.vat > 0)
                WriteDocument(receipt);
        }
    }
}

// Prints what AddGroupRow gathered over all groups, so branches and projects appear here as one
// sum for each rate and ratio. It therefore has to run after the summary's pass.
void VatSummaryRun::WriteWithholdingSheet()
{
    report_.NewSheet(msg::TevkifatliKdv.Text());
    for (int block = kAlis; block <= kAlisIade; ++block) {
        // Each block takes four columns, so block 3 starts at column 9, and four blocks fill the
        // 16 columns formatted below.
        const int first = 4 * (block - 1) + 1;
        Cell(1, first, Message(msg::Alislar.number + block - 1, 1), look::Title);
        int column = first;
        for (const Message title : {msg::KdvOrani, msg::TevkifatOrani, msg::TevkifatMatrahi, msg::TevkifatTutari})
            Cell(2, column++, title, look::Title);
    }
    report_.Format({1, 1, 2, 16}, look::Title);
    for (const auto& [block, entries] : withholdings_) {
        // Each block fills its columns from row 3 down, just below the two title rows,
        // independently of the others.
        int row = 3;
        const int first = 4 * (block - 1) + 1;
        for (const auto& [key, entry] : entries) {
            Cell(row, first, entry.rate + '%');
            Cell(row, first + 1, entry.ratio);
            Cell(row, first + 2, ReportCell(entry.base).As(ndstTutar));
            Cell(row, first + 3, ReportCell(entry.amount).As(ndstTutar));
            ++row;
        }
    }
}

} // namespace tavelmor
