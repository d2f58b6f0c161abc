#include "ledger/accounts/vat_table_form.h"

namespace tavelmor {

namespace {

namespace msg {
constexpr Message KdvOrani{642};
constexpr Message KdvTutar{643};
constexpr Message Toplam{644};
} // namespace msg

} // namespace

TTavKDVForm::TTavKDVForm(const ProgramContext& context) : TKovForm(context)
{
    SetCaption("KDV Oran Tablosu");
    LayoutItems rows;
    const auto addRow = [&](TLabel& rate, TLabel& amount, bool bold) {
        rate.SetBold(bold);
        amount.SetBold(bold);
        amount.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        rows.push_back(Row{rate, Stretch{}, amount});
    };
    addRow(Add<TLabel>("Panel1", msg::KdvOrani), Add<TLabel>("Panel2", msg::KdvTutar), true);
    for (int i = 0; i < kRateCount; ++i) {
        oran[i] = &Add<TLabel>(QString("oran%1").arg(i + 1));
        tutar[i] = &Add<TLabel>(QString("tutar%1").arg(i + 1));
        addRow(*oran[i], *tutar[i], false);
    }
    addRow(Add<TLabel>("miktarbakiyel", msg::Toplam), toplamtutar, true);
    Form{Column(rows), Buttons{tamambtn}}.AttachTo(*this);
    SetDesignedSize(40, 0);
    tamambtn.OnClick += [this] { Close(ModalResult::Ok); };
    Reset();
}

void TTavKDVForm::Reset()
{
    for (int i = 0; i < kRateCount; ++i) {
        oran[i]->SetCaption(QString("%1. %").arg(i + 1));
        tutar[i]->SetCaption("0");
    }
    toplamtutar.SetCaption("0");
}

} // namespace tavelmor
