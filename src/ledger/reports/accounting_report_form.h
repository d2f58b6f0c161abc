#pragma once

// All that an accounting report's source needs of the reporting framework. See docs/guide/reports.md.

#include "ledger/reports/range_fields.h"
#include "reporting/parameters/report_form.h"

namespace tavelmor {

/// The parameter window of the accounting reports: a first page for the report's own criteria, and the branch option.
class TTavOnSorguFrm : public TOnSorguForm {
public:
    explicit TTavOnSorguFrm(const ProgramContext& context);

protected:
    /// Lays the report's controls out on the first page, with the branch option below them.
    void LayOutCriteria(std::initializer_list<LayoutItem> items);
    /// The same, with a line at the foot of the page that tells the user what a run waits for.
    void LayOutCriteria(std::initializer_list<LayoutItem> items, QWidget& status);
    /// Offers the fields of the chart of accounts (ledger/accounts/chart_fields.h) on the restriction and sort pages,
    /// the chart being named `alias` in the report's statement.
    void OfferChartFields(const QString& alias = {});

    TTabSheet& TabGenelKst = Add<TTabSheet>("TabGenelKst", 945);
    /// Offered, unchecked, to a head office or holding whose branches keep their own books; else hidden and checked.
    TKovCheckBox& SubeDahil = Add<TKovCheckBox>("SubeDahil", 1368);
};

} // namespace tavelmor
