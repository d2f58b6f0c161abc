#pragma once

// The VAT summary's work, shared by its summary and its documents.

#include "core/db/rows.h"
#include "ledger/vat/vat_summary_sources.h"
#include "platform/decimal.h"
#include "reporting/result/report_writer.h"

#include <map>
#include <tuple>

namespace tavelmor {

/// The blocks of a group, side by side in this order.
enum Blok { kAlis = 1, kSatis, kSatisIade, kAlisIade };

/// A group row: a branch (the constant of all branches when they are cumulated), a project where the summary is
/// broken down or restricted by projects, and a side, 1 sales and 2 purchases.
struct GroupKey {
    QString project;
    int branch = 0;
    QString side;

    static GroupKey Of(const DbRow& row, bool projects);
    bool Sales() const { return side == "1"; }
    bool operator==(const GroupKey&) const = default;
    bool operator<(const GroupKey& other) const
    {
        return std::tie(project, branch, side) < std::tie(other.project, other.branch, other.side);
    }
};

/// The block that a side's documents add to: returns of sales stand beside the purchases' block, and the other way.
int BlockOf(const GroupKey& key, bool returns);

/// One block's figures in a group, its rates in the order in which the run met them.
struct BlockTotals {
    struct Rate {
        Decimal rate, base, vat, withheld;
    };
    std::vector<Rate> rates;
    Decimal base, vat, withheld;
    bool touched = false;

    void Add(Decimal rate, Decimal addedBase, Decimal addedVat, Decimal addedWithheld = {});
};

/// A stop asked for while the run writes its sheets ends it here, as one between two of its statements does.
void StopIfAsked();

/// The withheld VAT of a block for one rate and ratio, over the whole run.
struct Withholding {
    QString rate, ratio;
    Decimal base, amount;
};

class VatSummaryRun {
public:
    VatSummaryRun(const VatSummaryOptions& options, ReportWriter& report);
    void Write();

private:
    // The summary.
    void ReadSources();
    void AddGroupRow(const GroupKey& key);
    void WriteGroupHeader(const GroupKey& key);
    void WriteLabel(Message label, const ReportCell& value);
    bool NewProject(const GroupKey& key) const;
    bool ProjectChanges(const GroupKey& key) const;
    void WriteProjectLines(const GroupKey& key);
    void WriteBranchLine(const GroupKey& key);
    void WriteRateTable();
    void WriteGroupFooter();
    int Offset(int block) const;
    const PARAM& ParametersOf(const GroupKey& key) const;

    // The documents.
    void WriteDocuments();
    void WriteDocumentsOf(const GroupKey& key);
    void WriteDocumentHeading(const GroupKey& key);
    void WriteSideHeading(int block);
    void WriteDocumentTotal();
    /// Goes on at the top of a new sheet where fewer than `rows` rows are left on this one.
    void Room(int rows);
    struct Document;
    void WriteDocument(const Document& document);

    void WriteWithholdingSheet();
    void Cell(int row, int column, const ReportCell& cell, const Look& look = {});

    const VatSummaryOptions& options_;
    ReportWriter& report_;
    SourceSql sql_;
    Params dates_;
    QString cashRestriction_;
    ReceiptRestrictions receipts_;
    std::vector<GroupKey> groupRows_;

    struct SubTotals {
        Decimal first, second, third;
    };
    struct Line {
        Decimal rate, base, freeBase, freeVat, fund, withheld, numerator, denominator;
    };
    struct RateRow {
        Decimal rate, base, vat;
    };
    std::map<std::pair<GroupKey, int>, SubTotals> subTotals_;
    std::map<std::pair<GroupKey, int>, std::vector<Line>> lines_;
    std::map<GroupKey, std::vector<RateRow>> cash_, receiptRows_;

    BlockTotals blocks_[5];
    std::map<int, std::map<std::tuple<Decimal, Decimal, Decimal>, Withholding>> withholdings_;
    int row_ = 1;
    int shownBranch_ = kCumulatedBranch;
    std::optional<QString> shownProject_;

    enum { kSubTotalDocuments, kLineDocuments, kReturnLineDocuments, kCashDocuments, kReceiptDocuments };
    std::map<GroupKey, std::vector<DbRow>> documents_[5];

    // The document sheet's block sums.
    Decimal documentBase_, documentVat_, documentWithheld_;
    int shownBlock_ = 0;
};

} // namespace tavelmor
