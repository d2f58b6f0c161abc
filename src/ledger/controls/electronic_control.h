#pragma once

// The electronic control: checks of the e-documents and the journal that would make the e-ledger or an audit fail.
// Each check lists its findings on a sheet of its own, behind a summary of all checks of the run; a check that finds
// nothing leaves no sheet.

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <set>
#include <vector>

namespace tavelmor {

class ReportWriter;

/// The checks, in the order of the run; the check's number is its place + 1.
enum TReport {
    repEDocStatus,
    repELedgerConnection,
    repSequentialNumber,
    repContraAccountControl,
    repRejectionInvoiceControl,
    repCashBalanceControl,
    repUserDefinedControl,
    repOutlierDetectionControl,
};
inline constexpr int kReportCount = repOutlierDetectionControl + 1;

enum TEDocType { dtEInvoice, dtEArchive, dtEDispatch, dtEProducer };
using TEDocTypes = std::set<TEDocType>;

/// The days and e-documents of checks 1 to 3.
struct TEDocParams {
    QDate startDate;
    QDate endDate;
    TEDocTypes selectedDocTypes;
};

/// A detail account that check 4 looks at, with the working type that the user left it.
struct TChosenAccount {
    QString HesapKod;
    QString HesapAd;
    QChar CalismaTip;
};

struct TContraAccountParams {
    QDate StartDate;
    QDate EndDate;
    std::vector<TChosenAccount> SelectedAccDataList;
};

/// The e-ledger months of check 5, each as year * 100 + month.
struct TRejectionInvoiceParams {
    QList<int> SelectedDateList;
};

struct TCashBalanceParams {
    QDate StartDate;
    QDate EndDate;
    QStringList SelectedCashList;
};

struct TOutlierDetectionParams {
    QDate startDate;
    QDate endDate;
    bool projectCodeControl = false;
    bool refCodeControl = false;
    bool SubeDahil = false;
};

/// The checks that take part in the run, each with its parameters.
struct TReportParams {
    std::optional<TEDocParams> eDocStatusParams;
    std::optional<TEDocParams> eLedgerConnectionParams;
    std::optional<TEDocParams> seqNumberParams;
    std::optional<TContraAccountParams> ContraAccountParams;
    std::optional<TRejectionInvoiceParams> RejectionInvoiceParams;
    std::optional<TCashBalanceParams> CashBalanceParams;
    bool userDefined = false;
    std::optional<TOutlierDetectionParams> outlierDetectionParams;
};

/// A number that a series of e-documents lacks.
struct MissingNumber {
    TEDocType kind;
    QString invoiceType;
    QString number;
};

/// Walks the numbers of one kind in their order: a number is a prefix of at least three characters and a whole number
/// of digits alone, and numbers of one prefix follow each other by one. Writes each gap's numbers, at the width of the
/// number after it, until `limit` numbers have been written. A number below the one expected starts the comparison
/// anew there.
class SequentialNumberWalker {
public:
    explicit SequentialNumberWalker(TEDocType kind) : kind_(kind) {}

    /// False once `limit` numbers are listed.
    bool Add(const QString& number, const QString& invoiceType, std::vector<MissingNumber>& missing, size_t limit);

private:
    TEDocType kind_;
    int prefixLength_ = 3;
    QString prefix_;
    QString previousText_;
    std::optional<qint64> previous_;
};

/// The run on the report's worker, all checks on its one connection.
void WriteElektronikDenetleme(const TReportParams& params, ReportWriter& report);

} // namespace tavelmor
