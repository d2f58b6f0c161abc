/*
 * Lets the user order a report by several fields and choose how its groups are shown. Adding,
 * removing or changing a level writes straight into the shared Criteria, and ShowLevel then brings
 * the controls into line with the chosen level. Title, cumulative and count choices live only in
 * their controls until MoveTo copies them to a layout or SaveOptions to JSON.
 */
#include "reporting/parameters/sort_page.h"

#include "reporting/parameters/restriction_page.h"

#include <QScopedValueRollback>

namespace tavelmor {

TSiralamaPage::TSiralamaPage(Criteria& criteria) : criteria_(criteria)
{
    Row{
        Grow{Above{"Sahalar", OrderSahaLB}, 2},
        Column{Stretch{}, IncBtn2, ExcBtn2, Stretch{}},
        Grow{Column{Above{"Sıralama", OrderLB}, SiralamaRG, DegisTopCB, Field{"Başlık Sahası", BaslikSaha}, KumDokCB,
                    KirKaySay},
             3},
    }
        .AttachTo(*this);

    IncBtn2.OnClick += [this] { AddLevel(); };
    ExcBtn2.OnClick += [this] { RemoveLevel(); };
    OnListChoice(OrderSahaLB, [this] { AddLevel(); });
    OnListChoice(
        OrderLB, [this] { SiralamaRG.SetFocus(); }, [this] { RemoveLevel(); });
    OrderLB.OnClick += [this] { ShowLevel(); };
    SiralamaRG.OnClick += [this] { StoreLevel(); };
    DegisTopCB.OnClick += [this] { StoreLevel(); };
}

void TSiralamaPage::Refresh()
{
    if (OrderSahaLB.Count() != criteria_.fields.size()) {
        OrderSahaLB.SetItems(CaptionsOf(criteria_.fields));
        // The blank first entry stands for no title and shifts the fields by one: field 0 is item
        // 1, which MoveTo undoes by subtracting 1.
        BaslikSaha.SetItems(QStringList("") + OrderSahaLB.Items());
    }
    OrderLB.Clear();
    for (const SortLevel& level : criteria_.levels)
        OrderLB.AddItem(criteria_.fields[level.field].caption);
    OrderLB.SetItemIndex(OrderLB.Count() - 1);
    // Without a level there is no group to title; how groups are listed and counted stays as the user ticked it.
    if (criteria_.levels.isEmpty())
        BaslikSaha.SetItemIndex(-1);
    ShowLevel();
}

void TSiralamaPage::AddLevel()
{
    const int field = OrderSahaLB.ItemIndex();
    const bool known = std::ranges::find(criteria_.levels, field, &SortLevel::field) != criteria_.levels.end();
    // With no field chosen, a field already sorted by, or the levels full, nothing is added.
    if (field >= 0 && !known && criteria_.levels.size() < Criteria::kMostSortLevels)
        criteria_.levels += {field};
    Refresh();
}

void TSiralamaPage::RemoveLevel()
{
    if (OrderLB.ItemIndex() >= 0)
        criteria_.levels.removeAt(OrderLB.ItemIndex());
    Refresh();
}

void TSiralamaPage::ShowLevel()
{
    // Filling the controls may raise their OnClick. Without this guard StoreLevel could run after
    // the direction is set but before the subtotal is, and save the previous level's tick into
    // this one.
    const QScopedValueRollback showing(showing_, true);
    const SortLevel level = criteria_.levels.value(OrderLB.ItemIndex());
    SiralamaRG.SetItemIndex(level.descending);
    DegisTopCB.SetChecked(level.subtotal);
    for (Control* control :
         std::initializer_list<Control*>{&ExcBtn2, &SiralamaRG, &DegisTopCB, &BaslikSaha, &KumDokCB, &KirKaySay})
        control->SetEnabled(!criteria_.levels.isEmpty());
}

void TSiralamaPage::StoreLevel()
{
    if (showing_ || OrderLB.ItemIndex() < 0)
        return;
    SortLevel& level = criteria_.levels[OrderLB.ItemIndex()];
    level.descending = SiralamaRG.ItemIndex() == 1;
    level.subtotal = DegisTopCB.Checked();
}

void TSiralamaPage::MoveTo(ReportLayout& layout) const
{
    for (const SortLevel& level : criteria_.levels)
        layout.Breaks.push_back({criteria_.fields[level.field].column, level.subtotal});
    // Item 0 gives index -1 and no choice gives -2; for both, value() returns a default field
    // instead of reading outside the list.
    layout.BaslikSaha = criteria_.fields.value(BaslikSaha.ItemIndex() - 1).column;
    layout.Kumule = KumDokCB.Checked();
    layout.KirKaySay = KirKaySay.Checked();
}

QJsonObject TSiralamaPage::SaveOptions() const
{
    return {{"title", BaslikSaha.Text()}, {"cumulative", KumDokCB.Checked()}, {"counts", KirKaySay.Checked()}};
}

void TSiralamaPage::RestoreOptions(const QJsonObject& options)
{
    // The title is found by its text, so the items must already be filled by Refresh. A caption no
    // longer among them gives -1, no choice; missing flags read as false.
    BaslikSaha.SetItemIndex(int(BaslikSaha.Items().indexOf(options["title"].toString())));
    KumDokCB.SetChecked(options["cumulative"].toBool());
    KirKaySay.SetChecked(options["counts"].toBool());
}

} // namespace tavelmor
