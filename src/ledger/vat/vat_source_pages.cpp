/*
 * Builds the nested tab pages on which the four VAT sources are restricted and grouped. The
 * constructor has the form add the controls and connects their handlers, and Layout then only
 * arranges what exists. The struct holds references, so it must not be used once the controls are
 * gone. StateToSave and Load are the two ends of one path: the string that the first returns is
 * what the second takes back, and an empty string means no restriction at both ends.
 */
#include "ledger/vat/vat_source_pages.h"

#include "core/lib/lookup.h"
#include "platform/errors.h"
#include "platform/message_box.h"
#include "reporting/parameters/report_fields.h"
#include "reporting/parameters/view_filter.h"
#include "reporting/parameters/view_filter_frame.h"
#include "ui/controls/controls.h"
#include "ui/controls/list_box.h"

namespace tavelmor {

namespace msg {
constexpr Message DegerRehberi{2066, 5};
} // namespace msg

// Members are initialised in the order of their declaration in the header, whatever the order
// written here, so moving a declaration changes the order in which the form receives its controls.
VatSourcePages::VatSourcePages(ComponentOwner& form)
    : pcModul(form.Add<TPageControl>("pcModul")),
      tsFatura(form.Add<TTabSheet>("tsFatura", "Fatura")),
      pcFatura(form.Add<TPageControl>("pcFatura")),
      tsFatGenel(form.Add<TTabSheet>("tsFatGenel", "Genel Kısıtlar")),
      vkFatGenel(form.Add<TViewKisit>("vkFatGenel")),
      btnKaydetFat(form.Add<TKovBitButton>("btnKaydetFat", "&Kaydet", nbtnOk)),
      tsKasa(form.Add<TTabSheet>("tsKasa", "Kasa")),
      pcKasa(form.Add<TPageControl>("pcKasa")),
      tsKasaGenel(form.Add<TTabSheet>("tsKasaGenel", "Genel Kısıtlar")),
      vkKasaGenel(form.Add<TViewKisit>("vkKasaGenel")),
      tsKasaGrup(form.Add<TTabSheet>("tsKasaGrup", "Gruplama")),
      clsbKasaGrup(form.Add<TCheckListBox>("clsbKasaGrup", ListOptions{.Columns = 3})),
      btnKasaHepsi(form.Add<TKovBitButton>("btnKasaHepsi", "Hepsi")),
      btnKasaHicbiri(form.Add<TKovBitButton>("btnKasaHicbiri", "Hiçbiri")),
      btnKaydetKasa(form.Add<TKovBitButton>("btnKaydetKasa", "&Kaydet", nbtnOk)),
      tsTavelmor(form.Add<TTabSheet>("tsTavelmor", "Tavelmor")),
      pcTavelmor(form.Add<TPageControl>("pcTavelmor")),
      tsTavGenel(form.Add<TTabSheet>("tsTavGenel", "Genel Kısıtlar")),
      vkTavGenel(form.Add<TViewKisit>("vkTavGenel")),
      tsTavTutar(form.Add<TTabSheet>("tsTavTutar", "KDV Tutar Kısıt")),
      vkTavTutar(form.Add<TViewKisit>("vkTavTutar")),
      tsTavMatrah(form.Add<TTabSheet>("tsTavMatrah", "KDV Matrah Kısıt")),
      vkTavMatrah(form.Add<TViewKisit>("vkTavMatrah")),
      tsTavGrup(form.Add<TTabSheet>("tsTavGrup", "Gruplama")),
      clsbTavGrup(form.Add<TCheckListBox>("clsbTavGrup", ListOptions{.Columns = 3})),
      btnTavHepsi(form.Add<TKovBitButton>("btnTavHepsi", "Hepsi")),
      btnTavHicbiri(form.Add<TKovBitButton>("btnTavHicbiri", "Hiçbiri")),
      btnKaydetTav(form.Add<TKovBitButton>("btnKaydetTav", "&Kaydet", nbtnOk)),
      tsDekont(form.Add<TTabSheet>("tsDekont", "Dekont")),
      pcDekont(form.Add<TPageControl>("pcDekont")),
      tsDekGenel(form.Add<TTabSheet>("tsDekGenel", "Genel Kısıtlar")),
      vkDekGenel(form.Add<TViewKisit>("vkDekGenel")),
      tsDekTutar(form.Add<TTabSheet>("tsDekTutar", "KDV Tutar Kısıt")),
      vkDekTutar(form.Add<TViewKisit>("vkDekTutar")),
      tsDekMatrah(form.Add<TTabSheet>("tsDekMatrah", "KDV Matrah Kısıt")),
      vkDekMatrah(form.Add<TViewKisit>("vkDekMatrah")),
      tsDekGrup(form.Add<TTabSheet>("tsDekGrup", "Gruplama")),
      lblDekGrup(form.Add<TLabel>("lblDekGrup", "GROUP BY SAHALARI")),
      clsbDekGrup(form.Add<TCheckListBox>("clsbDekGrup", ListOptions{.Columns = 3})),
      btnDekHepsi(form.Add<TKovBitButton>("btnDekHepsi", "Hepsi")),
      btnDekHicbiri(form.Add<TKovBitButton>("btnDekHicbiri", "Hiçbiri")),
      btnKaydetDek(form.Add<TKovBitButton>("btnKaydetDek", "&Kaydet", nbtnOk)),
      tsGenel(form.Add<TTabSheet>("tsGenel", "Genel")),
      BitBtn1(form.Add<TKovBitButton>("BitBtn1", "&Kaydet", nbtnOk))
{
    // A restriction on an amount or a base only filters, so these four frames hide their sort tab;
    // the general frames keep theirs, which is why StateToSave has to be told whether an order
    // counts.
    for (TViewKisit* frame : {&vkTavTutar, &vkTavMatrah, &vkDekTutar, &vkDekMatrah})
        frame->SetShowOrderTab(false);
    // The handlers capture this object and not the list, so the object must stay where it was
    // built for as long as the buttons can be clicked; the handlers would not follow a copy of it.
    btnKasaHepsi.OnClick += [this] { clsbKasaGrup.CheckAll(true); };
    btnKasaHicbiri.OnClick += [this] { clsbKasaGrup.CheckAll(false); };
    btnTavHepsi.OnClick += [this] { clsbTavGrup.CheckAll(true); };
    btnTavHicbiri.OnClick += [this] { clsbTavGrup.CheckAll(false); };
    btnDekHepsi.OnClick += [this] { clsbDekGrup.CheckAll(true); };
    // Taking the frames from Restrictions gives a frame that is added there its value guide
    // without a further change here.
    for (const Restriction& restriction : Restrictions())
        OfferValues(*restriction.frame);
}

void VatSourcePages::OfferValues(TViewKisit& frame)
{
    // The handler captures nothing: the field and the value to fill arrive as arguments, so it
    // depends neither on the frame nor on this object's lifetime.
    frame.OnNeedGuide += [](const ReportField& field, QString& value) {
        // The lookup is built from the field of the row that asks. An empty answer leaves the
        // row's value as it was.
        LookupRequest lookup = ValueLookup(field);
        lookup.Title = msg::DegerRehberi;
        // The list answers with the one value chosen, which may itself hold a semicolon.
        if (const QString chosen = RehberCagir(lookup); !chosen.isEmpty())
            value = chosen;
    };
}

// Invoices and cash have a general restriction alone, while the other two sources also have one
// for the amount and one for the base: 1 + 1 + 3 + 3 frames. The vector is built anew by each
// call, but its pointers lead to the form's controls and stay valid after the vector is gone.
std::vector<VatSourcePages::Restriction> VatSourcePages::Restrictions()
{
    return {{kFaturaKaynagi, Kind::Genel, &vkFatGenel},   {kKasaKaynagi, Kind::Genel, &vkKasaGenel},
            {kTavfisKaynagi, Kind::Genel, &vkTavGenel},   {kTavfisKaynagi, Kind::Tutar, &vkTavTutar},
            {kTavfisKaynagi, Kind::Matrah, &vkTavMatrah}, {kDekontKaynagi, Kind::Genel, &vkDekGenel},
            {kDekontKaynagi, Kind::Tutar, &vkDekTutar},   {kDekontKaynagi, Kind::Matrah, &vkDekMatrah}};
}

LayoutItem VatSourcePages::Layout(const Extras& extras)
{
    const auto save = [](TKovBitButton& button) { return Row{Stretch{}, button}; };
    const auto grouping = [](TCheckListBox& list, TKovBitButton& all, TKovBitButton& none) {
        return Row{Grow{list}, Column{all, none, Stretch{}}};
    };
    // Each save row stands beside the inner tabs and not inside one of their pages, so the button
    // stays in view whichever inner page is open.
    return Tabs{pcModul,
                Page{tsFatura, Tabs{pcFatura, Page{tsFatGenel, extras.fatura, Grow{vkFatGenel}}}, save(btnKaydetFat)},
                Page{tsKasa,
                     Tabs{pcKasa, Page{tsKasaGenel, extras.kasa, Grow{vkKasaGenel}},
                          Page{tsKasaGrup, grouping(clsbKasaGrup, btnKasaHepsi, btnKasaHicbiri)}},
                     save(btnKaydetKasa)},
                Page{tsTavelmor,
                     Tabs{pcTavelmor, Page{tsTavGenel, extras.tavelmor, Grow{vkTavGenel}},
                          Page{tsTavTutar, Grow{vkTavTutar}}, Page{tsTavMatrah, Grow{vkTavMatrah}},
                          Page{tsTavGrup, grouping(clsbTavGrup, btnTavHepsi, btnTavHicbiri)}},
                     save(btnKaydetTav)},
                Page{tsDekont,
                     Tabs{pcDekont, Page{tsDekGenel, extras.dekont, Grow{vkDekGenel}},
                          Page{tsDekTutar, Grow{vkDekTutar}}, Page{tsDekMatrah, Grow{vkDekMatrah}},
                          Page{tsDekGrup, lblDekGrup, grouping(clsbDekGrup, btnDekHepsi, btnDekHicbiri)}},
                     save(btnKaydetDek)},
                Page{tsGenel, extras.genel, Stretch{}, save(BitBtn1)}};
}

// The items go into the result as they stand, so the list must hold column names and not captions.
// With A and B checked and the table T the result is "T.A,T.B".
QString VatSourcePages::Grouping(const TCheckListBox& list, const QString& table)
{
    QStringList columns;
    for (const QString& item : list.CheckedItems())
        columns << table + '.' + item;
    return columns.join(',');
}

// A sort order alone is worth keeping only when withOrder is set; otherwise a frame that merely
// sorts gives an empty string. Once something counts, the frame's full data is returned, not just
// the part that counted.
QString VatSourcePages::StateToSave(const TViewKisit& frame, bool withOrder)
{
    const ViewFilter& filter = frame.Filter();
    const bool chosen = !filter.SQLTxt().isEmpty() || (withOrder && !filter.OrderTxt().isEmpty());
    return chosen ? filter.FullData() : QString();
}

void VatSourcePages::Load(TViewKisit& frame, const VatSourceTable& source, const QString& state)
{
    // The frame is emptied and given the source's fields before the state is looked at. An empty
    // state therefore still leaves a usable frame without the former choices, and a stored state
    // finds the columns that it names.
    frame.DeActivate();
    frame.Activate(VatSourceFields(source, source.table));
    if (state.isEmpty())
        return;
    // Only EKovrelWarning is taken as a sign of an outdated state; any other exception leaves this
    // method, with the frame already activated.
    try {
        frame.SetFullData(state);
    } catch (const EKovrelWarning& error) {
        // What was kept names a column that is gone: the user defines the restriction anew.
        Warn(error.Message);
    }
}

} // namespace tavelmor
