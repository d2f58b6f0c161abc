// Program 12/224: the opening lines of the carried-forward VAT list, taken from the purchase invoices of a company of
// the suite, or typed freely. The navigator's buttons save, delete and clear the line on the screen; the grid lists
// the business unit's lines, and a double click brings one back to change it.

#include "core/db/sql.h"
#include "core/lib/conversions.h"
#include "core/lib/rights.h"
#include "core/lib/sql_text.h"
#include "core/session/modules.h"
#include "core/session/session.h"
#include "ledger/vatlists/carried_forward_openings.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/message_box.h"
#include "platform/table/table_view.h"
#include "ui/controls/controls.h"
#include "ui/controls/focus_on_page.h"
#include "ui/forms/kov_form.h"
#include "ui/forms/navigator.h"

namespace tavelmor {
namespace {

namespace msg {
constexpr Message Evet{858};
constexpr Message Hayir{859};
constexpr Message SilinsinMi{1398, kGeneralMessageModule};
constexpr Message EklemeHakkiYok{2895, 4};
constexpr Message DegistirmeHakkiYok{2896, 4};
constexpr Message SilmeHakkiYok{2897, 4};
} // namespace msg

constexpr int kProgram = 224;

class TYukKDVDevirForm : public TFormChild {
public:
    explicit TYukKDVDevirForm(const ProgramContext& context) : TFormChild(context)
    {
        SetCaption("Yüklenilen KDV Devir Girişi");
        Form{Row{Column{chkSerbest, Field{"Şirket İsmi", edtSirketIsmi}, Field{"Alış Fatura No", edtAlisFatNo},
                        Field{"Tarih", dtpTarih}, Row{Field{"Cari Kodu", edtCariKod}, edtCariIsim},
                        Field{"Resmi Belge No", edtResmiBelgeNo}, Field{"GGB No", edtGGbNo},
                        Field{"Kalem Sıra No", edtKalemSiraNo}, Row{Field{"Stok Kodu", edtStokKodu}, edtStokIsim}},
                 Column{Field{"Kalem Miktar", edtKalemMiktar}, Field{"KDV Oranı", edtKdvOran},
                        Field{"Kalan Miktar", edtKalanMik}, Field{"Kullanılan Miktar", edtKulMiktar},
                        Field{"Vud Fiyat", edtVudFiyat}, Field{"Vud Tutar", edtVudTutar}, chkFason,
                        Field{"Fason Ürün Kodu", edtFasonUrunKod}, Stretch{}}},
             Grow{cxgYukDevir}}
            .AttachTo(*this);
        SetDesignedSize(110, 36);
        cxgYukDevir.SetColumns({TableColumn("SERBEST", "Serbest Giriş"), TableColumn("SIRKET", "Şirket İsmi"),
                                TableColumn("FISNO", "Fatura No"), TableColumn("TARIH", "Tarih").As(CellType::Date),
                                TableColumn("CARI_KOD", "Cari Kodu"), TableColumn("CARI_ISIM", "Cari İsim"),
                                TableColumn("KALEM_SIRA_NO", "Kalem Sıra"), TableColumn("STOK_KODU", "Stok Kodu"),
                                TableColumn("STOK_ADI", "Stok İsim"),
                                TableColumn("FATURA_MIKTAR", "Kalem Miktar", ndstMiktar).Holding(Variant::Type::Decimal),
                                TableColumn("KDV_ORANI", "KDV Oranı", ndstOran).Holding(Variant::Type::Decimal),
                                TableColumn("KULLANILACAK_MIKTAR", "Kalan Miktar", ndstMiktar)
                                    .Holding(Variant::Type::Decimal),
                                TableColumn("KULLANILAN_MIKTAR", "Kullanılan Miktar", ndstMiktar)
                                    .Holding(Variant::Type::Decimal),
                                TableColumn("VUD_FIYAT", "Vud Fiyat", ndstFiyat).Holding(Variant::Type::Decimal),
                                TableColumn("VUD_TUTAR", "Vud Tutar", ndstTutar).Holding(Variant::Type::Decimal),
                                TableColumn("FASON_FATURA", "Fason Faturası"),
                                TableColumn("FASON_URUN_KODU", "Fason Ürün Kodu"),
                                TableColumn("FASONURUNISIM", "Fason Ürün İsim")});
        for (TKovEdit* computed : {&edtCariIsim, &edtStokIsim, &edtKulMiktar, &edtVudTutar})
            computed->SetEnabled(false);
        company_ = Session().GetSirket();
        fasonAllowed_ = SelectValue("SELECT FASON_UYGULAMASI FROM YKDV_PARAM WHERE SUBE_KODU = :sube",
                                    {{"sube", Session().GetSubeKodu()}})
                            .AsString() == "E";
        EkranTemizle();
        GridDoldur();

        chkSerbest.OnClick += [this] { EkranAyarla(); };
        chkFason.OnClick += [this] { edtFasonUrunKod.SetEnabled(chkFason.Checked()); };
        edtSirketIsmi.OnExit += [this] { RequireCompany(edtSirketIsmi.Text()); };
        edtAlisFatNo.OnExit += [this] { edtAlisFatNo.SetText(PaddedNumber(edtAlisFatNo.Text(), 15)); };
        edtResmiBelgeNo.OnExit += [this] { edtResmiBelgeNo.SetText(PaddedNumber(edtResmiBelgeNo.Text(), 16)); };
        edtCariKod.OnExit += [this] { CariIsimBul(); };
        edtStokKodu.OnExit += [this] { edtStokIsim.SetText(NameOf("STSABIT", "STOK_KODU", "STOK_ADI", edtStokKodu)); };
        edtKalemSiraNo.OnExit += [this] { KalemBilgileriDoldur(); };
        for (TKovEdit* number : {&edtKalemMiktar, &edtKalanMik, &edtVudFiyat})
            number->OnExit += [this] { Hesapla(); };
        cxgYukDevir.OnDblClick += [this] { SatirYukle(); };
        BindNavigator(ButtonPattern{0, 0, 0, 0, 1, 1, 1, 1});
    }

protected:
    bool HasFormNavigator() const override { return false; }

    void KovDSMes(TKovDS operation) override
    {
        switch (operation) {
        case TKovDS::Insert:
        case TKovDS::Cancel: EkranTemizle(); break;
        case TKovDS::Post: Kaydet(); break;
        case TKovDS::Delete: Sil(); break;
        default: break;
        }
    }

private:
    static Decimal Number(const TKovEdit& edit) { return SafeStrToFloat(edit.Text()); }
    static void Show(TKovEdit& edit, Decimal value) { edit.SetText(FloatToNumberStr(-1, true, value)); }

    static QString NameOf(const char* table, const char* key, const char* name, const TKovEdit& code)
    {
        if (code.Text().trimmed().isEmpty())
            return {};
        return SelectValue(QString("SELECT %1 FROM %2 WHERE %3 = :kod").arg(name, table, key),
                           {{"kod", code.Text().trimmed()}})
            .AsString();
    }

    void EkranAyarla()
    {
        const bool free = chkSerbest.Checked();
        edtSirketIsmi.SetEnabled(!free);
        for (TKovEdit* typed : {&edtResmiBelgeNo, &edtGGbNo, &edtStokKodu, &edtKalemMiktar, &edtKdvOran, &edtVudFiyat})
            typed->SetEnabled(free);
        if (free)
            edtSirketIsmi.SetText(company_);
    }

    void EkranTemizle()
    {
        isNew_ = true;
        chkSerbest.SetChecked(false);
        edtSirketIsmi.SetText(company_);
        for (TKovEdit* text : {&edtAlisFatNo, &edtCariKod, &edtCariIsim, &edtResmiBelgeNo, &edtGGbNo, &edtStokKodu,
                               &edtStokIsim, &edtFasonUrunKod})
            text->SetText({});
        dtpTarih.SetValue(Today());
        edtKalemSiraNo.SetText("0");
        for (TKovEdit* number : {&edtKalemMiktar, &edtKdvOran, &edtKalanMik, &edtKulMiktar, &edtVudFiyat, &edtVudTutar})
            number->SetText("0");
        chkFason.SetChecked(false);
        chkFason.SetEnabled(fasonAllowed_);
        edtFasonUrunKod.SetEnabled(false);
        stharInckeyNo_ = 0;
        EkranAyarla();
    }

    void Hesapla()
    {
        Show(edtKulMiktar, Number(edtKalemMiktar) - Number(edtKalanMik));
        Show(edtVudTutar, Number(edtKalemMiktar) * Number(edtVudFiyat));
    }

    void CariIsimBul()
    {
        if (edtCariKod.Text().trimmed().isEmpty())
            return;
        const QString company = chkSerbest.Checked() ? company_ : edtSirketIsmi.Text().trimmed().toUpper();
        if (!CompanyKnown(company)) {
            edtCariIsim.SetText({});
            return;
        }
        edtCariIsim.SetText(SelectValue("SELECT CARI_ISIM FROM " + GetDBTableName(company, "CASABIT") +
                                            " WHERE CARI_KOD = :kod",
                                        {{"kod", edtCariKod.Text().trimmed()}})
                                .AsString());
    }

    CarriedForwardOpening Line() const
    {
        return {.serbest = chkSerbest.Checked(),
                .sirket = chkSerbest.Checked() ? company_ : edtSirketIsmi.Text().trimmed(),
                .stharInckeyNo = stharInckeyNo_,
                .tarih = dtpTarih.AsDate(),
                .fisNo = PaddedNumber(edtAlisFatNo.Text(), 15),
                .cariKod = edtCariKod.Text().trimmed(),
                .stokKodu = edtStokKodu.Text().trimmed(),
                .kalemSiraNo = edtKalemSiraNo.Text().trimmed().toInt(),
                .faturaMiktar = Number(edtKalemMiktar),
                .kalanMiktar = Number(edtKalanMik),
                .kdvOrani = Number(edtKdvOran),
                .vudFiyat = Number(edtVudFiyat),
                .ggbNo = edtGGbNo.Text().trimmed(),
                .fason = chkFason.Checked(),
                .fasonUrunKodu = edtFasonUrunKod.Text().trimmed(),
                .resmiBelgeNo = PaddedNumber(edtResmiBelgeNo.Text(), 16)};
    }

    void EkranDoldur(const CarriedForwardOpening& line)
    {
        chkSerbest.SetChecked(line.serbest);
        EkranAyarla();
        edtSirketIsmi.SetText(line.sirket);
        edtAlisFatNo.SetText(line.fisNo);
        dtpTarih.SetValue(line.tarih);
        edtCariKod.SetText(line.cariKod);
        CariIsimBul();
        edtResmiBelgeNo.SetText(line.resmiBelgeNo);
        edtGGbNo.SetText(line.ggbNo);
        edtKalemSiraNo.SetText(QString::number(line.kalemSiraNo));
        edtStokKodu.SetText(line.stokKodu);
        edtStokIsim.SetText(NameOf("STSABIT", "STOK_KODU", "STOK_ADI", edtStokKodu));
        Show(edtKalemMiktar, line.faturaMiktar);
        Show(edtKdvOran, line.kdvOrani);
        Show(edtKalanMik, line.kalanMiktar);
        Show(edtVudFiyat, line.vudFiyat);
        chkFason.SetChecked(line.fason);
        edtFasonUrunKod.SetText(line.fasonUrunKodu);
        edtFasonUrunKod.SetEnabled(line.fason);
        stharInckeyNo_ = line.stharInckeyNo;
        Hesapla();
    }

    /// A stored line of the key on the screen is shown to be changed; else an invoice's line to be taken.
    void KalemBilgileriDoldur()
    {
        const CarriedForwardOpening typed = Line();
        if (typed.fisNo.isEmpty() || typed.cariKod.isEmpty())
            return;
        if (const auto stored = FindCarriedForwardOpening(typed.serbest, typed.fisNo, typed.cariKod,
                                                          typed.kalemSiraNo)) {
            EkranDoldur(*stored);
            isNew_ = false;
            return;
        }
        isNew_ = true;
        if (typed.serbest)
            return;
        EkranDoldur(RequireInvoiceLine(typed.sirket, typed.fisNo, typed.cariKod, typed.kalemSiraNo));
        isNew_ = true;
    }

    void SatirYukle()
    {
        const int record = cxgYukDevir.CurrentRow();
        if (record < 0 || record >= rows_.size())
            return;
        const DbRow& row = rows_[record];
        if (const auto stored = FindCarriedForwardOpening(row["SERBEST"].AsString() == "E", row["FISNO"].AsString(),
                                                          row["CARI_KOD"].AsString(),
                                                          row["KALEM_SIRA_NO"].AsInteger())) {
            EkranDoldur(*stored);
            isNew_ = false;
            edtKalanMik.SetFocus();
        }
    }

    void Kaydet()
    {
        const Access access = isNew_ ? Access::Add : Access::Change;
        if (!HakVeTarihKilidiKontrol(nmTavelmor, kProgram, access, {}, false))
            TellAndAbort(isNew_ ? msg::EklemeHakkiYok : msg::DegistirmeHakkiYok);
        Hesapla();
        SaveCarriedForwardOpening(Line(), isNew_);
        EkranTemizle();
        GridDoldur();
        chkSerbest.SetFocus();
    }

    void Sil()
    {
        if (isNew_ && cxgYukDevir.SelectedRecords().empty())
            return;
        if (!HakVeTarihKilidiKontrol(nmTavelmor, kProgram, Access::Delete, {}, false))
            TellAndAbort(msg::SilmeHakkiYok);
        if (!Ask(msg::SilinsinMi))
            return;
        if (isNew_)
            SatirYukle();
        DeleteCarriedForwardOpening(Line());
        EkranTemizle();
        GridDoldur();
    }

    void GridDoldur()
    {
        rows_.clear();
        for (const DbRow& row : Select("SELECT * FROM YKDV_FATURA_DEVIR ORDER BY TARIH, FISNO, KALEM_SIRA_NO"))
            rows_ << row;
        TableUpdate update(cxgYukDevir);
        cxgYukDevir.ClearRecords();
        for (int record = 0; record < rows_.size(); ++record) {
            const DbRow& row = rows_[record];
            cxgYukDevir.AppendRecord();
            const auto yesNo = [](const Variant& flag) {
                return (flag.AsString() == "E" ? msg::Evet : msg::Hayir).Text();
            };
            cxgYukDevir.SetValueAt(0, record, yesNo(row["SERBEST"]));
            int column = 1;
            for (const char* name : {"SIRKET", "FISNO", "TARIH", "CARI_KOD", "CARI_ISIM", "KALEM_SIRA_NO", "STOK_KODU",
                                     "STOK_ADI", "FATURA_MIKTAR", "KDV_ORANI", "KULLANILACAK_MIKTAR",
                                     "KULLANILAN_MIKTAR", "VUD_FIYAT"})
                cxgYukDevir.SetValueAt(column++, record, row[name]);
            // The amount is the quantity at the price, whatever was stored.
            cxgYukDevir.SetValueAt(column++, record,
                                   row["FATURA_MIKTAR"].AsDecimal() * row["VUD_FIYAT"].AsDecimal());
            cxgYukDevir.SetValueAt(column++, record, yesNo(row["FASON_FATURA"]));
            cxgYukDevir.SetValueAt(column++, record, row["FASON_URUN_KODU"]);
            cxgYukDevir.SetValueAt(column, record, row["FASONURUNISIM"]);
        }
    }

    QString company_;
    bool fasonAllowed_ = false;
    bool isNew_ = true;
    int stharInckeyNo_ = 0;
    QList<DbRow> rows_;

    TKovCheckBox& chkSerbest = Add<TKovCheckBox>("chkSerbest", "Serbest Giriş");
    TKovEdit& edtSirketIsmi = Add<TKovEdit>("edtSirketIsmi", {.MaxLength = 50, .Width = 16, .CharCase = ecUpperCase});
    TKovEdit& edtAlisFatNo = Add<TKovEdit>("edtAlisFatNo", {.MaxLength = 15, .Width = 16});
    TDateEdit& dtpTarih = Add<TDateEdit>("dtpTarih");
    TKovEdit& edtCariKod = Add<TKovEdit>("edtCariKod", {.MaxLength = 15, .Width = 16});
    TKovEdit& edtCariIsim = Add<TKovEdit>("edtCariIsim", {.Width = 30});
    TKovEdit& edtResmiBelgeNo = Add<TKovEdit>("edtResmiBelgeNo", {.MaxLength = 16, .Width = 17});
    TKovEdit& edtGGbNo = Add<TKovEdit>("edtGGbNo", {.MaxLength = 20, .Width = 17});
    TKovEdit& edtKalemSiraNo = Add<TKovEdit>("edtKalemSiraNo", {.TypeOfField = taInteger, .MaxLength = 7, .Width = 8});
    TKovEdit& edtStokKodu = Add<TKovEdit>("edtStokKodu", {.MaxLength = 35, .Width = 16});
    TKovEdit& edtStokIsim = Add<TKovEdit>("edtStokIsim", {.Width = 30});
    TKovEdit& edtKalemMiktar = Add<TKovEdit>("edtKalemMiktar", AmountEdit(ndstMiktar));
    TKovEdit& edtKdvOran = Add<TKovEdit>("edtKdvOran", AmountEdit(ndstOran));
    TKovEdit& edtKalanMik = Add<TKovEdit>("edtKalanMik", AmountEdit(ndstMiktar));
    TKovEdit& edtKulMiktar = Add<TKovEdit>("edtKulMiktar", AmountEdit(ndstMiktar));
    TKovEdit& edtVudFiyat = Add<TKovEdit>("edtVudFiyat", AmountEdit(ndstFiyat));
    TKovEdit& edtVudTutar = Add<TKovEdit>("edtVudTutar", AmountEdit(ndstTutar));
    TKovCheckBox& chkFason = Add<TKovCheckBox>("chkFason", "Fason Faturası");
    TKovEdit& edtFasonUrunKod = Add<TKovEdit>("edtFasonUrunKod", {.MaxLength = 35, .Width = 16});
    TableView& cxgYukDevir = Add<TableView>("cxgYukDevir");
};
REGISTER_FORM(TYukKDVDevirForm);

} // namespace
} // namespace tavelmor
