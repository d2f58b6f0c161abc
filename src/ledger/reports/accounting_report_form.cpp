/*
 * Sets up what the accounting reports' parameter windows share. The constructor adds the first
 * page and decides whether the branch option is offered; LayOutCriteria then puts a report's own
 * controls on that page with the option below them, and OfferChartFields adds the chart's fields.
 */
#include "ledger/reports/accounting_report_form.h"

#include "core/session/session.h"
#include "ledger/accounts/chart_fields.h"

namespace tavelmor {
namespace {

namespace msg {
constexpr Message IsletmelerDahil{1399};
}

} // namespace

TTavOnSorguFrm::TTavOnSorguFrm(const ProgramContext& context) : TOnSorguForm(context)
{
    AddReportPage(TabGenelKst);
    const bool offered = (Session().MerkezMi || Session().HoldingMi()) && Session().SubeliTavelmor;
    SubeDahil.SetVisible(offered);
    SubeDahil.SetChecked(!offered);
    if (Session().HoldingMi())
        SubeDahil.SetCaption(msg::IsletmelerDahil);
}

void TTavOnSorguFrm::LayOutCriteria(std::initializer_list<LayoutItem> items)
{
    LayoutItems all(items);
    all.insert(all.end(), {SubeDahil, Stretch{}});
    Form(all).AttachTo(TabGenelKst);
}

void TTavOnSorguFrm::LayOutCriteria(std::initializer_list<LayoutItem> items, QWidget& status)
{
    LayoutItems all(items);
    // The stretch takes up the free height, which keeps `status` at the foot of the page.
    all.insert(all.end(), {SubeDahil, Stretch{}, status});
    Form(all).AttachTo(TabGenelKst);
}

void TTavOnSorguFrm::OfferChartFields(const QString& alias)
{
    OfferFields(kChartFieldsView, MessageRange(kFirstChartField, kLastChartField), alias);
}

} // namespace tavelmor
