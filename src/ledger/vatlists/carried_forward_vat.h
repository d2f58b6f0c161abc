#pragma once

// The carried-forward VAT list: month by month, the VAT borne on the purchases that went into the goods sold. A run
// computes consecutive months of a year after the months already computed, in one transaction under the company's
// lock: the usage of each product sold by its recipe, the import expense VAT shared over the lines of each import
// file, and the usage matched to the purchases oldest first, opening lines before invoices. The results are kept in
// the shared work tables, keyed by company, business unit and branch, and read by the report views.

#include "platform/messages.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tavelmor {

/// The program that deletes computed months, whose right a computation needs that loses later ones.
inline constexpr int kCarriedForwardDeletionProgram = 227;

/// The row of YKDV_PARAM of the session's branch.
struct CarriedForwardParameters {
    bool found = false;
    QDate bazTarih; ///< purchases from that day on are read; earlier ones only as opening lines
    bool ticariMal = false;
    bool fasonUyg = false;
    int fasonYer = 0; ///< 0 the stock card, 1 the purchase invoice's line
    QString fasonSaha;
    QString stokAdiSaha;
    QString malCinsiUyari;
    // The frames' stored states.
    QString alisFatKisit;
    QString satisFatKisit;
    QString dekontKisit;
};
CarriedForwardParameters ReadCarriedForwardParameters();
/// Where the parameters keep the product that a subcontracting purchase was worked for, over the invoice's stock line
/// `STHAR` and its card's extension `STEK`, as text; empty when it is not a column that can hold it.
QString SubcontractColumn(const CarriedForwardParameters& parameters);
/// What `SubcontractColumn` reads beside a company's `STHAR`: the line's descriptions when the column is one of theirs.
QString SubcontractJoin(const CarriedForwardParameters& parameters, const QString& company);
/// The description columns of an invoice line, where a subcontracting purchase may name its product.
QStringList LineDescriptionColumns();

/// The key of the session's company in the shared work tables.
QString CarriedForwardCompany();
/// Until the transaction ends: runs and deletions of the company's months for the session's business unit take their
/// turn, while those of another business unit, whose months are their own, go on beside them.
void LockCarriedForwardMonths();
/// The company whose data the session's company took over; empty when none.
QString PredecessorCompany();

struct CarriedForwardPeriod {
    int month = 0;
    int year = 0;
    bool IsValid() const { return month > 0; }
    bool operator==(const CarriedForwardPeriod&) const = default;
    /// "03/2025"; empty for none.
    QString Text() const;
};
/// The period computed last (by the company or, `withPredecessor`, its predecessor) for the session's business unit
/// and branch.
CarriedForwardPeriod LastComputedPeriod(bool withPredecessor = true);

struct CarriedForwardRun {
    int year = 0;
    int firstMonth = 0;
    int lastMonth = 0;
    /// "Şubeler Dahil Edilsin": the sales, purchases and results of every branch of the business unit.
    bool branchesIncluded = false;
    /// The month computed last as the window checked the run, and asked about the months after it: where another
    /// station has computed or deleted months since, the run refuses rather than lose or skip them unasked.
    std::optional<CarriedForwardPeriod> checkedLast;
};

/// What stands in the way of a run, in the order the run checks it.
struct CarriedForwardCheck {
    enum Outcome {
        Ok,
        /// The parameters' base date was never set, or the branch has opening lines but no parameters at all (2878).
        BaseDateMissing,
        /// The month before the first one is not computed though earlier ones are (2879 with `text`).
        Gap,
        /// Months after the last one are computed; the run removes them (2880 with `text`).
        LaterComputed,
    } outcome = Ok;
    QString text;
};
/// `lastMonthCaption` is the caption of the last month's check box.
CarriedForwardCheck CheckCarriedForwardRun(const CarriedForwardRun& run, const QString& lastMonthCaption);

/// What a run shows while another station's run or deletion of the business unit's months holds their lock.
inline constexpr Message kBaskaHesaplamaBekleniyor{14967};

/// Computes the run's months in one transaction, under the business unit's lock, after removing what was computed from
/// the first month on. The work tables keep only whole months. `progress` hears of the wait for the lock and of each
/// month; `beforeCommit` runs in the transaction once the months are computed, so that what it reads of them is the
/// run's own and not what another station computes after it.
void ComputeCarriedForwardVat(const CarriedForwardRun& run, const std::function<void(const QString&)>& progress = {},
                              const std::function<void()>& beforeCommit = {});

/// Removes the computed months from (month, year) on of the session's business unit: the period rows of the session's
/// branch, and the results of the branch (or, with `branchesIncluded`, of every branch). `withSubcontracting` also
/// removes the subcontracting lines, which belong to no month.
void DeleteComputedPeriods(int month, int year, bool branchesIncluded, bool withSubcontracting);

} // namespace tavelmor
