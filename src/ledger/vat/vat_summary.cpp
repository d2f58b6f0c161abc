/*
 * Reads the groups of the period and the sums of every source, then walks through the groups in
 * order and prints a table for each branch or project. The sums wait in maps under their group's
 * key; AddGroupRow moves them into the four blocks, and WriteRateTable and WriteGroupFooter print
 * these before they are cleared for the next table. All writing methods share row_ as the place
 * where the next output goes, so the order of the calls is the order on the sheet. The further
 * sheets of documents and withheld VAT come last and draw on what this pass has left behind.
 */
#include "ledger/vat/vat_summary.h"

#include "core/db/sql.h"
#include "core/lib/conversions.h"
#include "ledger/vat/vat_summary_run.h"
#include "platform/errors.h"
#include "ui/links/link_action.h"

#include <QThread>

namespace tavelmor {
namespace {

namespace msg {
constexpr Message KdvIcmali{2830};
constexpr Message Proje{3172, 1};
constexpr Message Sube{3173, 1};
// The first of consecutive numbers: the title of a block is this number plus the block's number
// less one.
constexpr Message Alislar{1274, 1};
constexpr Message KdvOrani{1278, 1};
constexpr Message KdvMatrahi{1279, 1};
constexpr Message KdvTutari{1280, 1};
constexpr Message TevkifatTutari{3933, 1};
constexpr Message TevkifatHaricKdv{-7513};
constexpr Message KdvToplamlari{1243, 1};
constexpr Message AlisKdvToplami{1244, 1};
constexpr Message SatisKdvToplami{1245, 1};
constexpr Message Fark{1246, 1};
constexpr Message Toplam{1247, 1};
} // namespace msg

} // namespace

// An interruption request only sets a flag on the thread, so a long loop has to call this between
// its items to be stoppable.
void StopIfAsked()
{
    if (QThread::currentThread()->isInterruptionRequested())
        Abort();
}

// The returns of a side stand two blocks after its own, which keeps the two sides next to each
// other in both pairs.
int BlockOf(const GroupKey& key, bool returns)
{
    const int own = key.Sales() ? kSatis : kAlis;
    return own + (returns ? 2 : 0);
}

// Without projects the key's project stays empty, so all projects of a branch and side fall
// together. Every reader has to pass the same flag, or the keys of the sources would not meet
// those of the groups.
GroupKey GroupKey::Of(const DbRow& row, bool projects)
{
    return {projects ? row["PROJE_KODU"].AsString() : QString(), row["SUBE_KODU"].AsInteger(),
            row["FTIRSIP"].AsString()};
}

void BlockTotals::Add(Decimal rate, Decimal addedBase, Decimal addedVat, Decimal addedWithheld)
{
    // Rates keep the order in which they first occur, which is also their order in the printed
    // table. Adding 100 and 18, then 50 and 9, both at rate 18, leaves one row of 150 and 27.
    auto found = std::ranges::find(rates, rate, &Rate::rate);
    if (found == rates.end())
        found = rates.insert(rates.end(), {rate});
    found->base += addedBase;
    found->vat += addedVat;
    found->withheld += addedWithheld;
    base += addedBase;
    vat += addedVat;
    withheld += addedWithheld;
    touched = true;
}

VatSummaryRun::VatSummaryRun(const VatSummaryOptions& options, ReportWriter& report)
    : options_(options), report_(report), sql_{options}, dates_{{"bas", options.from}, {"bit", options.to}}
{
}

void VatSummaryRun::Write()
{
    // This list decides which groups are shown and in which order. The groups of one table must
    // follow each other, since the loop below compares a group only with the one before it.
    for (const DbRow& row : Select(sql_.GroupRows(), dates_))
        groupRows_.push_back(GroupKey::Of(row, options_.Projects()));
    if (!groupRows_.empty())
        ReadSources();

    report_.Sheet().SheetName = "KDV icmali";
    row_ = 1;
    if (!groupRows_.empty())
        WriteGroupHeader(groupRows_.front());
    std::optional<GroupKey> group;
    for (const GroupKey& key : groupRows_) {
        // The side is not compared, so a branch's purchases and sales fill the same table. With
        // branch 1 purchases, branch 1 sales and branch 2 purchases, the first two share a table,
        // which is written when the third arrives. A range of projects alone starts no new table
        // either, although its keys carry the project.
        const bool changed =
            group && (key.branch != group->branch || (options_.byProject && key.project != group->project));
        if (changed) {
            // The finished table and its footer read the blocks, so both come before the clearing
            // below. The withholdings are not cleared: their sheet covers the whole run.
            WriteRateTable();
            WriteGroupFooter();
            WriteGroupHeader(key);
            for (BlockTotals& block : blocks_)
                block = {};
        }
        group = key;
        AddGroupRow(key);
        StopIfAsked();
    }
    // An empty key names no branch or project, so this leaves the column titles alone.
    if (groupRows_.empty())
        WriteGroupHeader({});
    // The loop closes a table only when the next one begins, so the last is closed here.
    WriteRateTable();
    WriteGroupFooter();

    // A period without groups still has the documents' sheet, its title alone.
    if (options_.documents)
        WriteDocuments();
    if (options_.withholding)
        WriteWithholdingSheet();
    report_.SelectSheet(1);
}

void VatSummaryRun::ReadSources()
{
    // Comes first because the receipts' statement needs it; the documents' statement later uses
    // the same restrictions.
    receipts_ = ReadReceiptRestrictions();
    const bool projects = options_.Projects();
    report_.SetStatus(msg::KdvIcmali);
    for (const DbRow& row : Select(sql_.SubTotals(false), dates_)) {
        // A key holds one set of sub-totals, and ART is part of it: AddGroupRow looks it up with 2
        // for returns and 0 otherwise.
        subTotals_[{GroupKey::Of(row, projects), row["ART"].AsInteger()}] = {
            row["FATALTM1"].AsDecimal(), row["FATALTM2"].AsDecimal(), row["FATALTM3"].AsDecimal()};
    }
    for (const bool returns : {false, true}) {
        for (const DbRow& row : Select(sql_.Lines(returns, false), dates_)) {
            // TOPLAM4 is the VAT that belongs to the base TOPLAM2, so it comes before TOPLAM3,
            // from which the fund is reckoned. The withholding columns are read only when the
            // option is on and count as zero otherwise.
            lines_[{GroupKey::Of(row, projects), returns ? 2 : 0}].push_back(
                {row["STHAR_KDV"].AsDecimal(), row["TOPLAM1"].AsDecimal(), row["TOPLAM2"].AsDecimal(),
                 row["TOPLAM4"].AsDecimal(), row["TOPLAM3"].AsDecimal(),
                 options_.withholding ? row["TEVKIFATTOPLAM"].AsDecimal() : Decimal(),
                 options_.withholding ? row["TEVPAY"].AsDecimal() : Decimal(),
                 options_.withholding ? row["TEVPAYDA"].AsDecimal() : Decimal()});
        }
    }
    // The kept restriction limits the cash records that the summary totals, as it limits those of its documents.
    for (const DbRow& row : Select(sql_.Cash(false, CashRestriction(false)), dates_)) {
        cash_[GroupKey::Of(row, projects)].push_back(
            {row["KDV_ORAN"].AsDecimal(), row["TOPLAM1"].AsDecimal(), row["TOPLAM2"].AsDecimal()});
    }
    for (const DbRow& row : Select(sql_.Receipts(false, receipts_), dates_)) {
        receiptRows_[GroupKey::Of(row, projects)].push_back(
            {row["KDV_ORAN"].AsDecimal(), row["TOPLAM1"].AsDecimal(), row["TOPLAM2"].AsDecimal()});
    }
}

const PARAM& VatSummaryRun::ParametersOf(const GroupKey& key) const
{
    return key.Sales() ? options_.invoiceParameters.sales : options_.invoiceParameters.purchase;
}

void VatSummaryRun::AddGroupRow(const GroupKey& key)
{
    const PARAM& parameters = ParametersOf(key);
    for (const bool returns : {false, true}) {
        const auto found = subTotals_.find({key, returns ? 2 : 0});
        if (found == subTotals_.end())
            continue;
        const SubTotals& sums = found->second;
        const auto add = [&](Decimal amount, Decimal rate, bool taxed) {
            // An addition without an amount, a rate or the tax flag makes no rate row. An amount
            // of 200 at rate 18 adds a base of 200 and a VAT of 200 / 100 * 18 = 36.
            if (amount > 0 && rate > 0 && taxed)
                blocks_[BlockOf(key, returns)].Add(rate, amount, amount / 100 * rate);
        };
        add(sums.first, parameters["NAKLIYE_KDV_ORANI"].AsDecimal(), true);
        add(sums.second, parameters["SIGORTA_FON_KDV_ORAN"].AsDecimal(),
            parameters["FAT_ALTM2_HESAPLANSI"].AsString() == "H");
        add(sums.third, parameters["FAT_ALTM3_KDVORAN"].AsDecimal(), true);
    }
    const Decimal fundRate = parameters["SIGORTA_FON_ORANI"].AsDecimal();
    for (const bool returns : {false, true}) {
        const int block = BlockOf(key, returns);
        for (const Line& line : lines_[{key, returns ? 2 : 0}]) {
            const Decimal rate = line.rate;
            // The sign is dropped because the table subtracts the withheld amount from the VAT.
            const Decimal withheld = line.withheld.Abs();
            blocks_[block].Add(rate, line.base, line.base / 100 * rate, withheld);
            // A line with neither part of the ratio above zero gets no entry on the withholding
            // sheet, though its withheld amount still counts in the block. Lines of the same rate
            // and ratio share an entry across all groups.
            if (options_.withholding && (line.numerator > 0 || line.denominator > 0)) {
                Withholding& entry = withholdings_[block][{rate, line.numerator, line.denominator}];
                entry.rate = FloatToNumberStr(-1, true, rate);
                entry.ratio =
                    FloatToNumberStr(-1, true, line.numerator) + '/' + FloatToNumberStr(-1, true, line.denominator);
                entry.base += line.base;
                entry.amount += withheld;
            }
            blocks_[block].Add(rate, line.freeBase, line.freeVat);
            // The fund rate is per thousand, the VAT rate per hundred. A fund base of 10000 at a
            // fund rate of 5 gives 50, and VAT at rate 18 on that gives 9.
            const Decimal fund = line.fund / 1000 * fundRate;
            blocks_[block].Add(rate, fund, fund / 100 * rate);
        }
    }
    // Cash records and receipts have no returns of their own, so both add to the side's ordinary
    // block.
    for (const auto* source : {&cash_, &receiptRows_}) {
        if (const auto found = source->find(key); found != source->end()) {
            // A row that carries nothing, such as the customer's line of a sale at 0 % where that rate is listed,
            // whose base and VAT count at the sale's row, is no document of its side: it makes no rate row there.
            for (const RateRow& row : found->second) {
                if (!row.base.IsZero() || !row.vat.IsZero())
                    blocks_[BlockOf(key, false)].Add(row.rate, row.base, row.vat);
            }
        }
    }
}

// The number of columns to the left of a block: block 2 starts after 3 columns, or after 5 with
// withholding. Asked for the block after the last, it gives the width of the whole table.
int VatSummaryRun::Offset(int block) const
{
    return (block - 1) * (options_.withholding ? 5 : 3);
}

// Places a cell without moving row_; the callers advance it themselves once their row is complete.
void VatSummaryRun::Cell(int row, int column, const ReportCell& cell, const Look& look)
{
    report_.GoToRow(row);
    report_.RaporBas({At(column, cell)}, look);
}

void VatSummaryRun::WriteLabel(Message label, const ReportCell& value)
{
    Cell(row_, 1, label);
    Cell(row_, 2, value);
    report_.Format({row_, 1, row_, 2}, Bolum(0, 2));
    ++row_;
}

// While no project has been shown yet, even an empty project code counts as new.
bool VatSummaryRun::NewProject(const GroupKey& key) const
{
    return options_.byProject && shownProject_ != key.project;
}

bool VatSummaryRun::ProjectChanges(const GroupKey& key) const
{
    // A range is named before every group that does not start a project of its own.
    return NewProject(key) || !options_.projects.IsEmpty();
}

void VatSummaryRun::WriteProjectLines(const GroupKey& key)
{
    // NewProject has to be asked before shownProject_ is set below, or it would always answer no.
    WriteLabel(msg::Proje, NewProject(key) ? ReportCell(key.project).Linked(ActProje, {key.project})
                                           : ReportCell(options_.projects.first + '-' + options_.projects.last));
    shownProject_ = key.project;
    WriteBranchLine(key);
}

void VatSummaryRun::WriteBranchLine(const GroupKey& key)
{
    // All branches together are no branch to name.
    if (!options_.cumulative)
        WriteLabel(msg::Sube, QString::number(key.branch));
    shownBranch_ = key.branch;
    // Zero makes the documents' sheet write a side heading again under the new branch.
    shownBlock_ = 0;
}

void VatSummaryRun::WriteGroupHeader(const GroupKey& key)
{
    // Without any group there is neither branch nor project to name.
    if (!key.side.isEmpty()) {
        if (ProjectChanges(key))
            WriteProjectLines(key);
        else if (key.branch != shownBranch_)
            WriteBranchLine(key);
    }

    for (int block = kAlis; block <= kAlisIade; ++block)
        Cell(row_, Offset(block) + 2, Message(msg::Alislar.number + block - 1, 1), look::Title);
    ++row_;
    for (int block = kAlis; block <= kAlisIade; ++block) {
        int column = Offset(block) + 1;
        for (const Message title : {msg::KdvOrani, msg::KdvMatrahi, msg::KdvTutari})
            Cell(row_, column++, title, look::Title);
        if (options_.withholding) {
            Cell(row_, column++, msg::TevkifatTutari, look::Title);
            Cell(row_, column++, msg::TevkifatHaricKdv, look::Title);
        }
    }
    report_.Format({row_ - 1, 1, row_, Offset(kAlisIade + 1)}, look::Title);
    ++row_;
}

void VatSummaryRun::WriteRateTable()
{
    // Every block runs down from the same row on its own; the totals go below the longest, so that
    // they line up.
    int longest = row_;
    for (int block = kAlis; block <= kAlisIade; ++block) {
        int row = row_;
        const int first = Offset(block) + 1;
        for (const BlockTotals::Rate& rate : blocks_[block].rates) {
            Cell(row, first, "% " + FloatToNumberStr(2, true, rate.rate.Round(2)));
            Cell(row, first + 1, ReportCell(rate.base).As(ndstTutar));
            Cell(row, first + 2, ReportCell(rate.vat).As(ndstTutar));
            if (options_.withholding) {
                Cell(row, first + 3, ReportCell(rate.withheld).As(ndstTutar));
                Cell(row, first + 4, ReportCell(rate.vat - rate.withheld).As(ndstTutar));
            }
            ++row;
        }
        longest = std::max(longest, row);
    }

    // The totals of all blocks stand in one row, and below the greater of a pair what it exceeds the other by.
    const auto vatOf = [&](int block) { return blocks_[block].vat; };
    for (int block = kAlis; block <= kAlisIade; ++block) {
        const BlockTotals& totals = blocks_[block];
        // A block whose VAT is not above zero shows neither a total nor a difference, even if it
        // has a base.
        if (!totals.touched || totals.vat <= 0)
            continue;
        const int first = Offset(block) + 1;
        int last = first + 2;
        Cell(longest, first, msg::Toplam);
        Cell(longest, first + 1, ReportCell(totals.base).As(ndstTutar));
        Cell(longest, first + 2, ReportCell(totals.vat).As(ndstTutar));
        if (options_.withholding) {
            Cell(longest, first + 3, ReportCell(totals.withheld).As(ndstTutar));
            Cell(longest, first + 4, ReportCell(totals.vat - totals.withheld).As(ndstTutar));
            last = first + 4;
        }
        report_.Format({longest, first, longest, last}, look::Total);
        // Odd blocks are paired with the next one and even blocks with the one before. With a VAT
        // of 180 in block 1 and 250 in block 2, only block 2 shows a difference, 70; equal blocks
        // show none.
        const int other = block % 2 == 1 ? block + 1 : block - 1;
        if (vatOf(block) > vatOf(other)) {
            Cell(longest + 1, first, msg::Fark);
            Cell(longest + 1, first + 2, ReportCell(vatOf(block) - vatOf(other)).As(ndstTutar));
            report_.Format({longest + 1, first, longest + 1, first + 2}, look::Total);
        }
    }
    // The rows of the totals and of the difference are both passed, whether or not they were
    // filled.
    row_ = longest + 2;
}

void VatSummaryRun::WriteGroupFooter()
{
    row_ += 3;
    const int top = row_;
    Cell(top, 2, msg::KdvToplamlari);
    Cell(top + 1, 2, msg::AlisKdvToplami);
    Cell(top + 1, 3, ReportCell(blocks_[kAlis].vat).As(ndstTutar));
    Cell(top + 2, 2, msg::SatisKdvToplami);
    Cell(top + 2, 3, ReportCell(blocks_[kSatis].vat).As(ndstTutar));
    report_.Format({top, 2, top + 3, 3}, look::Total);
    row_ = top + 4;
}

void WriteVatSummary(const VatSummaryOptions& options, ReportWriter& report)
{
    VatSummaryRun(options, report).Write();
}

} // namespace tavelmor
