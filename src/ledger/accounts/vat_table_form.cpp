/*
 * Builds a voucher's VAT table in one pass: a heading, a row for each rate and a total band, then
 * the starting captions. The constructor fills the oran and tutar pointers before it calls Reset,
 * which dereferences them.
 */
#include "ledger/accounts/vat_table_form.h"

namespace tavelmor {

namespace {

namespace msg {
constexpr Message KdvOrani{642};
constexpr Message KdvTutar{643};
constexpr Message Toplam{644};
} // namespace msg

/// White letters on navy, across the room up to the amount.
void ShowAsBand(TLabel& label)
{
    QPalette band = label.palette();
    // A palette keeps its colours per state: set for one group alone, the band would change when
    // the window loses the focus.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        band.setColor(group, QPalette::Window, QColor(0, 0, 128));
        band.setColor(group, QPalette::WindowText, Qt::white);
    }
    label.setPalette(band);
    label.setAutoFillBackground(true);
    label.setIndent(4);
    label.setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

} // namespace

TTavKDVForm::TTavKDVForm(const ProgramContext& context) : TKovForm(context)
{
    SetCaption("KDV Oran Tablosu");
    LayoutItems rows;
    const auto addRow = [&](TLabel& rate, TLabel& amount, bool bold) {
        rate.SetBold(bold);
        amount.SetBold(bold);
        amount.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // A label that fills its background takes the free room itself, so its row gets no
        // Stretch.
        rows.push_back(rate.autoFillBackground() ? Row{rate, amount} : Row{rate, Stretch{}, amount});
    };
    addRow(Add<TLabel>("Panel1", msg::KdvOrani), Add<TLabel>("Panel2", msg::KdvTutar), true);
    for (int i = 0; i < kRateCount; ++i) {
        oran[i] = &Add<TLabel>(QString("oran%1").arg(i + 1));
        tutar[i] = &Add<TLabel>(QString("tutar%1").arg(i + 1));
        addRow(*oran[i], *tutar[i], false);
    }
    TLabel& total = Add<TLabel>("miktarbakiyel", msg::Toplam);
    // This comes before addRow, which tells the band by its filled background.
    ShowAsBand(total);
    addRow(total, toplamtutar, true);
    Form{Column(rows), Buttons{tamambtn}}.AttachTo(*this);
    SetDesignedSize(40, 0);
    tamambtn.OnClick += [this] { Close(ModalResult::Ok); };
    Reset();
}

void TTavKDVForm::Reset()
{
    for (int i = 0; i < kRateCount; ++i) {
        // Only %1 is replaced; the bare % stays, so i = 0 gives "1. %".
        oran[i]->SetCaption(QString("%1. %").arg(i + 1));
        tutar[i]->SetCaption("0");
    }
    toplamtutar.SetCaption("0");
}

} // namespace tavelmor
