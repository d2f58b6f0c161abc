/*
 * Shows the fields of a VAT document in a modal form and hands the result to the caller's store
 * function. A list pairs each text box with the field it edits, so filling the form and reading it
 * back are two loops over the same pairs. OK checks the period, stores, and then updates the
 * caller's record; any other way out leaves that record untouched.
 */
#include "ledger/posting/deductible_vat_dialog.h"

#include "platform/message_box.h"
#include "ui/controls/controls.h"
#include "ui/forms/kov_form.h"

namespace tavelmor {

namespace msg {
constexpr Message KdvDoneminiGirin{14733};
} // namespace msg

namespace {

class TIndKDVGirisForm : public TKovForm {
public:
    using Store = std::function<void(const TIndKDVRec&)>;

    TIndKDVGirisForm(TIndKDVRec& record, Store store) : TKovForm({}), record_(record), store_(std::move(store))
    {
        // The side changes only the wording: a purchase calls the other party the seller, a sale
        // the buyer, and both edit the same fields.
        const bool purchase = record.IndTip == itBorc;
        SetCaption(purchase ? "İndirilecek KDV Bilgileri" : "İndirimli Oranlı Satış Bilgileri");
        Form{
            Group{"Belge",
                  Row{Column{Field{"Fatura Tarihi", AlisTarihi}, Field{"Seri ve Sıra No", FtSeri, FtFisNo}},
                      Column{Field{"KDV Dönemi (YYYYAA)", KDVDonem}, Field{"Gümrük Beyanname No", GGBNo}}},
                  Field{"Mal veya Hizmetin Cinsi", MalCins}, Field{"Miktarı", MalMiktar},
                  Field{"İade İşlem Türü", IadeIslemTuru}},
            Group{purchase ? "Satıcı" : "Alıcı", Field{"Adı veya Unvanı", SaticiUnvan},
                  Field{"Vergi Dairesi", VergiDaire},
                  Row{Field{"Vergi / T.C. Kimlik No", SaticiVKNo}, Field{"Aracının Vergi No", AraciVKNo}}},
            Group{"Sektör ve Konut Teslimi",
                  Row{Column{Field{"Sektör No", SektorNum}, Field{"Zemin Sistem No", ZeminSistemNo}},
                      Column{Field{"Alt Sektör No", AltSektorNum}, Field{"Tapu Yevmiye No", TapuKayitYevNum}}},
                  Field{"Teslim Alan Kişi", KonutTeslimiYapilanKisi}},
            OkCancel{[this] { OkbtnClick(); }},
        }
            .AttachTo(*this);
        AlisTarihi.SetValue(record.AlisTarihi);
        for (const auto& [edit, field] : texts_)
            edit->SetText(record.*field);
    }

private:
    // A text box made here takes part in filling and reading back without further code; one added
    // directly, like the date, has to be handled in both places by hand.
    TKovEdit& Text(const QString& name, QString TIndKDVRec::*field, int length, int width = 0)
    {
        auto& edit = Add<TKovEdit>(name, {.MaxLength = length, .Width = width});
        texts_.emplace_back(&edit, field);
        return edit;
    }

    void OkbtnClick()
    {
        const QString period = KDVDonem.Text().trimmed();
        // An empty period is accepted. Otherwise it must read as a year and month: 202503 passes,
        // 202513 fails, as there is no month 13.
        if (!period.isEmpty() && !QDate::fromString(period, "yyyyMM").isValid()) {
            KDVDonem.SetFocus();
            TellAndAbort(msg::KdvDoneminiGirin);
        }
        // Starts from a copy so that what the form does not show, such as the side and the rate,
        // reaches the store unchanged.
        TIndKDVRec entered = record_;
        entered.AlisTarihi = AlisTarihi.AsDate();
        for (const auto& [edit, field] : texts_)
            entered.*field = edit->Text().trimmed();
        // Has to come before the two steps below: when it throws, the caller's record keeps its
        // old values and the form is not closed.
        store_(entered);
        record_ = entered;
        Close(ModalResult::Ok);
    }

    using R = TIndKDVRec;
    R& record_;
    Store store_;
    // Must stay declared above the edits, whose initialisers append to it through Text: members
    // are initialised in the order of their declaration.
    std::vector<std::pair<TKovEdit*, QString R::*>> texts_;

    TDateEdit& AlisTarihi = Add<TDateEdit>("AlisTarihi");
    TKovEdit& FtSeri = Text("FtSeri", &R::FtSeri, 3);
    TKovEdit& FtFisNo = Text("FtFisNo", &R::FtFisNo, 20, 17);
    TKovEdit& KDVDonem = Text("KDVDonem", &R::KDVDonem, 6);
    TKovEdit& GGBNo = Text("GGBNo", &R::GGBNo, 18);
    TKovEdit& MalCins = Text("MalCins", &R::MalCins, 255);
    TKovEdit& MalMiktar = Text("MalMiktar", &R::MalMiktar, 255);
    TKovEdit& IadeIslemTuru = Text("IadeIslemTuru", &R::IadeIslemTuru, 50);
    TKovEdit& SaticiUnvan = Text("SaticiUnvan", &R::SaticiUnvan, 100);
    TKovEdit& VergiDaire = Text("VergiDaire", &R::VergiDaire, 50);
    TKovEdit& SaticiVKNo = Text("SaticiVKNo", &R::SaticiVKNo, 15);
    TKovEdit& AraciVKNo = Text("AraciVKNo", &R::AraciVKNo, 15);
    TKovEdit& SektorNum = Text("SektorNum", &R::SektorNum, 50, 18);
    TKovEdit& AltSektorNum = Text("AltSektorNum", &R::AltSektorNum, 50, 18);
    TKovEdit& ZeminSistemNo = Text("ZeminSistemNo", &R::ZeminSistemNo, 50, 18);
    TKovEdit& TapuKayitYevNum = Text("TapuKayitYevNum", &R::TapuKayitYevNum, 50, 18);
    TKovEdit& KonutTeslimiYapilanKisi = Text("KonutTeslimiYapilanKisi", &R::KonutTeslimiYapilanKisi, 50);
};

} // namespace

bool EditVatDocument(TIndKDVRec& record, const std::function<void(const TIndKDVRec&)>& store)
{
    return TIndKDVGirisForm(record, store).ShowModal() == ModalResult::Ok;
}

} // namespace tavelmor
