// Program 12/223: the parameters of the carried-forward VAT list, kept for the session's branch: from which day
// purchases are read, subcontracting, the goods-name column, and the restrictions of the purchase invoices, the sales
// invoices and the receipts that the list reads.

#include "core/db/sql.h"
#include "core/lib/rights.h"
#include "core/session/session.h"
#include "ledger/vat/vat_source_pages.h"
#include "ledger/vat/vat_summary_parameters.h"
#include "ledger/vatlists/carried_forward_vat.h"
#include "ledger/vatlists/stock_card_columns.h"
#include "ledger/vatlists/vat_list.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/widgets/pages.h"
#include "reporting/parameters/view_filter_frame.h"
#include "ui/controls/combo_box.h"
#include "ui/controls/controls.h"
#include "ui/forms/kov_form.h"

namespace tavelmor {
namespace {

namespace msg {
constexpr Message StokKarti{1394, 4};
constexpr Message AlisFaturasi{1747, 1};
constexpr Message EkAlan{1619, 1};
constexpr Message EkAlan1{1368, 1};
constexpr Message MuhasebeKodu{5478, 1};
} // namespace msg

const QString kAlisTablo = "FATUIRS";

// The constructor reads the branch's row of YKDV_PARAM and fills the controls from it, and
// connects the handlers last. Nothing is written until btnKaydetClick stores all the controls in
// one statement. The values written here are read back by ReadCarriedForwardParameters, so a code
// or column name changed on one side must be changed on the other.
class TYukKDVPrmForm : public TFormChild {
public:
    explicit TYukKDVPrmForm(const ProgramContext& context) : TFormChild(context)
    {
        SetCaption("Yüklenilen KDV Parametreleri");
        Form{Grow{Tabs{
                 pcAna,
                 Page{tsGenel, Field{"Alış Faturaları için Devir Baz Tarihi", dtpDevBazTar}, chkAlisFat, chkFason,
                      Group{grpFason, Field{"Fason Bilgisinin Tutulacağı Yer", cmbFasonYer},
                            Field{"Fason Bilgisinin Tutulacağı Saha", cmbFasonSaha}},
                      Field{"Mal ve Hizmet Adının Getirileceği Saha", cmbMalHizmet},
                      Field{"Malın cinsi sahası karakter sınırını aştığında kulllanılacak değer", edtMalCinsiUyari},
                      dbchkTicariMal, Stretch{}},
                 Page{tsBelgeKisit, Grow{Tabs{pcBelge, Page{tsAlisFat, Grow{vkAlisFat}},
                                              Page{tsSatisFat, Grow{vkSatisFat}}, Page{tsDekont, Grow{vkDekont}}}}}}},
             Row{Stretch{}, btnKaydet, btnIptal}}
            .AttachTo(*this);
        SetDesignedSize(90, 30);

        const DbRow row =
            SelectRow("SELECT * FROM YKDV_PARAM WHERE SUBE_KODU = :sube", {{"sube", Session().GetSubeKodu()}});
        // A branch without a row starts from today. The day matters beyond this form: BuildSources
        // reads purchase lines dated from it on, and CheckCarriedForwardRun answers
        // BaseDateMissing for a stored row whose date is invalid or 1 January 1900.
        dtpDevBazTar.SetValue(row ? row["DEVIR_BAZ_TARIHI"].AsDate() : Today());
        edtMalCinsiUyari.SetText(row["MALCINSIUYARI"].AsString());
        // Just the letter "E" ticks a box; "H", an empty value or anything else leaves it clear.
        // YesNo() writes the same two letters.
        chkAlisFat.SetChecked(row["ALIS_FAT_DEGISTIRME"].AsString() == "E");
        chkFason.SetChecked(row["FASON_UYGULAMASI"].AsString() == "E");
        dbchkTicariMal.SetChecked(row["TICARI_MAL"].AsString() == "E");
        cmbFasonYer.AddItem(msg::StokKarti, "0");
        cmbFasonYer.AddItem(msg::AlisFaturasi, "1");
        // The position in the list is also the number stored, 0 for the stock card and 1 for the
        // invoice, so the order of the two AddItem calls must stay. A stored number other than 1
        // falls back to the stock card. The place has to be chosen before the next line, which
        // fills the columns according to it.
        cmbFasonYer.SetItemIndex(row["FASON_BILGI_YERI"].AsInteger() == 1 ? 1 : 0);
        FasonSahaListesiDoldur(row["FASON_BILGI_SAHASI"].AsString());
        // The invoice's own goods name stands second, after the card's.
        QList<StockCardColumn> goodsNames = GoodsNameColumns();
        // Position 1 would lie past the end of an empty list, so the entry then goes to 0. With
        // card columns A and B the order becomes A, FATURA_STOK_ADI, B.
        goodsNames.insert(goodsNames.isEmpty() ? 0 : 1, {"FATURA_STOK_ADI", GoodsNameCaption("FATURA_STOK_ADI")});
        for (const StockCardColumn& column : goodsNames)
            cmbMalHizmet.AddItem(column.caption, column.column);
        // The stored name is trimmed and put in capitals to match the values of the list. A name
        // that is no longer offered gives -1 and the first entry is shown instead, which the next
        // save then stores.
        const int goods = cmbMalHizmet.Values().indexOf(row["STOK_ADI_SAHASI"].AsString().trimmed().toUpper());
        cmbMalHizmet.SetItemIndex(goods < 0 ? 0 : goods);
        // Both kinds of invoice use the same source, so the column alone keeps their restrictions
        // apart. The three pairs of frame and column must agree with those that btnKaydetClick
        // saves.
        for (auto [frame, source, column] : {std::tuple{&vkAlisFat, kFaturaKaynagi, "ALIS_FATURA_KISIT"},
                                             std::tuple{&vkSatisFat, kFaturaKaynagi, "SATIS_FATURA_KISIT"},
                                             std::tuple{&vkDekont, kDekontKaynagi, "DEKONT_KISIT"}}) {
            frame->SetShowOrderTab(false);
            VatSourcePages::Load(*frame, source, row[column].AsString());
            VatSourcePages::OfferValues(*frame);
        }
        // The click handler runs on a click, so the state just loaded has to be applied once here.
        FasonKontrolleriAyarla();

        chkFason.OnClick += [this] { FasonKontrolleriAyarla(); };
        // Another place has other columns, so no stored name is passed and the first column of the
        // new list is chosen. Switching back does not bring the stored column back either.
        cmbFasonYer.OnChange += [this] { FasonSahaListesiDoldur({}); };
        // Opening the restrictions page returns its inner tabs to the purchase invoices, whichever
        // was shown before.
        pcAna.OnChange += [this] {
            if (pcAna.ActivePage() == &tsBelgeKisit)
                pcBelge.SetActivePage(tsAlisFat);
        };
        btnKaydet.OnClick += [this] { btnKaydetClick(); };
        btnIptal.OnClick += [this] { Close(); };
    }

protected:
    bool HasFormNavigator() const override { return false; }

private:
    /// The columns that may hold the product a subcontractor worked: on the stock card, or on the invoice's line.
    void FasonSahaListesiDoldur(const QString& stored)
    {
        // The list is emptied first, or the columns of the place chosen before would stay among
        // the new ones.
        cmbFasonSaha.SetItems({});
        if (cmbFasonYer.ItemIndex() == 1) {
            // The values offered for the invoice are the names that SubcontractColumn accepts:
            // EKALAN, EKALAN1, TAV_KODU and ACIKLAMA1 to ACIKLAMA10. It gives an empty column for
            // any other name, and no subcontracted product is then read.
            cmbFasonSaha.AddItem(msg::EkAlan, "EKALAN");
            cmbFasonSaha.AddItem(msg::EkAlan1, "EKALAN1");
            // The line descriptions, where the purchase invoices' record of their titles exists.
            const QStringList titles = LineDescriptionColumns();
            const DbRow titled = SelectRow("SELECT " + titles.join(", ") + R"( FROM SSATIRAC
                                               WHERE BGTIP = '2' AND FATNO = 'BASLIK' AND CKOD = 'BASLIK'
                                                 AND SIRANO = 0)");
            // Without the title record no line description is offered. A stored ACIKLAMA3 is then
            // not found below, and the choice falls to EKALAN.
            if (titled) {
                for (int n = 1; n <= titles.size(); ++n) {
                    const QString title = titled[titles[n - 1]].AsString().trimmed();
                    // The title record holds the title of a column in that same column. If
                    // ACIKLAMA3 is blank there, the entry reads "Açıklama-3"; its value is
                    // ACIKLAMA3 in either case.
                    cmbFasonSaha.AddItem(title.isEmpty() ? Caption("Açıklama-" + QString::number(n)) : Caption(title),
                                         titles[n - 1]);
                }
            }
            cmbFasonSaha.AddItem(msg::MuhasebeKodu, "TAV_KODU");
        } else {
            for (const StockCardColumn& column : StockCardUserFields())
                cmbFasonSaha.AddItem(column.caption, column.column);
        }
        const int index = cmbFasonSaha.Values().indexOf(stored.trimmed().toUpper());
        cmbFasonSaha.SetItemIndex(index < 0 ? 0 : index);
    }

    // Disabling leaves the chosen place and column as they are, so ticking the box again shows the
    // same choice.
    void FasonKontrolleriAyarla()
    {
        for (QWidget* control : std::initializer_list<QWidget*>{&grpFason, &cmbFasonYer, &cmbFasonSaha})
            control->setEnabled(chkFason.Checked());
    }

    static QString YesNo(const TKovCheckBox& box) { return box.Checked() ? "E" : "H"; }

    // The single INSERT with ON CONFLICT serves both a first and a later save. With subcontracting
    // unticked, a new row gets place 0 and no column, while a row holding 1 and EKALAN keeps both.
    // An unselected goods name leaves the stored one, but an emptied warning text clears it. The
    // user and time go to the KAYIT columns of a new row and to the DUZELTME columns of an
    // existing one.
    void btnKaydetClick()
    {
        // The parameters bind every user's list of the branch: a first save adds them, a later one changes them.
        const bool stored =
            Exists("SELECT 1 FROM YKDV_PARAM WHERE SUBE_KODU = :sube", {{"sube", Session().GetSubeKodu()}});
        // Whether a row exists decides just the right that is asked for. If another user adds the
        // row after the check, the statement below still changes it instead of failing. A refusal
        // leaves the form open with its entries.
        if (!HakVeTarihKilidiKontrol(-1, -1, stored ? Access::Change : Access::Add))
            return;
        // A frame without a restriction is stored as NULL, not as empty text. Restriction() makes
        // no condition from a state that lacks "<?xml", so the list then reads that source
        // unrestricted.
        const auto state = [](const TViewKisit& frame) {
            const QString state = VatSourcePages::StateToSave(frame, false);
            return state.isEmpty() ? Variant() : Variant(state);
        };
        // The place and column of subcontracting are kept as they are while it is not applied.
        Execute(R"(INSERT INTO TBLYKDV_PARAM (SUBE_KODU, DEVIR_BAZ_TARIHI, ALIS_FAT_DEGISTIRME, FASON_UYGULAMASI,
                       FASON_BILGI_YERI, FASON_BILGI_SAHASI, STOK_ADI_SAHASI, MALCINSIUYARI, TICARI_MAL,
                       ALIS_FATURA_KISIT, SATIS_FATURA_KISIT, DEKONT_KISIT, KAYITYAPANKUL, KAYITTARIHI)
                   VALUES (:sube, :baz, :alis, :fason, CASE WHEN :fason = 'E' THEN :yer ELSE 0 END,
                           CASE WHEN :fason = 'E' THEN CAST(:saha AS varchar) END, CAST(:stokadi AS varchar),
                           CAST(:uyari AS varchar), :ticari, CAST(:aliskisit AS text), CAST(:satiskisit AS text),
                           CAST(:dekontkisit AS text), :kullanici, :an)
                   ON CONFLICT (SUBE_KODU) DO UPDATE SET
                       DEVIR_BAZ_TARIHI = EXCLUDED.DEVIR_BAZ_TARIHI, ALIS_FAT_DEGISTIRME = EXCLUDED.ALIS_FAT_DEGISTIRME,
                       FASON_UYGULAMASI = EXCLUDED.FASON_UYGULAMASI,
                       FASON_BILGI_YERI = CASE WHEN :fason = 'E' THEN EXCLUDED.FASON_BILGI_YERI
                                               ELSE TBLYKDV_PARAM.FASON_BILGI_YERI END,
                       FASON_BILGI_SAHASI = CASE WHEN :fason = 'E' THEN EXCLUDED.FASON_BILGI_SAHASI
                                                 ELSE TBLYKDV_PARAM.FASON_BILGI_SAHASI END,
                       STOK_ADI_SAHASI = COALESCE(EXCLUDED.STOK_ADI_SAHASI, TBLYKDV_PARAM.STOK_ADI_SAHASI),
                       MALCINSIUYARI = EXCLUDED.MALCINSIUYARI, TICARI_MAL = EXCLUDED.TICARI_MAL,
                       ALIS_FATURA_KISIT = EXCLUDED.ALIS_FATURA_KISIT, SATIS_FATURA_KISIT = EXCLUDED.SATIS_FATURA_KISIT,
                       DEKONT_KISIT = EXCLUDED.DEKONT_KISIT, DUZELTMEYAPANKUL = EXCLUDED.KAYITYAPANKUL,
                       DUZELTMETARIHI = EXCLUDED.KAYITTARIHI)",
                {{"sube", Session().GetSubeKodu()},
                 {"baz", dtpDevBazTar.AsDate()},
                 {"alis", YesNo(chkAlisFat)},
                 {"fason", YesNo(chkFason)},
                 {"yer", cmbFasonYer.ItemIndex() == 1 ? 1 : 0},
                 {"saha", cmbFasonSaha.ItemIndex() < 0 ? Variant() : Variant(cmbFasonSaha.Value())},
                 {"stokadi", cmbMalHizmet.ItemIndex() < 0 ? Variant() : Variant(cmbMalHizmet.Value())},
                 {"uyari", edtMalCinsiUyari.Text().trimmed().isEmpty() ? Variant() : Variant(edtMalCinsiUyari.Text())},
                 {"ticari", YesNo(dbchkTicariMal)},
                 {"aliskisit", state(vkAlisFat)},
                 {"satiskisit", state(vkSatisFat)},
                 {"dekontkisit", state(vkDekont)},
                 {"kullanici", Session().GetKullaniciAdi()},
                 {"an", Now()}});
        Close();
    }

    // The controls are references set in the order of these declarations, before the constructor's
    // body runs, which is why the layout there can already use them.
    TPageControl& pcAna = Add<TPageControl>("pcAna");
    TTabSheet& tsGenel = Add<TTabSheet>("tsGenel", "Genel");
    TTabSheet& tsBelgeKisit = Add<TTabSheet>("tsBelgeKisit", "Belge Kısıtları");
    TDateEdit& dtpDevBazTar = Add<TDateEdit>("dtpDevBazTar");
    TKovCheckBox& chkAlisFat =
        Add<TKovCheckBox>("chkAlisFat", "Yüklenilen KDV Listesinde Kullanılan Alış Faturaları Değiştirilemesin");
    // While this is unticked, SubcontractedProduct yields NULL for the purchase lines and the
    // place and column are not consulted.
    TKovCheckBox& chkFason = Add<TKovCheckBox>("chkFason", "Fason Uygulaması Dikkate Alınsın");
    TGroupBox& grpFason = Add<TGroupBox>("grpFason", "Fason");
    TKovComboBox& cmbFasonYer = Add<TKovComboBox>("cmbFasonYer", {.ItemIndex = -1, .Width = 20});
    TKovComboBox& cmbFasonSaha = Add<TKovComboBox>("cmbFasonSaha", {.ItemIndex = -1, .Width = 20});
    TKovComboBox& cmbMalHizmet = Add<TKovComboBox>("cmbMalHizmet", {.ItemIndex = -1, .Width = 30});
    TKovEdit& edtMalCinsiUyari = Add<TKovEdit>("edtMalCinsiUyari", {.MaxLength = 100, .Width = 40});
    // When ticked, ComputeMonth also takes sold goods that are neither a product nor a component;
    // otherwise it takes products alone.
    TKovCheckBox& dbchkTicariMal = Add<TKovCheckBox>("dbchkTicariMal", "Ticari Mal Satışları Rapora Dahil Edilsin");
    TPageControl& pcBelge = Add<TPageControl>("pcBelge");
    TTabSheet& tsAlisFat = Add<TTabSheet>("tsAlisFat", "Alış Faturaları");
    TTabSheet& tsSatisFat = Add<TTabSheet>("tsSatisFat", "Satış Faturaları");
    TTabSheet& tsDekont = Add<TTabSheet>("tsDekont", "Dekont");
    TViewKisit& vkAlisFat = Add<TViewKisit>("vkAlisFat");
    TViewKisit& vkSatisFat = Add<TViewKisit>("vkSatisFat");
    TViewKisit& vkDekont = Add<TViewKisit>("vkDekont");
    TKovBitButton& btnKaydet = Add<TKovBitButton>("btnKaydet", "&Kaydet", nbtnOk);
    TKovBitButton& btnIptal = Add<TKovBitButton>("btnIptal", "İ&ptal", nbtnCancel);
};
REGISTER_FORM(TYukKDVPrmForm);

} // namespace
} // namespace tavelmor
