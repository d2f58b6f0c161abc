// What the deductible VAT list (12/268) and the reduced-rate sales list (12/316) read of each source, kept for the
// business unit, and the options that hold for all units.

#include "core/db/sql.h"
#include "core/lib/rights.h"
#include "core/lib/version.h"
#include "ledger/vat/vat_source_pages.h"
#include "ledger/vatlists/stock_card_columns.h"
#include "ledger/vatlists/vat_list.h"
#include "platform/message_box.h"
#include "platform/turkish_text.h"
#include "reporting/parameters/report_fields.h"
#include "reporting/parameters/view_filter_frame.h"
#include "ui/controls/combo_box.h"
#include "ui/controls/controls.h"
#include "ui/controls/list_box.h"
#include "ui/forms/kov_form.h"

namespace tavelmor {
namespace {

namespace msg {
constexpr Message BilgilerKaydedildi{2109};
constexpr Message IndirimliParametreleri{3086};
constexpr Message SatisBilgiAl{3087};
constexpr Message SatisMiktarSiniri{3088};
} // namespace msg

/// The captions of the goods-name columns that every card has.
VatSource SourceOf(const VatSourceTable& pageSource)
{
    // The cast rests on the values of VatSource being the letters of the page sources. A letter
    // without an enumerator would pass here unnoticed, and BilgiAlOf would then answer with the
    // receipts' box.
    return VatSource(pageSource.letter.toLatin1());
}

// One form serves both lists: program 268 edits the deductible list's parameters, any other
// program number those of the reduced-rate list. The constructor fills the controls from what is
// stored, and Kaydet writes the whole form back at once; nothing is stored in between.
class TIndKDVPrmForm : public TFormChild {
public:
    explicit TIndKDVPrmForm(const ProgramContext& context)
        : TFormChild(context), fIndTip(context.program == 268 ? itBorc : itAlacak), pages(*this)
    {
        SetDesignedSize(100, 34);
        Form{pages.Layout({.fatura = Column{chbFtBilgiAl, chbIhrKayitliGetir},
                           .kasa = chbKsBilgiAl,
                           .tavelmor = chbTavBilgiAl,
                           .dekont = chbDekBilgiAl,
                           .genel = Column{Field{"Mal ve Hizmet Adının Getirileceği Saha", cmbMalHizmet},
                                           Field{"Malın cinsi sahası karakter sınırını aştığında kulllanılacak değer",
                                                 malCinsStr},
                                           chbKdvliMatrah, ChbMalinCinsi, ChbMalHizmet, chbTevTutGetir}})}
            .AttachTo(*this);
        pages.tsTavMatrah.SetVisible(false);
        pages.tsDekMatrah.SetVisible(false);
        IndTipEkranAyarla();
        for (const VatSourcePages::Restriction& restriction : pages.Restrictions())
            KisitYukle(restriction);
        // Export-registered sales are asked for with the sales invoices' entries, also before anything is kept: a
        // box ticked alone would be kept, and then shown off and cleared by the next save.
        chbFtBilgiAlClick();
        // The column names given here are ticked only while the list has no kept row for the
        // source. The cash lines start with no grouping column at all.
        GrupYukle(pages.clsbTavGrup, kTavfisKaynagi, {"ACIKLAMA", "FISNO"});
        GrupYukle(pages.clsbDekGrup, kDekontKaynagi, {"SERI_NO", "DEKONT_NO", "FISNO"});
        GrupYukle(pages.clsbKasaGrup, kKasaKaynagi, {});
        // The goods-name columns must be in the box before GenelPrmYukle runs, since it finds the
        // kept column by its place among them.
        MalHizmetListesiDoldur();
        GenelPrmYukle();
        // Below version 9.0.38 the two limit options are hidden, yet they are loaded and saved
        // with the rest, so a save hands back the values that were kept.
        const bool limits = IsVersionAtLeast(9, 0, 38);
        ChbMalinCinsi.setVisible(limits);
        ChbMalHizmet.setVisible(limits);

        // The five buttons do the same: Kaydet stores the choices of all the pages, not just of
        // the page whose button was pressed.
        for (TKovBitButton* save :
             {&pages.btnKaydetFat, &pages.btnKaydetKasa, &pages.btnKaydetTav, &pages.btnKaydetDek, &pages.BitBtn1})
            save->OnClick += [this] { Kaydet(); };
        pages.btnDekHicbiri.OnClick += [this] { pages.clsbDekGrup.CheckAll(false); };
        // The handlers are attached after the form is filled, so the loading steps set the
        // dependent controls themselves: chbFtBilgiAlClick is called directly above, and
        // GenelPrmYukle enables or disables malCinsStr on its own.
        chbFtBilgiAl.OnClick += [this] { chbFtBilgiAlClick(); };
        ChbMalinCinsi.OnClick += [this] { malCinsStr.setEnabled(!ChbMalinCinsi.Checked()); };
    }

protected:
    bool HasFormNavigator() const override { return false; }

private:
    using Kind = VatSourcePages::Kind;

    // The controls are created with the deductible list's wording, so that list returns early and
    // only the reduced-rate list changes captions. The withholding option is hidden there, and
    // GenelPrmYukle does not load it for that list either.
    void IndTipEkranAyarla()
    {
        chbIhrKayitliGetir.setVisible(fIndTip == itAlacak);
        if (fIndTip == itBorc)
            return;
        SetCaption(msg::IndirimliParametreleri);
        chbFtBilgiAl.setText(msg::SatisBilgiAl.Text());
        ChbMalHizmet.setText(msg::SatisMiktarSiniri.Text());
        chbTevTutGetir.setVisible(false);
    }

    // Receipts leave the switch and share the last return, which also gives the function a result
    // for a value outside the enumeration.
    TKovCheckBox& BilgiAlOf(VatSource source)
    {
        switch (source) {
        case VatSource::Invoice: return chbFtBilgiAl;
        case VatSource::Cash: return chbKsBilgiAl;
        case VatSource::Voucher: return chbTavBilgiAl;
        case VatSource::Receipt: break;
        }
        return chbDekBilgiAl;
    }

    // Runs once per restriction frame, so a source with several frames has its row read again for
    // each of them. The row's check boxes are set along with the general frame only, which keeps
    // them from being set once more for the VAT and base frames.
    void KisitYukle(const VatSourcePages::Restriction& restriction)
    {
        const VatSource source = SourceOf(restriction.source);
        const std::optional<VatListSourceParameters> row = ReadVatListSourceParameters(source, fIndTip);
        QString state;
        if (row) {
            state = restriction.kind == Kind::Tutar    ? row->tutar
                    : restriction.kind == Kind::Matrah ? row->matrah
                                                       : row->genel;
            if (restriction.kind == Kind::Genel) {
                BilgiAlOf(source).SetChecked(row->bilgiAl);
                if (source == VatSource::Invoice && fIndTip == itAlacak) {
                    // The export option counts only together with the invoices' own option: a row
                    // that holds it while the invoices are off is shown with the box cleared and
                    // disabled, the same state that chbFtBilgiAlClick keeps up afterwards.
                    chbIhrKayitliGetir.SetChecked(row->bilgiAl && row->exportRegistered);
                    chbIhrKayitliGetir.setEnabled(row->bilgiAl);
                }
            }
        }
        // The frame is loaded even when no row is kept; it then starts from an empty state.
        VatSourcePages::Load(*restriction.frame, restriction.source, state);
    }

    // Offers the source's columns and ticks the grouping. The kept grouping is one text of
    // table-qualified column names parted by commas, the form in which Kaydet gets it from
    // VatSourcePages::Grouping with the same table name.
    void GrupYukle(TCheckListBox& list, const VatSourceTable& source, const QStringList& defaults)
    {
        list.Clear();
        // The names are put in upper case because the comparisons below are case-sensitive and the
        // defaults are written in capitals.
        for (const ReportField& column : VatSourceFields(source, {}))
            list.AddItem(AsciiUpper(column.column));
        const std::optional<VatListSourceParameters> row = ReadVatListSourceParameters(SourceOf(source), fIndTip);
        const QStringList chosen = row ? row->grup.split(',', Qt::SkipEmptyParts) : QStringList();
        for (int item = 0; item < list.Count(); ++item) {
            const QString column = list.Item(item);
            // A kept row decides alone, even with an empty grouping: it ticks nothing, and the
            // defaults do not come back. Without a row, the journal's list starts with ACIKLAMA
            // and FISNO ticked.
            list.SetChecked(item, row ? chosen.contains(source.table + '.' + column) : defaults.contains(column));
        }
    }

    // Each item shows the caption and carries the column name as its value; the value is what is
    // saved and later looked up.
    void MalHizmetListesiDoldur()
    {
        cmbMalHizmet.SetItems({});
        for (const StockCardColumn& column : GoodsNameColumns())
            cmbMalHizmet.AddItem(column.caption, column.column);
    }

    void GenelPrmYukle()
    {
        // The options hold for every unit: one that has saved no parameters yet shows, and keeps, the company's.
        const std::optional<VatListGeneralChoices> general = ReadVatListGeneralChoices(fIndTip);
        if (!general) {
            // Without parameters the list takes only lines with VAT: the option shows so, and a first save keeps it.
            chbKdvliMatrah.SetChecked(VatListOptions{}.sadeceKdvliMatrah);
            return;
        }
        const VatListOptions& options = general->options;
        malCinsStr.SetText(options.malCinsiStr);
        chbKdvliMatrah.SetChecked(options.sadeceKdvliMatrah);
        ChbMalinCinsi.SetChecked(options.malCinsiSinir);
        ChbMalHizmet.SetChecked(options.malHizmetSinir);
        // The replacement text is for names over the limit, so it can be typed only while the
        // option that holds names within the limit is off. The click handler in the constructor
        // keeps the same rule.
        malCinsStr.setEnabled(!options.malCinsiSinir);
        // A kept column that is not among the offered ones gives -1 and falls back to the first
        // item, which the next save then stores in its place.
        const int stored = cmbMalHizmet.Values().indexOf(general->stokAdiSahasi.toUpper());
        cmbMalHizmet.SetItemIndex(stored < 0 ? 0 : stored);
        if (fIndTip == itBorc)
            chbTevTutGetir.SetChecked(options.tevkifatTutarGetir);
    }

    // Clearing the invoices' box also clears the export box, so a disabled box never stays ticked
    // and gets saved. Ticking it again only enables the export box; the earlier tick does not
    // return.
    void chbFtBilgiAlClick()
    {
        if (fIndTip != itAlacak)
            return;
        chbIhrKayitliGetir.setEnabled(chbFtBilgiAl.Checked());
        if (!chbFtBilgiAl.Checked())
            chbIhrKayitliGetir.SetChecked(false);
    }

    // Gathers one source's choices from its controls. Invoices and cash have no VAT or base
    // restriction, so their callers pass null and those texts are saved empty. The order of the
    // lines comes from the general filter.
    VatListSourceChoices Choices(VatSource source, TViewKisit& general, TViewKisit* ofVat, TViewKisit* ofBase,
                                 const QString& grouping)
    {
        return {.genel = VatSourcePages::StateToSave(general, true),
                .tutar = ofVat ? VatSourcePages::StateToSave(*ofVat, false) : QString(),
                .matrah = ofBase ? VatSourcePages::StateToSave(*ofBase, false) : QString(),
                .sira = general.Filter().OrderTxt(),
                .grup = grouping,
                .bilgiAl = BilgiAlOf(source).Checked(),
                .exportRegistered = source == VatSource::Invoice && chbIhrKayitliGetir.Checked()};
    }

    void Kaydet()
    {
        // The parameters bind every user's list of the unit: a first save adds them, a later one changes them.
        const bool stored = Exists("SELECT 1 FROM INDKDVPRM WHERE INDTIP = :tip", {{"tip", QString(QChar(fIndTip))}});
        // Without the right, or under a date lock, the method returns before anything is written
        // and the form stays open with the user's entries.
        if (!HakVeTarihKilidiKontrol(-1, -1, stored ? Access::Change : Access::Add))
            return;
        VatListGeneralChoices general{.options = {.sadeceKdvliMatrah = chbKdvliMatrah.Checked(),
                                                  .malCinsiSinir = ChbMalinCinsi.Checked(),
                                                  .malHizmetSinir = ChbMalHizmet.Checked(),
                                                  .malCinsiStr = malCinsStr.Text(),
                                                  .tevkifatTutarGetir = chbTevTutGetir.Checked()},
                                      .stokAdiSahasi = cmbMalHizmet.Value()};
        // With no item chosen the column is saved as an empty text, whatever the box would give as
        // its value.
        if (cmbMalHizmet.ItemIndex() < 0)
            general.stokAdiSahasi.clear();
        // The four sources and the general options go in one call, so a save from one page also
        // stores unsaved changes on the others.
        SaveVatListParameters(
            fIndTip,
            {{VatSource::Invoice, Choices(VatSource::Invoice, pages.vkFatGenel, nullptr, nullptr, {})},
             {VatSource::Cash, Choices(VatSource::Cash, pages.vkKasaGenel, nullptr, nullptr,
                                       VatSourcePages::Grouping(pages.clsbKasaGrup, kKasaKaynagi.table))},
             {VatSource::Voucher, Choices(VatSource::Voucher, pages.vkTavGenel, &pages.vkTavTutar, &pages.vkTavMatrah,
                                          VatSourcePages::Grouping(pages.clsbTavGrup, kTavfisKaynagi.table))},
             {VatSource::Receipt, Choices(VatSource::Receipt, pages.vkDekGenel, &pages.vkDekTutar, &pages.vkDekMatrah,
                                          VatSourcePages::Grouping(pages.clsbDekGrup, kDekontKaynagi.table))}},
            general);
        Tell(msg::BilgilerKaydedildi);
        Close();
    }

    // Members are initialised in the order of declaration: the list type first, then the pages,
    // then the controls. All of them exist by the time the constructor's body lays them out and
    // loads them.
    const TIndTip fIndTip;
    VatSourcePages pages;
    TKovCheckBox& chbFtBilgiAl =
        Add<TKovCheckBox>("chbFtBilgiAl", "Alış Faturası Girişlerinde İnd. KDV Bilgileri Alınsın");
    TKovCheckBox& chbIhrKayitliGetir = Add<TKovCheckBox>("chbIhrKayitliGetir", "İhraç Kayıtlı Faturalar Getirilsin");
    TKovCheckBox& chbKsBilgiAl = Add<TKovCheckBox>("chbKsBilgiAl", "Kasa Modülünde İnd. KDV Bilgileri Alınsın");
    TKovCheckBox& chbTavBilgiAl =
        Add<TKovCheckBox>("chbTavBilgiAl", "Yevmiye Fiş Girişinde  İnd. KDV Bilgileri Alınsın");
    TKovCheckBox& chbDekBilgiAl = Add<TKovCheckBox>("chbDekBilgiAl", "Dekont Modülünde  İnd. KDV Bilgileri Alınsın");
    TKovComboBox& cmbMalHizmet = Add<TKovComboBox>("cmbMalHizmet", {.ItemIndex = -1, .Width = 30});
    TKovEdit& malCinsStr = Add<TKovEdit>("malCinsStr", {.MaxLength = 100, .Width = 40});
    TKovCheckBox& chbKdvliMatrah = Add<TKovCheckBox>("chbKdvliMatrah", "Sadece KDV li satırlar dikkate alınsın");
    TKovCheckBox& ChbMalinCinsi = Add<TKovCheckBox>("ChbMalinCinsi", "Malın Cinsi sahası sınır değeri aşmasın");
    TKovCheckBox& ChbMalHizmet =
        Add<TKovCheckBox>("ChbMalHizmet", "Alınan Mal/Hizmet Miktarı sahası sınır değeri aşmasın");
    TKovCheckBox& chbTevTutGetir = Add<TKovCheckBox>(
        "chbTevTutGetir", "Ödenen Tevkifat KDV Tutarı, Tevkifat KDV Tutarındaki Değer ile Getirilsin");
};
REGISTER_FORM(TIndKDVPrmForm);

} // namespace
} // namespace tavelmor
