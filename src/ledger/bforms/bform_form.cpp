#include "core/db/connection.h"
#include "core/db/connection_warm_up.h"
#include "core/db/query.h"
#include "core/db/snapshot_reader.h"
#include "core/db/spare_columns.h"
#include "core/db/sql.h"
#include "core/lib/desktop.h"
#include "core/lib/environment.h"
#include "core/lib/lookup.h"
#include "core/lib/rights.h"
#include "core/lib/special_parameters.h"
#include "core/lib/text_helpers.h"
#include "core/lib/version.h"
#include "core/lib/visible_text.h"
#include "core/session/core_thread.h"
#include "core/session/host.h"
#include "core/session/session.h"
#include "ledger/accounts/party_fields.h"
#include "ledger/accounts/signer_check.h"
#include "ledger/bforms/bform_excel.h"
#include "ledger/bforms/bform_gathering.h"
#include "ledger/bforms/bform_xml.h"
#include "ledger/posting/ledger_options.h"
#include "platform/clock.h"
#include "platform/dates.h"
#include "platform/errors.h"
#include "platform/formats.h"
#include "platform/message_box.h"
#include "platform/turkish_text.h"
#include "platform/widgets/file_dialogs.h"
#include "platform/widgets/focus.h"
#include "platform/widgets/tab_order.h"
#include "reporting/parameters/report_fields.h"
#include "reporting/parameters/view_filter_frame.h"
#include "ui/controls/field_place.h"
#include "ui/controls/focus_on_page.h"
#include "ui/controls/wait_dialog.h"
#include "ui/forms/kov_form.h"
#include "ui/grid/query_grid.h"
#include "ui/links/form_link.h"
#include "ui/services/window_run.h"
#include "ui/workbook/excel_writer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <list>
#include <memory>
#include <optional>
#include <vector>

namespace tavelmor {
namespace {

namespace msg {
constexpr Message Tamamlandi{657};
constexpr Message KayitlarOkunamadi{2339};
constexpr Message OlusturmaHatasi{2341};
constexpr Message TumKayitlarSilinsinMi{2781};
constexpr Message CiktiHazirlanamadi{2812};
constexpr Message DosyaAcilsinMi{2126};
constexpr Message DigerToplam{2099};
constexpr Message GenelToplam{2979};
constexpr Message BeyanToplami{2980};
constexpr Message FislerdenOlustur{2105};
constexpr Message Xml{1760};
constexpr Message Excel{1761};
constexpr Message BaslangicBitistenSonra{13960};
constexpr Message UlkeKoduGirin{13961};
constexpr Message UlkeKoduYok{13962};
constexpr Message UnvanCariDegil{13963};
constexpr Message UnvandaGorunmeyenKarakter{13966};
constexpr Message ParametreEksik{13970};
constexpr Message BildirilecekEksik{13972};
constexpr Message DonemFarkli{13973};
constexpr Message SiraNoEksi{15109};
constexpr Message SatirDegismis{14474};
constexpr Message SilinecekSatirDegismis{14475};
constexpr Message NumaraAlinmis{14477};
constexpr Message DuzeltilenSatirSilindi{14590};
constexpr Message DuzeltilenSatirinNumarasiVerildi{14604};
constexpr Message GirilenSatirinNumarasiVerildi{14647};
constexpr Message GirilenSatirinNumarasiAyniTarafa{14661};
constexpr Message GirilenSatirinNumarasiElleGirilene{14662};
constexpr Message SatirdakiAlan{9754};
constexpr Message SatirBaskaKullaniciyiBekliyor{14561};
constexpr Message SatirPenceredekiIsiBekliyor{14562};
constexpr Message UnvanliSatirdakiAlan{9755};
} // namespace msg

constexpr const char* kKayitlarSilinsinMi = "Otomatik olarak oluşturulan B Formu bilgileri silinecektir.\r\n B Form "
                                            "ekranından girilen kayıtlar da silinsin mi?";
constexpr const char* kLimitAltinda = "Girilen Tutar Değeri Limit Değerinden Az Olamaz";
const QDate kEDocumentsFrom{2021, 1, 1};
constexpr Message kKayitlarBekleniyor{14969};
constexpr Message kPenceredekiIsBekleniyor{14970};

/// A total under the rows, shown as the grid shows its amounts: 42.499,00.
EditOptions TotalEdit()
{
    EditOptions options = AmountEdit();
    options.ReadOnly = true;
    return options;
}

/// What a row of the window waits to do.
enum class RowStep { Save, Delete };

/// The choice between the authority's files and the workbooks of both forms.
class TBFormRaporSor : public TFormChild {
public:
    TBFormRaporSor(const ProgramContext& context, std::function<void()> files, std::function<void()> workbooks)
        : TFormChild(context), files_(std::move(files)), workbooks_(std::move(workbooks))
    {
        SetCaption("B Formu");
        Form{BFormSorRG, Buttons{TamamBtn, IptalBtn}}.AttachTo(*this);
        TamamBtn.OnClick += [this] { TamamBtnClick(); };
        IptalBtn.OnClick += [this] { Close(ModalResult::Cancel); };
    }

private:
    bool HasFormNavigator() const override { return false; }

    void TamamBtnClick()
    {
        // Not twice at once.
        TamamBtn.SetEnabled(false);
        const QScopeGuard enable([this] { TamamBtn.SetEnabled(true); });
        try {
            if (BFormSorRG.ItemIndex() == 1)
                workbooks_();
            else
                files_();
        } catch (const EAbort&) {
            Tell(msg::CiktiHazirlanamadi);
            return;
        } catch (const EKovrelWarning& error) {
            // A text for the user to mend, such as one that the file cannot hold, bears the sign of a warning.
            Warn(Caption(msg::CiktiHazirlanamadi.Text() + "\n" + error.Message));
            return;
        } catch (const Exception& error) {
            Tell(Caption(msg::CiktiHazirlanamadi.Text() + "\n" + error.Message));
            return;
        }
        Tell(msg::Tamamlandi);
        Close(ModalResult::Ok);
    }

    std::function<void()> files_;
    std::function<void()> workbooks_;
    TRadioGroup& BFormSorRG =
        Add<TRadioGroup>("BFormSorRG", {.Caption = "B Formu Rapor Formatı", .Items = {msg::Xml, msg::Excel}});
    TKovBitButton& TamamBtn = Add<TKovBitButton>("TamamBtn", "Tamam", nbtnOk);
    TKovBitButton& IptalBtn = Add<TKovBitButton>("IptalBtn", "İptal", nbtnCancel);
};

/// Program 12/256: the B-form parameters of the business unit, the gathering of a period's Ba and Bs rows, their
/// corrections, and their files.
class TBForm : public TFormChild {
public:
    explicit TBForm(const ProgramContext& context) : TFormChild(context)
    {
        SetCaption("B Form Basımı");
        Form{Tabs{BFORMPAGECONTROL, OptionsPage(), ParametersPage(), RowsPage()}}.AttachTo(*this);
        SetDesignedSize(130, 30);

        const QDate today = Today();
        mskBasTar.SetValue(QDate(today.year(), today.month(), 1));
        mskBitTar.SetValue(LastDayOfMonth(today));
        if (BFormTavfisAktif() && IsVersionAtLeast(4, 0, 10))
            TBFatOl.SetCaption(msg::FislerdenOlustur);
        CBParaBirim.SetVisible(Session().GetSirketYili() < 2009);
        CBIhracatTar.SetVisible(IsVersionAtLeast(9, 0, 29));
        CBIhracatTar.SetItemIndex(GetPrgParamBool("TAVELMOR", "IHRACATFATURA") ? 0 : 1);
        chkDekFisGrup.SetVisible(IsVersionAtLeast(5, 0, 10));
        cbEFat.SetVisible(IsVersionAtLeast(9, 0, 32));
        CheckEDocuments(false);

        XQMASTER.AfterOpenOpr = aoFirst;
        XQMASTER.AfterInsertOpr = aiFirst;
        XQMASTER.AfterUpdateOpr = auFirst;
        XQMASTER.BeforePost += [this] { XQMASTERBeforePost(); };
        XQMASTER.AfterCancel += [this] { StartOwnRowFromUnits(); };
        XQMASTER.Open();
        StartOwnRowFromUnits();
        OfferBranchTaxNumber();
        vkFatura.Activate(FieldsOf("STOKHAREKETOTR", {"STOK_KODU", "STOK_ADI", "STHAR_GCMIK", "STHAR_NF", "STHAR_KDV"},
                                   {"Stok Kodu", "Stok Adı", "Miktar", "Net Fiyat", "KDV Oranı"}));
        vkFatura.SetShowOrderTab(false);
        vkFatura.OnNeedGuide += [](const ReportField& field, QString& value) {
            // The list answers with the one value chosen, which may itself hold a semicolon.
            if (const QString chosen = RehberCagir(ValueLookup(field)); !chosen.isEmpty())
                value = chosen;
        };
        vkFatura.SetFullData(XQMASTER["FATURAKISIT"].AsString());
        chkfatkisit.SetChecked(!vkFatura.Filter().SQLTxt().isEmpty());
        vkFatura.SetEnabled(chkfatkisit.Checked());

        xqBForm.TableName = "BFORMUEKR";
        xqBForm.OprTableName = "BFORMU";
        // The record shows one row, and the grid beside it reads the side's first rows itself: after a gathering the
        // record's first packet of the usual 250 rows, each with its country and tax office, only delayed the grid.
        xqBForm.PacketSize = 20;
        xqBForm.BeforePost += [this] { xqBFormBeforePost(); };
        xqBForm.BeforeDelete += [this] { HoldRowsAsShown(msg::SilinecekSatirDegismis, RowStep::Delete); };
        // A new row names no country yet, whichever row the editor showed before it: a deleted one, or one saved.
        xqBForm.AfterInsert += [this] {
            xqBForm["ALISSATIS"] = tip_;
            NEUlkeAd.SetText({});
        };
        // The row is written in the transaction that checked it; a failed write rolls it back.
        // However the row was saved, by the stop after its last field or by the navigator, the user goes on with the
        // next row from its number.
        xqBForm.AfterPost += [this] {
            DBCommitTrans();
            NEUlkeAd.SetText({});
            if (NESira.CanFocus())
                NESira.SetFocus();
            ShowTotals();
        };
        xqBForm.AfterDelete += [this] {
            DBCommitTrans();
            ShowTotals();
        };
        dsBForm.OnDataChange += [this](TField* field) {
            if (field == nullptr && xqBForm.State() == dsBrowse)
                NEUlkeAd.SetText(CountryName(xqBForm["ULKEKODU"].AsString().trimmed()));
            // A save goes on to the next row with the user in its number: the number typed then takes the place of the
            // one shown, as on entering the field, rather than adding to it.
            if (field == nullptr && NESira.Focused())
                NESira.SelectAll();
        };
        BFormXGrid.SetColumns({{"SIRANO", "Sıra No"},
                               {"CARI_KOD", "Cari Kodu"},
                               {"UNVAN", "Ünvan", 160},
                               {"ULKEKODU", "Ülke Kodu"},
                               {"CLC_ULKEADI", "Ülke Adı"},
                               {"VERGINUMARASI", "Vergi No"},
                               {"TCKIMLIKNO", "TC Kimlik No"},
                               {"BELGESAYISI", 2978},
                               {"TUTAR", msg::GenelToplam, ndstTutar},
                               {spare::bformu::BildirilenSayi, 2532},
                               {spare::bformu::BildirilenTutar, "Tutar", ndstTutar},
                               {"ISLETME_KODU", "İşletme Kodu"},
                               {"CLC_VERGI_DAIRESI", "Vergi Dairesi"}});
        BFormXGrid.SetSourceQuery(&xqBForm);
        BFormXGrid.OnWriteData += [this](int row) {
            const QString number = BFormXGrid.Cells("VERGINUMARASI", row).trimmed();
            const BFormSide& side = SideOfLetter(tip_);
            if (number == side.variousTaxNumber)
                BFormXGrid.SetCells("UNVAN", row, side.variousTitle);
        };
        BFormXGrid.OnDblClick += [this] { NESira.SetFocus(); };
        btnIptal.OnClick += [this] {
            waiting_.reset();
            deletions_.clear();
            run_.Stop();
        };
        lblDurum.SetVisible(false);
        btnIptal.SetVisible(false);

        // The title leads to the card of the row's account.
        LinkLabel(NEUnvan_L, ActCasabit, [this] { return QStringList{xqBForm["CARI_KOD"].AsString()}; });
        for (const char* prefix : {"M", "O", "H"}) {
            for (const char* column : {"VERGINUMARASI", "TCKIMLIKNO", "ALANKOD", "TELNO", "TICSICILNO"})
                dynamic_cast<TCustomEdit&>(Box(prefix + QString(column))).SetDigitsOnly(true);
        }

        ConnectEvents();
        BindNavigator(DSBFORMMAS, NavigatorUse::Parameters);
        // A country chosen from its list is named at once, as one typed is when it is left.
        if (TRehberBtn* countries = Find<TRehberBtn>("NEUlkeKod_Rehber"))
            countries->OnClick += [this] { NEUlkeAd.SetText(CountryName(NEUlkeKod.Text().trimmed())); };
    }

private:
    bool HasFormNavigator() const override { return true; }

    Page OptionsPage()
    {
        return Page{TsParam,
                    Row{Column{Field{"Limit Tutar", NELimit}, Field{"Başlangıç Tarihi", mskBasTar},
                               Field{"Bitiş Tarihi", mskBitTar}, Field{"Para Birimi", CBParaBirim},
                               Field{"İthalat/İhracat için Kullanılacak Tarih", CBIhracatTar}, chkfatkisit,
                               chkDekFisGrup, cbEFat},
                        Stretch{}},
                    Panel{pnlclient, vkFatura}};
    }

    Page ParametersPage()
    {
        // The files take no fax of any party.
        const auto identity = [this](const QString& prefix) {
            return fields_.Identity(prefix, false, PartyFields::Fax::Left);
        };
        return Page{ParamTabSheet,
                    Row{Column{Group{"Mükellef Kimlik Bilgileri",
                                     fields_.Text("Vergi Dairesi Kodu", "MVERGIDAIRESI", 14), identity("M")},
                               Stretch{}},
                        Column{Group{"Onaylayan Kimlik Bilgileri", Field{"Onaylayan Tipi", CBOnayTip}, identity("O")},
                               Stretch{}},
                        Column{Group{"Hangi Sıfatla Verildiği", Field{"HSV Tipi", CmbHTip}, identity("H")}, Stretch{}}},
                    NEgolge1};
    }

    Page RowsPage()
    {
        return Page{
            KayitTabSheet,
            Row{TBFatOl, TBSilme, TBRapor, Stretch{}},
            Row{Column{
                    Field{"Tip", CBTip}, Field{"Sıra No", NESira},
                    Field{NEUnvan_L, NEUnvan,
                          LookupButton{NEUnvan,
                                       {.Table = "CASABIT",
                                        .Columns = {{"CARI_ISIM", "Cari İsim"}, {"CARI_KOD", "Cari Kod"}},
                                        .Title = 306,
                                        .Restriction = "CARI_ISIM IS NOT NULL"}}},
                    Row{Field{"Ülke Kodu", NEUlkeKod,
                              LookupButton{NEUlkeKod,
                                           {.Table = "ULKESABIT",
                                            .Columns = {{"BEYANULKEKODU", "Beyan Ülke Kodu"}, {"ULKEADI", "Ülke Adı"}},
                                            .Title = "Ülke Rehberi",
                                            .Restriction = "BEYANULKEKODU IS NOT NULL"}}},
                        NEUlkeAd},
                    // The two numbers share a line, which leaves the rows below a line more of room.
                    Row{Field{"Vergi Numarası", NEVergi}, Field{"TC Kimlik No", netckimlikno}}},
                // The stop after the last field, which saves the row, stands beside it: a line of its own would take
                // room from the rows.
                Column{Field{"Blg.Say.", NEBelgSay}, Field{"Tutar", NETutar}, Field{"Kümüle Blg.Say.", NEKumBelgSay},
                       Field{"Kümüle Tutar", NEKumTutar, edtGolge}},
                Stretch{}},
            BFormXGrid,
            Row{Field{msg::DigerToplam, txtdiger}, Field{msg::GenelToplam, txttoplamval},
                Field{msg::BeyanToplami, txtBeyanVal}, Stretch{}},
            Row{lblDurum, Stretch{}, btnIptal}};
    }

    void ConnectEvents()
    {
        BFORMPAGECONTROL.OnChange += [this] { PageChanged(); };
        NEgolge1.OnEnter += [this] {
            PostParameters();
            BFORMPAGECONTROL.SetActivePage(KayitTabSheet);
            PageChanged();
            CBTip.SetFocus();
        };
        edtGolge.OnEnter += [this] {
            if (xqBForm.State() == dsEdit || xqBForm.State() == dsInsert)
                xqBForm.Post();
            NESira.SetFocus();
        };
        CBTip.OnExit += [this] {
            if (CBTip.Value() == tip_)
                return;
            // A row being typed or changed is of the side shown: it is saved there first, as Rapor saves it, where
            // the other side's rows would drop it without a word. A save that is refused stays on the row and its side.
            xqBForm.UpdateRecord();
            if (RowBeingTyped()) {
                const QString side = CBTip.Value();
                CBTip.SetValue(tip_);
                xqBForm.Post();
                CBTip.SetValue(side);
            }
            ShowRows();
        };
        chkfatkisit.OnClick += [this] { chkfatkisitClick(); };
        mskBasTar.OnExit += [this] { CheckEDocuments(false); };
        mskBitTar.OnExit += [this] { CheckEDocuments(true); };
        NESira.OnExit += [this] { NESiraExit(); };
        NEUnvan.OnExit += [this] { NEUnvanExit(); };
        NEUlkeKod.OnExit += [this] { NEUlkeKodExit(); };
        TBFatOl.OnClick += [this] { TBFatOlClick(); };
        TBSilme.OnClick += [this] { TBSilmeClick(); };
        TBRapor.OnClick += [this] { TBRaporClick(); };
    }

    /// From 2021 on, e-documents are left out by default.
    void CheckEDocuments(bool onlyOn)
    {
        if (!cbEFat.Visible())
            return;
        const bool recent = mskBasTar.AsDate() >= kEDocumentsFrom || mskBitTar.AsDate() >= kEDocumentsFrom;
        if (!onlyOn || recent)
            cbEFat.SetChecked(onlyOn ? true : mskBasTar.AsDate() >= kEDocumentsFrom);
    }

    void OfferBranchTaxNumber()
    {
        if (!XQMASTER["MVERGINUMARASI"].AsString().trimmed().isEmpty() ||
            !XQMASTER["MTCKIMLIKNO"].AsString().trimmed().isEmpty())
            return;
        const Variant number =
            SelectValue("SELECT VNO FROM TBLSUBELER WHERE ISLETME_KODU = :isletme AND SUBE_KODU = :sube",
                        {{"isletme", Session().Isletme_Kodu}, {"sube", Session().GetSubeKodu()}});
        // An offer, which the first save of the parameters keeps: by itself it is nothing typed to save.
        if (!number.IsNull())
            XQMASTER["MVERGINUMARASI"].SetDerived(number);
    }

    /// Unticked, the restriction is cleared: ticked again, it starts empty.
    void chkfatkisitClick()
    {
        vkFatura.SetEnabled(chkfatkisit.Checked());
        if (!chkfatkisit.Checked())
            vkFatura.SetFullData({});
        StoreRestriction();
    }

    /// The restriction's state while it is ticked, else none.
    void StoreRestriction()
    {
        const QString stored = chkfatkisit.Checked() ? vkFatura.Filter().FullData() : QString();
        if (stored != XQMASTER["FATURAKISIT"].AsString())
            XQMASTER["FATURAKISIT"] = stored;
    }

    /// A branch without parameters of its own saves them once it changed its unit's.
    void StartOwnRowFromUnits() { StartBranchRowFromUnits(XQMASTER); }

    /// Parameters never saved are saved once something was typed into them: passing them untouched must not tell a
    /// user who may only look that he may not add them, nor keep the rows from him.
    void PostParameters()
    {
        StoreRestriction();
        if (XQMASTER.State() == dsEdit || (XQMASTER.State() == dsInsert && XQMASTER.Modified()))
            XQMASTER.Post();
    }

    void PageChanged()
    {
        if (BFORMPAGECONTROL.ActivePage() == &KayitTabSheet) {
            PostParameters();
            // A row being typed or changed before another page was looked at is still there to finish: the rows read
            // again would drop it without a word.
            xqBForm.UpdateRecord();
            if (!RowBeingTyped())
                ShowRows();
            BindNavigator(dsBForm);
            // The page starts at its first field, as Tab from the parameters brings it: not at the gathering's
            // button, where a key would start it.
            CBTip.SetFocus();
        } else {
            BindNavigator(DSBFORMMAS, NavigatorUse::Parameters);
        }
    }

    QString Stored(const QString& column) const { return XQMASTER[column].AsString(); }

    void XQMASTERBeforePost()
    {
        HsvKontrol();
        // Each refusal names the field that it puts the focus in, which may stand on another page.
        const auto require = [](bool given, Control& control, const char* field) {
            if (given)
                return;
            Warn(msg::ParametreEksik.Format(field));
            AbortAt(control);
        };
        const auto filled = [this](const char* column) { return !Stored(column).trimmed().isEmpty(); };
        require(!XQMASTER["BFORMULIMIT"].AsDecimal().IsZero(), NELimit, "Limit Tutar");
        require(filled("MTCKIMLIKNO") || filled("MVERGINUMARASI"), Box("MVERGINUMARASI"),
                "Mükellefin vergi numarası ya da T.C. kimlik numarası");
        require(filled("MVERGIDAIRESI"), Box("MVERGIDAIRESI"), "Mükellefin vergi dairesi kodu");
        require(filled("MADI"), Box("MADI"), "Mükellefin adı");
        require(filled("MSOYADI"), Box("MSOYADI"), "Mükellefin soyadı (unvanı)");
        require(filled("OTCKIMLIKNO") || filled("OVERGINUMARASI"), Box("OVERGINUMARASI"),
                "Onaylayanın vergi numarası ya da T.C. kimlik numarası");
        require(filled("OSOYADI"), Box("OSOYADI"), "Onaylayanın soyadı (unvanı)");
        require(filled("OADI"), Box("OADI"), "Onaylayanın adı");
        require(filled("HSVTIPI"), CmbHTip, "HSV tipi");
        require(filled("HTCKIMLIKNO") || filled("HVERGINUMARASI"), Box("HVERGINUMARASI"),
                "HSV'nin vergi numarası ya da T.C. kimlik numarası");
        require(filled("HADI"), Box("HADI"), "HSV'nin adı");
        require(filled("HSOYADI"), Box("HSOYADI"), "HSV'nin soyadı (unvanı)");
        XQMASTER["ISLETME_KODU"] = Session().Isletme_Kodu;
        XQMASTER["SUBE_KODU"] = Session().GetSubeKodu();
    }

    /// One who files as the taxpayer is the taxpayer; a legal representative is another person.
    void HsvKontrol()
    {
        RefuseSignerFault([this](const QString& column) { return Stored(column); },
                          "HSV Tipi Alanına Mukellef Girildiyse Mukellef Bilgileri ile HSV Bilgileri Aynı Olmalıdır",
                          [this](const QString& column) -> Control& { return Box(column); });
    }

    Control& Box(const QString& column) { return *dynamic_cast<Control*>(FindComponent(column)); }

    void ShowRows()
    {
        tip_ = CBTip.Value();
        // The grid takes the side's rows before the record moves to them: else it would look for the new record among
        // the rows that it still shows, the other side's or those of the gathering before, and then read again.
        BFormXGrid.SetActive(false);
        BFormXGrid.SetSQL("SELECT * FROM BFORMUEKR WHERE ALISSATIS = :tip AND SIRANO > 0" + OfUnit() +
                              " ORDER BY SIRANO",
                          SideOfUnit());
        try {
            // A filter reads the open query's rows again; it takes effect only once the query is open.
            xqBForm.Open();
            xqBForm.SetFilter("ALISSATIS = :tip AND SIRANO > 0" + OfUnit(), SideOfUnit());
        } catch (const Exception& error) {
            TellAndAbort(Caption(msg::KayitlarOkunamadi.Text() + "\n" + error.Message));
        }
        // The record's rows open the grid too.
        if (!BFormXGrid.Active())
            BFormXGrid.Refresh();
        ShowTotals();
    }

    /// The unit's rows, which the rows' views show, said in the statement as well: the server then reads the side's
    /// rows by their key, where the views' condition on the session's unit leaves it to read every unit's rows. At
    /// holding level the views show the rows of every unit.
    static QString OfUnit() { return Session().HoldingMi() ? QString() : QString(" AND ISLETME_KODU = :isletme"); }

    /// The values of a statement of the shown side's rows with `OfUnit`.
    Params SideOfUnit() const
    {
        Params params{{"tip", tip_}};
        if (!OfUnit().isEmpty())
            params << Param("isletme", Session().Isletme_Kodu);
        return params;
    }

    void ShowTotals()
    {
        const DbRow totals = SelectRow(QString(R"(SELECT COALESCE(SUM(CASE WHEN SIRANO < 0 THEN TUTAR END), 0),
                                                 COALESCE(SUM(TUTAR), 0),
                                                 COALESCE(SUM(CASE WHEN SIRANO > 0 THEN %1 END), 0)
                                          FROM BFORMU WHERE ALISSATIS = :tip%2)")
                                           .arg(spare::bformu::BildirilenTutar, OfUnit()),
                                       SideOfUnit());
        txtdiger.SetText(totals[0].AsDecimal().Truncate().ToString(0));
        txttoplamval.SetText(totals[1].AsDecimal().Truncate().ToString(0));
        txtBeyanVal.SetText(totals[2].AsDecimal().Truncate().ToString(0));
    }

    /// Why the row that is saved or deleted may not be, as the unit's rows now stand; empty where it may.
    Caption RowRefusal(Message replaced)
    {
        const auto row = [this](const char* column) {
            return xqBForm.State() == dsInsert ? xqBForm[column].Value() : xqBForm[column].OldValue();
        };
        const DbRow stored =
            SelectRow(R"(SELECT CARI_KOD, VERGINUMARASI, TCKIMLIKNO FROM BFORMU
                                          WHERE ISLETME_KODU = :isletme AND ALISSATIS = :tip AND SIRANO = :sira)",
                      {{"isletme", row("ISLETME_KODU")}, {"tip", row("ALISSATIS")}, {"sira", row("SIRANO")}});
        // A new row's number was free when it was typed: another station's gathering may have given it since.
        if (xqBForm.State() == dsInsert)
            return stored ? msg::NumaraAlinmis.Format(row("SIRANO").AsInteger()) : Caption();
        // A row's number is its gathering's: another station's gathering may have replaced the row shown and given
        // its number to another counterparty's row, which a correction or a deletion of this one would reach. A row
        // that is gone altogether is told by the save itself.
        if (!stored)
            return {};
        for (const char* column : {"CARI_KOD", "VERGINUMARASI", "TCKIMLIKNO"}) {
            if (stored[column].AsString().trimmed() != row(column).AsString().trimmed())
                return replaced.Format(row("SIRANO").AsInteger());
        }
        return {};
    }

    /// Begins the transaction that the row is written or deleted in, under the lock of the unit's gatherings, so that
    /// no gathering comes between the row's check against the unit's rows and its write. A row that may not be
    /// written is not: the window says why, and shows the rows as they now stand. Where another station holds the
    /// unit's rows, the window does not wait for them on its own thread: see `WaitForRows`.
    void HoldRowsAsShown(Message replaced, RowStep step)
    {
        DBBeginTrans();
        Caption refusal;
        bool free = false;
        try {
            free = LockBFormRowsOfUnitIfFree();
            if (free)
                refusal = RowRefusal(replaced);
        } catch (...) {
            DBRollBackTrans();
            throw;
        }
        if (!free) {
            DBRollBackTrans();
            WaitForRows(step);
        }
        if (refusal.IsEmpty())
            return;
        // Nobody waits for the lock while the user reads.
        DBRollBackTrans();
        Warn(refusal);
        xqBForm.Cancel();
        ShowRows();
        // The user picks the row again by its number; the save from the stop after the last field would leave the
        // focus where nobody sees it.
        AbortAt(NESira);
    }

    /// Another station's gathering, or its deletion of the unit's rows, holds them: the row stays as the user left it,
    /// and the window waits beside its work, saying so, then saves or deletes the row again if it still shows it as
    /// it did. İptal, or closing the window, stops the wait with nothing stored. Where a run of the window's own goes,
    /// its gathering, its deletion of every row or its wait for another station, the row waits for that run's end
    /// alike; a row saved or deleted after another while they wait is the one taken then. A deletion is taken all the
    /// same once the window shows another row, as one saved after it.
    [[noreturn]] void WaitForRows(RowStep step)
    {
        const RowShown shown = ShownRow();
        // The row's newest step is the one taken.
        deletions_.removeIf([&](const WaitingDeletion& deletion) {
            return deletion.side == shown.side && deletion.number == shown.number;
        });
        if (step == RowStep::Delete)
            deletions_ << WaitingDeletion{shown.side, shown.number, xqBForm["ISLETME_KODU"].OldValue(),
                                          IdentityAsRead()};
        waiting_ = WaitingRow{step, shown};
        lblDurum.SetVisible(true);
        if (!run_.Running())
            WaitForStation();
        else if (!waitsForStation_)
            // İptal is not offered: it would stop the window's own work.
            lblDurum.SetCaption(kPenceredekiIsBekleniyor);
        // The stop after the last field, where the save began, is where nobody sees the focus.
        if (edtGolge.Focused())
            NEKumTutar.SetFocus();
        Abort();
    }

    /// The wait for another station's hold on the unit's rows, beside the window's work.
    void WaitForStation()
    {
        waitsForStation_ = true;
        lblDurum.SetVisible(true);
        btnIptal.SetVisible(true);
        run_.Start({.run =
                        [this] {
                            Transaction transaction;
                            run_.Progress(kKayitlarBekleniyor.Text());
                            LockBFormRowsOfUnit();
                        },
                    .done = [] { return Caption(); },
                    .stopped = WindowRun::Stopped,
                    // It may have to wait again.
                    .after = [this](bool worked) { TakeWaitingRow(worked); },
                    .logged = false,
                    .ended = [this] { EndWaitForRows(); }});
    }

    static constexpr const char* kIdentity[] = {"CARI_KOD", "VERGINUMARASI", "TCKIMLIKNO"};

    /// What tells the shown row's counterparty, as the window read it.
    QStringList IdentityAsRead()
    {
        QStringList identity;
        for (const char* column : kIdentity)
            identity << xqBForm[column].OldValue().AsString().trimmed();
        return identity;
    }

    void EndWaitForRows()
    {
        const bool stopped = btnIptal.Focused();
        waitsForStation_ = false;
        lblDurum.SetVisible(false);
        btnIptal.SetVisible(false);
        if (stopped)
            NEKumTutar.SetFocus();
    }

    /// What the row editor shows: a row being typed, corrected or looked at, of a side and a number.
    struct RowShown {
        TDataSetState state;
        QString side;
        int number;
        bool operator==(const RowShown&) const = default;
    };

    /// A deletion that waits, of a row that the window may no longer show by the time it is taken.
    struct WaitingDeletion {
        QString side;
        int number = 0;
        Variant unit;
        /// As the window read the row.
        QStringList identity;
    };

    RowShown ShownRow() { return {xqBForm.State(), xqBForm["ALISSATIS"].AsString(), xqBForm["SIRANO"].AsInteger()}; }

    /// Once the run that a row's save or deletion waited for has ended, where `take` says so: that save or deletion,
    /// where the window still shows the row as it did, after the deletions of the rows that it no longer shows.
    void TakeWaitingRow(bool take)
    {
        const std::optional<WaitingRow> waiting = std::exchange(waiting_, std::nullopt);
        QList<WaitingDeletion> deletions = std::exchange(deletions_, {});
        if (!take)
            return;
        const bool shown = waiting && ShownRow() == waiting->shown;
        // The shown row's deletion goes as the window's deletions go.
        QList<WaitingDeletion> byKey = deletions;
        if (shown && waiting->step == RowStep::Delete)
            byKey.removeIf([&](const WaitingDeletion& deletion) {
                return deletion.side == waiting->shown.side && deletion.number == waiting->shown.number;
            });
        if (!byKey.isEmpty()) {
            if (!DeleteRowsByKey(byKey)) {
                // Another station took the rows just now: all of it waits for that station in turn, the row as it is.
                deletions_ = deletions;
                waiting_ = waiting;
                WaitForStation();
                Abort();
            }
            BFormXGrid.Refresh();
            ShowTotals();
        }
        if (!shown)
            return;
        if (waiting->step == RowStep::Delete) {
            // The user said yes to it before it waited.
            const bool asked = std::exchange(xqBForm.DeleteWarning, false);
            const auto askAgain = qScopeGuard([this, asked] { xqBForm.DeleteWarning = asked; });
            xqBForm.Delete();
            return;
        }
        xqBForm.Post();
        NESira.SetFocus();
    }

    /// The rows of `deletions` that are stored as they were read, under the lock of the unit's gatherings; false, with
    /// nothing deleted, where another station holds it. A row that a gathering has given to another counterparty
    /// since is kept, and the user is told.
    bool DeleteRowsByKey(const QList<WaitingDeletion>& deletions)
    {
        QList<int> replaced;
        {
            Transaction transaction;
            if (!LockBFormRowsOfUnitIfFree())
                return false;
            for (const WaitingDeletion& deletion : deletions) {
                constexpr auto kWhereRow = " WHERE ISLETME_KODU = :isletme AND ALISSATIS = :tip AND SIRANO = :sira";
                const Params key{{"isletme", deletion.unit}, {"tip", deletion.side}, {"sira", deletion.number}};
                const DbRow stored =
                    SelectRow(QString("SELECT CARI_KOD, VERGINUMARASI, TCKIMLIKNO FROM BFORMU") + kWhereRow, key);
                if (!stored)
                    continue;
                QStringList identity;
                for (const char* column : kIdentity)
                    identity << stored[column].AsString().trimmed();
                if (identity != deletion.identity) {
                    replaced << deletion.number;
                    continue;
                }
                Execute(QString("DELETE FROM BFORMU") + kWhereRow, key);
            }
            transaction.Commit();
        }
        for (const int number : replaced)
            Warn(msg::SilinecekSatirDegismis.Format(number));
        return true;
    }

    /// The rows as they stand once the window's gathering or deletion of every row has ended. A row saved or deleted
    /// meanwhile is taken first, for reading the rows again would drop it. Where that save was refused with the row
    /// still typed, or it waits again for another station, or the user is still typing a row that he has not saved,
    /// the row stays as it is, and only the list and the totals are read again. `gathered` says that the run gave the
    /// rows their numbers.
    void ShowRowsAfterRun(const QString& run, bool gathered)
    {
        // A correction whose save waited for the run, of a row that the run removed or gave to another counterparty,
        // is not saved over it, nor a new row under a number that another row holds now: each is told as one still
        // being typed is.
        if (waiting_ && waiting_->step == RowStep::Save && ShownRow() == waiting_->shown &&
            (CorrectedRowNow() != CorrectedRow::Stands || (gathered && NewRowNumberTaken())))
            waiting_.reset();
        try {
            TakeWaitingRow(true);
        } catch (const EAbort&) {
            if (!xqBForm.Editing() && !waiting_ && deletions_.isEmpty())
                throw;
            BFormXGrid.Refresh();
            ShowTotals();
            throw;
        }
        if (RowBeingTyped()) {
            if (CorrectionOutlivesItsRow(run) || (gathered && NewRowLosesItsNumber(run)))
                return;
            BFormXGrid.Refresh();
            ShowTotals();
            return;
        }
        ShowRows();
    }

    /// What a row typed into the window holds, without the gathering's own columns: a row typed anew has none.
    static constexpr const char* kTypedColumns[] = {"UNVAN",
                                                    "ULKEKODU",
                                                    "VERGINUMARASI",
                                                    "TCKIMLIKNO",
                                                    "BELGESAYISI",
                                                    "TUTAR",
                                                    spare::bformu::BildirilenSayi,
                                                    spare::bformu::BildirilenTutar};

    /// How the stored row that the fields correct stands now: as the window read it, gone, or given by a gathering to
    /// another counterparty under the same number. A row that the fields do not correct stands.
    enum class CorrectedRow { Stands, Gone, Replaced };

    CorrectedRow CorrectedRowNow()
    {
        if (xqBForm.State() != dsEdit)
            return CorrectedRow::Stands;
        constexpr auto kSql = "SELECT CARI_KOD, VERGINUMARASI, TCKIMLIKNO FROM BFORMU"
                              " WHERE ISLETME_KODU = :isletme AND ALISSATIS = :tip AND SIRANO = :sira";
        const DbRow stored = SelectRow(kSql, {{"isletme", xqBForm["ISLETME_KODU"].OldValue()},
                                              {"tip", xqBForm["ALISSATIS"].OldValue().AsString()},
                                              {"sira", xqBForm["SIRANO"].OldValue().AsInteger()}});
        if (!stored)
            return CorrectedRow::Gone;
        QStringList identity;
        for (const char* column : kIdentity)
            identity << stored[column].AsString().trimmed();
        return identity == IdentityAsRead() ? CorrectedRow::Stands : CorrectedRow::Replaced;
    }

    /// A correction of a stored row that the window's own run has removed meanwhile is no correction any more: the
    /// user is told that the run removed the row, and what he typed stays in the fields as a new row, to be saved or
    /// left as he chooses: of its number, or without one where the run gave that number to another counterparty's
    /// row. False where the row still stands.
    bool CorrectionOutlivesItsRow(const QString& run)
    {
        const CorrectedRow now = CorrectedRowNow();
        if (now == CorrectedRow::Stands)
            return false;
        const Variant unit = xqBForm["ISLETME_KODU"].OldValue();
        const QString side = xqBForm["ALISSATIS"].OldValue().AsString();
        const int number = xqBForm["SIRANO"].OldValue().AsInteger();
        QList<Variant> typed;
        for (const char* column : kTypedColumns)
            typed << xqBForm[column].Value();
        const QString country = NEUlkeAd.Text();
        xqBForm.Cancel();
        ShowRows();
        xqBForm.Insert();
        xqBForm["ISLETME_KODU"] = unit;
        xqBForm["ALISSATIS"] = side;
        xqBForm["SIRANO"] = now == CorrectedRow::Gone ? Variant(number) : Variant();
        for (int column = 0; column < int(std::size(kTypedColumns)); ++column)
            xqBForm[kTypedColumns[column]] = typed[column];
        NEUlkeAd.SetText(country);
        if (now == CorrectedRow::Gone) {
            Warn(msg::DuzeltilenSatirSilindi.Format(number, run));
        } else {
            Warn(msg::DuzeltilenSatirinNumarasiVerildi.Format(number, run));
            NESira.SetFocus();
        }
        return true;
    }

    /// A new row typed in the fields under a number that is stored now.
    bool NewRowNumberTaken()
    {
        return xqBForm.State() == dsInsert && xqBForm["SIRANO"].AsInteger() != 0 &&
               Exists("SELECT 1 FROM BFORMU WHERE ISLETME_KODU = :isletme AND ALISSATIS = :tip AND SIRANO = :sira",
                      {{"isletme", xqBForm["ISLETME_KODU"].Value()},
                       {"tip", xqBForm["ALISSATIS"].AsString()},
                       {"sira", xqBForm["SIRANO"].AsInteger()}});
    }

    /// A new row typed while the window's own gathering went, under a number that is stored now: the user is told
    /// whose row holds it, one that the gathering gave to another counterparty or to the same one, or a row typed in
    /// the window, which the gathering did not number; what he typed stays in the fields without a number, to be saved
    /// under a free one or left. False where its number is still free.
    bool NewRowLosesItsNumber(const QString& run)
    {
        if (!NewRowNumberTaken())
            return false;
        const int number = xqBForm["SIRANO"].AsInteger();
        const DbRow stored = SelectRow(
            "SELECT CARI_KOD, VERGINUMARASI, TCKIMLIKNO FROM BFORMU"
            " WHERE ISLETME_KODU = :isletme AND ALISSATIS = :tip AND SIRANO = :sira",
            {{"isletme", xqBForm["ISLETME_KODU"].Value()}, {"tip", xqBForm["ALISSATIS"].AsString()}, {"sira", number}});
        const auto same = [&](const char* column) {
            const QString typed = xqBForm[column].AsString().trimmed();
            return !typed.isEmpty() && typed == stored[column].AsString().trimmed();
        };
        const Message told = !stored                                       ? msg::GirilenSatirinNumarasiVerildi
                             : stored["CARI_KOD"].IsNull()                 ? msg::GirilenSatirinNumarasiElleGirilene
                             : same("VERGINUMARASI") || same("TCKIMLIKNO") ? msg::GirilenSatirinNumarasiAyniTarafa
                                                                           : msg::GirilenSatirinNumarasiVerildi;
        xqBForm["SIRANO"] = Variant();
        BFormXGrid.Refresh();
        ShowTotals();
        Warn(told.Format(number, run));
        NESira.SetFocus();
        return true;
    }

    /// The user has typed into the row shown, new or stored, and not saved it yet: more than the number of a new row.
    bool RowBeingTyped() const
    {
        if (xqBForm.State() == dsInsert)
            return !NewRowHoldsOnlyItsNumber();
        return xqBForm.State() == dsEdit && xqBForm.AnyFieldEdited();
    }

    void xqBFormBeforePost()
    {
        const auto require = [](bool given, Control& control) {
            if (!given)
                AbortAt(control);
        };
        const auto filled = [this](const char* column) { return !xqBForm[column].AsString().trimmed().isEmpty(); };
        require(xqBForm["SIRANO"].AsInteger() > 0, NESira);
        require(filled("UNVAN"), NEUnvan);
        require(filled("VERGINUMARASI") || filled("TCKIMLIKNO"), NEVergi);
        require(xqBForm["BELGESAYISI"].AsInteger() > 0, NEKumBelgSay);
        require(!xqBForm["TUTAR"].AsDecimal().IsZero(), NEKumTutar);
        // The files declare a row's reported count and amount only, and only an amount of at least one: a typed row
        // without them, or with less, would be left out.
        if (!filled("CARI_KOD")) {
            if (xqBForm[spare::bformu::BildirilenSayi].AsInteger() <= 0) {
                Warn(msg::BildirilecekEksik);
                AbortAt(NEBelgSay);
            }
            if (xqBForm[spare::bformu::BildirilenTutar].AsDecimal().Truncate() <= Decimal(0)) {
                Warn(msg::BildirilecekEksik);
                AbortAt(NETutar);
            }
        }
        if (xqBForm["ISLETME_KODU"].AsString().isEmpty())
            xqBForm["ISLETME_KODU"] = Session().Isletme_Kodu;
        tip_ = xqBForm["ALISSATIS"].AsString();
        HoldRowsAsShown(msg::SatirDegismis, RowStep::Save);
        // The limit as the gatherings read it, which another station may have changed since the window read it.
        bool belowLimit = false;
        try {
            belowLimit = xqBForm["TUTAR"].AsDecimal() < BFormLimit();
        } catch (...) {
            DBRollBackTrans();
            throw;
        }
        if (belowLimit) {
            DBRollBackTrans();
            Warn(kLimitAltinda);
            AbortAt(NEKumTutar);
        }
        // The country is asked for after the limit, as the user is told of an amount too small first.
        if (!filled("ULKEKODU")) {
            DBRollBackTrans();
            Warn(msg::UlkeKoduGirin);
            AbortAt(NEUlkeKod);
        }
    }

    /// The record is a new row that holds nothing typed but its number, as the one that a save begins next.
    bool NewRowHoldsOnlyItsNumber() const
    {
        if (xqBForm.State() != dsInsert)
            return false;
        // What the window set itself, and what a save that was refused stamped on the row before its checks, such as
        // who entered it and when, is nothing typed.
        return std::ranges::none_of(kTypedColumns, [this](const char* column) { return xqBForm[column].IsEdited(); });
    }

    void NESiraExit()
    {
        if (NESira.Text().trimmed().isEmpty())
            return;
        const int number = NESira.Text().toInt();
        // A new row shows its missing number as 0, which names no row: leaving it begins none.
        if (number == 0 && xqBForm["SIRANO"].IsNull())
            return;
        // The numbers below 1 are the markers', which are never shown: a row typed under one would be kept unseen and
        // counted below the limit.
        if (number < 0) {
            Warn(msg::SiraNoEksi);
            AbortAt(NESira);
        }
        if (xqBForm.State() == dsInsert) {
            // A new row holding nothing typed but its number, as the one that a save begins next, gives way to the
            // row that the number names: else the user, correcting the row just saved, would type into an empty one.
            if (!NewRowHoldsOnlyItsNumber())
                return;
            xqBForm.Cancel();
        } else if (!SaveChangedRow(xqBForm, "SIRANO", NESira)) {
            // A number typed over the shown row's names another row, or a new one: the shown row keeps its own, and
            // what was typed into it is saved first.
            return;
        }
        if (xqBForm.FindKey({Session().Isletme_Kodu, tip_, number})) {
            if (!BFormXGrid.Focused() && FocusGoesOnInEditor())
                NEUnvan.SetFocus();
            return;
        }
        xqBForm.Insert();
        xqBForm["ISLETME_KODU"] = Session().Isletme_Kodu;
        xqBForm["SIRANO"] = number;
        NEUlkeAd.SetText({});
    }

    /// Whether the focus, leaving the number, goes on into the row's fields, as Tab and Enter take it: Shift+Tab back
    /// to the side and the tool bar, or Ctrl+Tab to another page, is where the user meant to go.
    bool FocusGoesOnInEditor() const
    {
        const FocusScope* scope = FocusScope::Of(this);
        const Control* target = scope ? scope->ActiveControl() : nullptr;
        if (!target || target == &NESira)
            return true;
        const std::vector<QWidget*> stops = FocusStops(KayitTabSheet);
        const auto number = std::ranges::find(stops, &NESira.Widget());
        const auto going = std::ranges::find(stops, &target->Widget());
        return going != stops.end() && going > number;
    }

    void NEUnvanExit()
    {
        const QString title = NEUnvan.Text().trimmed();
        if (title.isEmpty() || Exists("SELECT 1 FROM CASABIT WHERE CARI_ISIM = :isim", {{"isim", title}}))
            return;
        // A title that reads as a party's and yet matches none holds a character that the field does not show, as one
        // pasted from elsewhere: the user is told so, for the title as it is shown looks like the party's own. A title
        // that no party bears even as it reads is told as such, as it reads. A blank next to an unseen character at
        // either end, as pasted text often brings, is no part of what it reads.
        const QString seen = WithoutInvisibleCharacters(title).trimmed();
        if (HoldsInvisibleCharacters(title) &&
            Exists("SELECT 1 FROM CASABIT WHERE CARI_ISIM = :isim", {{"isim", seen}}))
            Warn(msg::UnvandaGorunmeyenKarakter.Format(seen));
        else
            Warn(msg::UnvanCariDegil.Format(seen));
        AbortAt(NEUnvan);
    }

    /// An empty code lets the user pass, as through the fields of a row not begun; saving the row asks for it.
    void NEUlkeKodExit()
    {
        const QString code = NEUlkeKod.Text().trimmed();
        const QString name = CountryName(code);
        if (!code.isEmpty() && name.isEmpty()) {
            Warn(msg::UlkeKoduYok.Format(code));
            AbortAt(NEUlkeKod);
        }
        NEUlkeAd.SetText(name);
    }

    /// Empty for a code that no country has.
    static QString CountryName(const QString& code)
    {
        if (code.isEmpty())
            return {};
        return SelectValue("SELECT ULKEADI FROM ULKESABIT WHERE BEYANULKEKODU = :kod", {{"kod", code}}).AsString();
    }

    BFormOptions Options(bool deleteAll) const
    {
        BFormOptions options{.from = mskBasTar.AsDate(),
                             .to = mskBitTar.AsDate(),
                             .deleteAllRecords = deleteAll,
                             .voucherByFisNo = chkDekFisGrup.Checked(),
                             .excludeEDocuments = cbEFat.Visible() && cbEFat.Checked()};
        if (chkfatkisit.Checked())
            options.invoiceLineCondition = vkFatura.Filter().SQLTxt();
        constexpr ExportDate dates[] = {ExportDate::Invoice, ExportDate::Customs, ExportDate::Actual};
        if (CBIhracatTar.Visible() && CBIhracatTar.ItemIndex() >= 0)
            options.exportDate = dates[CBIhracatTar.ItemIndex()];
        return options;
    }

    /// While a run goes, the rows are neither gathered nor deleted again. Where a typed row waits, the user is told
    /// so, for the status line then speaks only of the row; a run of the window's own alone shows there where it is.
    bool RunGoes()
    {
        if (!run_.Running())
            return false;
        if (waiting_)
            Warn(waitsForStation_ ? msg::SatirBaskaKullaniciyiBekliyor : msg::SatirPenceredekiIsiBekliyor);
        return true;
    }

    /// For a run of the window's own that waits for another station's gathering or deletion of the unit's rows: the
    /// status line says so, as it does for a row that waits, until the run ends. İptal is not offered, as it is not
    /// while the run goes; closing the window stops it.
    std::function<void()> WaitForStationShown()
    {
        return [this] {
            run_.Post([this] {
                lblDurum.SetCaption(kKayitlarBekleniyor);
                lblDurum.SetVisible(true);
            });
        };
    }

    void TBFatOlClick()
    {
        if (RunGoes())
            return;
        if (mskBitTar.AsDate() < mskBasTar.AsDate()) {
            Warn(msg::BaslangicBitistenSonra);
            AbortAt(mskBasTar);
        }
        const Answer answer = MesajGoster(kKayitlarSilinsinMi, MessageKind::Question);
        if (answer == Answer::Cancel || answer == Answer::None)
            return;
        // The gathering writes the rows anew, and with yes deletes the typed ones too, as the rows' editor would.
        if (!HakVeTarihKilidiKontrol(-1, -1, Access::Add) ||
            (answer == Answer::Yes && !HakVeTarihKilidiKontrol(-1, -1, Access::Delete)))
            return;
        BFormOptions options = Options(answer == Answer::Yes);
        options.whileHeld = WaitForStationShown();
        const BFormEngineKind kind = ChooseBFormEngine();
        // The refusal for want of parameters asks for them, where the user is taken.
        auto parametersMissing = std::make_shared<std::atomic<bool>>(false);
        run_.Start({.subject = {"B Formu", mskBasTar.Text(), "-", mskBitTar.Text()},
                    .run =
                        [options, kind, parametersMissing] {
                            try {
                                GatherBForms(options, kind);
                            } catch (const EBFormParametersMissing&) {
                                *parametersMissing = true;
                                throw;
                            }
                        },
                    .done = [] { return Caption("Faturalardan Oluşturma İşlemi Tamamlandı"); },
                    .stopped = WindowRun::Stopped,
                    .after =
                        [this, parametersMissing](bool) {
                            ShowRowsAfterRun(WithoutAccelerator(TBFatOl.GetCaption()), true);
                            if (*parametersMissing)
                                FocusOnItsPage(Box("MVERGIDAIRESI"));
                        },
                    .failed = msg::OlusturmaHatasi,
                    .ended = [this] { EndWaitForRows(); }});
    }

    void TBSilmeClick()
    {
        if (RunGoes() || !Ask(msg::TumKayitlarSilinsinMi) || !HakVeTarihKilidiKontrol(-1, -1, Access::Delete))
            return;
        // It may wait for another station's gathering, while the window answers.
        run_.Start({.subject = {"B Formu", "Tüm Kayıtları Sil"},
                    .run = [whileHeld = WaitForStationShown()] { DeleteAllBForms(whileHeld); },
                    .done = [] { return Caption(); },
                    .stopped = WindowRun::Stopped,
                    .after = [this](bool) { ShowRowsAfterRun(WithoutAccelerator(TBSilme.GetCaption()), false); },
                    .ended = [this] { EndWaitForRows(); }});
    }

    using Period = std::pair<QDate, QDate>;

    /// The period that the rows stand for, as the gathering keeps it with them; none once every row was deleted.
    static std::optional<Period> GatheredPeriod()
    {
        const DbRow gathered = SelectRow("SELECT TOPLAMA_BASTARIH, TOPLAMA_BITTARIH FROM BFORMMAS");
        if (!gathered || gathered[0].IsNull())
            return std::nullopt;
        return Period{gathered[0].AsDate(), gathered[1].AsDate()};
    }

    /// True when the window's period is the one the rows were gathered for, or the user writes the files for it all
    /// the same. The files take the window's period, which opens on the current month, so that rows gathered for
    /// another one would be filed under the wrong month.
    bool PeriodOfRowsAgrees(const std::optional<Period>& gathered)
    {
        if (!gathered || *gathered == Period{mskBasTar.AsDate(), mskBitTar.AsDate()})
            return true;
        if (Ask(msg::DonemFarkli.Format(FormatDate(gathered->first), FormatDate(gathered->second),
                                        FormatDate(mskBasTar.AsDate()), FormatDate(mskBitTar.AsDate()))))
            return true;
        // The question asks the user who says no to correct the period, which the user is taken to; from the output's
        // choice, once that is closed.
        FocusOnItsPage(mskBasTar);
        return false;
    }

    /// Another station may gather the rows again while the output is chosen: the period that they then stand for is
    /// asked about as the one before was.
    bool PeriodOfRowsStillAgrees(const std::optional<Period>& gathered)
    {
        return gathered == checkedPeriod_ || PeriodOfRowsAgrees(gathered);
    }

    void TBRaporClick()
    {
        // The files and workbooks are written from the stored rows: a row still being typed is saved first, as Kaydet
        // saves it, and a save that is refused stops them, which would otherwise be told written without it.
        xqBForm.UpdateRecord();
        if (RowBeingTyped())
            xqBForm.Post();
        checkedPeriod_ = GatheredPeriod();
        if (!PeriodOfRowsAgrees(checkedPeriod_))
            return;
        if (!IsVersionAtLeast(5, 0, 10)) {
            PrepareBFormXmls();
            return;
        }
        TBFormRaporSor dialog(
            OwnedContext(), [this] { PrepareBFormXmls(); }, [this] { PrepareWorkbooks(); });
        dialog.ShowModal();
    }

    /// Each form's workbook is built even when the other's fails; the failures are told together. Both are built
    /// from one picture of the books, the one whose period is then asked about, as the files are: another station's
    /// gathering meanwhile gives neither a Ba workbook of one gathering and a Bs of another, nor rows of a period that
    /// the user was not asked about. They are built at once, each beside the window on a reader of its own, while a
    /// box asks the user to wait; the web-style desktop, which shows its own box while each file is saved, saves them
    /// one after the other once both are built.
    void PrepareWorkbooks()
    {
        const BFormOptions options = Options(false);
        const BFormEngineKind kind = ChooseBFormEngine();
        const bool webStyle = IsDesktopWebStyle();
        struct Workbook {
            TBFormType type;
            QString path;
            std::unique_ptr<TExcelWriter> writer;
            QString error;
            /// Set by the reader once it reads on the snapshot.
            std::atomic<bool> begun = false;
            /// Opens its connection at once, before the snapshot is taken.
            SnapshotReader reader;
        };
        std::list<Workbook> workbooks;
        for (const TBFormType type : kBFormTypes) {
            Workbook& workbook = workbooks.emplace_back();
            workbook.type = type;
            // Made here, for on the web-style desktop it shows a box until its file is handed over, which is done here
            // too: a box belongs to the window's thread.
            workbook.writer = std::make_unique<TExcelWriter>(webStyle);
            if (!webStyle)
                workbook.path = QDir(GetTempDir()).filePath(NewGuidStr() + ".xlsx");
        }
        const auto build = [&options, kind, webStyle](Workbook& workbook) {
            workbook.begun = true;
            try {
                BuildBFormWorkbook(*workbook.writer, options, kind, workbook.type);
                if (!webStyle && !workbook.writer->SaveAs(workbook.path))
                    throw EFileError(workbook.writer->LastError());
            } catch (const Exception& error) {
                workbook.error = error.Message;
            }
        };
        // They read into what is here: they end before this does, whichever way.
        const auto stopReaders = qScopeGuard([&] {
            for (Workbook& workbook : workbooks)
                workbook.reader.Stop();
        });
        std::optional<TWaitDialog> wait;
        if (!webStyle)
            wait.emplace("Lütfen bekleyiniz.", "Excel dosyalarınız hazırlanıyor...");
        constexpr int kSnapshotStep = 5;
        std::optional<Period> gathered;
        ReadOnOneSnapshot([&] {
            gathered = GatheredPeriod();
            for (Workbook& workbook : workbooks)
                workbook.reader.Start([&build, &workbook] { build(workbook); });
            // Each reader takes the snapshot as it begins, while this transaction holds it; one that the server turned
            // away builds here, on this transaction.
            for (Workbook& workbook : workbooks) {
                while (!workbook.begun && !workbook.reader.Ended())
                    QThread::msleep(kSnapshotStep);
                if (workbook.reader.TurnedAway())
                    workbook.reader.Wait();
            }
        });
        // The window keeps answering meanwhile; the web-style desktop's waits.
        for (Workbook& workbook : workbooks) {
            while (!webStyle && !workbook.reader.Ended()) {
                QCoreApplication::processEvents();
                QThread::msleep(kSnapshotStep);
            }
            workbook.reader.Wait();
        }
        wait.reset();
        if (!PeriodOfRowsStillAgrees(gathered)) {
            for (const Workbook& workbook : workbooks) {
                if (!workbook.path.isEmpty())
                    QFile::remove(workbook.path);
            }
            Abort();
        }
        QStringList failures;
        for (const Workbook& workbook : workbooks) {
            const QString failure = SideOf(workbook.type).reportTitle + ": ";
            if (!workbook.error.isEmpty())
                failures << failure + workbook.error;
            else if (!webStyle)
                Guarded([&] { ShellCalistir("open", workbook.path); });
            else if (!workbook.writer->SaveAs({}))
                failures << failure + workbook.writer->LastError();
        }
        if (!failures.isEmpty())
            throw Exception(failures.join("\n"));
    }

    /// The rows page's field of a reported row's column; none for a column that the page does not show.
    Control* RowField(const QString& column) const
    {
        const std::pair<const char*, Control*> fields[] = {
            {"UNVAN", &NEUnvan}, {"ULKEKODU", &NEUlkeKod}, {"VERGINUMARASI", &NEVergi}, {"TCKIMLIKNO", &netckimlikno}};
        for (const auto& [name, control] : fields) {
            if (column == name)
                return control;
        }
        return nullptr;
    }

    /// A reported row's text that the file could not hold, for the user to mend.
    struct LostRowText {
        QString side;
        int number = 0;
        QString column;
    };

    /// Shows the row on the rows page and takes the user to the field of the column, unless another row is being typed.
    void TakeToRowField(const LostRowText& lost)
    {
        Control* field = RowField(lost.column);
        if (!field || (xqBForm.Editing() && !NewRowHoldsOnlyItsNumber()))
            return;
        if (xqBForm.State() == dsInsert)
            xqBForm.Cancel();
        BFORMPAGECONTROL.SetActivePage(KayitTabSheet);
        if (CBTip.Value() != lost.side) {
            CBTip.SetValue(lost.side);
            ShowRows();
        }
        if (xqBForm.FindKey({Session().Isletme_Kodu, lost.side, lost.number}))
            FocusOnItsPage(*field);
    }

    /// A field of a reported row as the rows page shows it: the side, the row's number and title, and the field's
    /// caption, as Alış kayıtlarının 3 sıra numaralı «Alfa Ltd» satırındaki «Ünvan».
    QString RowFieldPlace(TBFormType type, const DbRow& row, const QString& column) const
    {
        const Control* field = RowField(column);
        const QString caption = field ? FieldCaption(*field) : column;
        const QString side = CBTip.Items().value(CBTip.Values().indexOf(SideOf(type).letter));
        // The title may hold the very character that the file cannot: it is shown without the invisible ones.
        QString title = row["UNVAN"].AsString().simplified();
        title.removeIf([](QChar character) { return character.category() == QChar::Other_Control; });
        const QString number = row["SIRANO"].AsString();
        return (title.isEmpty() ? msg::SatirdakiAlan.Format(side, number, caption)
                                : msg::UnvanliSatirdakiAlan.Format(side, number, title, caption))
            .Text();
    }

    /// Both forms' files are made, with the period of their rows, from one picture of the books: another station's
    /// gathering meanwhile gives neither a Ba file of one gathering and a Bs file of another, nor rows filed under a
    /// period that they do not stand for.
    void PrepareBFormXmls()
    {
        struct File {
            TBFormType type;
            QByteArray bytes;
            QString name;
        };
        std::vector<File> files;
        std::optional<Period> gathered;
        // A text that a file cannot hold takes the user to its field, a party's or a row's, once the output's choice
        // is closed.
        QString lostPartyColumn;
        std::optional<LostRowText> lostRow;
        try {
            ReadOnOneSnapshot([&] {
                gathered = GatheredPeriod();
                for (const TBFormType type : kBFormTypes) {
                    const TBFormXml writer(type, mskBasTar.AsDate(),
                                           CBParaBirim.Visible() ? CBParaBirim.Text() : Session().TamParaBr);
                    const BFormFieldPlaces places{
                        .party = fields_.Placing(lostPartyColumn),
                        .row = [this, type, &lostRow](const DbRow& row, const QString& column) {
                            lostRow = {SideOf(type).letter, row["SIRANO"].AsInteger(), column};
                            return RowFieldPlace(type, row, column);
                        }};
                    files.push_back({type, writer.Process(places), writer.GetFileName()});
                }
            });
        } catch (const EKovrelWarning&) {
            if (lostRow)
                TakeToRowField(*lostRow);
            else
                fields_.TakeTo(lostPartyColumn);
            throw;
        }
        if (!PeriodOfRowsStillAgrees(gathered))
            Abort();
        for (const File& file : files) {
            const QString path = AskSaveFile({.Title = SideOf(file.type).fileTitle,
                                              .Filter = "Xml files (*.xml)|*.XML",
                                              .FileName = file.name,
                                              .DefaultExt = "Xml"});
            if (path.isEmpty())
                continue;
            WriteFileBytes(path, file.bytes);
            if (IsDesktopWebStyle())
                SendWebActionData({webActionDownload, path});
            else if (Ask(msg::DosyaAcilsinMi))
                ShellCalistir("open", path);
        }
    }

    QString tip_ = "A";
    /// The period of the rows as the output was asked for, and agreed to.
    std::optional<Period> checkedPeriod_;
    /// The gathering's connections, its own and its reader's, opened while the user chooses what to gather.
    const ConnectionWarmUp warmUp_{BFormGatheringConnections(ChooseBFormEngine()),
                                   [] { PlanBFormGathering(ChooseBFormEngine()); }};
    TLabel& lblDurum = Add<TLabel>("lblDurum");
    TKovBitButton& btnIptal = Add<TKovBitButton>("btnIptal", "İptal");
    WindowRun run_{*this, lblDurum};
    /// A save or deletion that waits for a run of the window's, and the row as the window showed it then.
    struct WaitingRow {
        RowStep step;
        RowShown shown;
    };
    std::optional<WaitingRow> waiting_;
    QList<WaitingDeletion> deletions_;
    /// The run that goes is the window's wait for another station.
    bool waitsForStation_ = false;

    TXQuery& XQMASTER = AddQuery("XQMASTER", "BFORMMAS", {"ISLETME_KODU", "SUBE_KODU"});
    TDataSource& DSBFORMMAS = AddDataSource("DSBFORMMAS", XQMASTER);
    /// Three parties stand side by side: their names give way, so that the window fits a laptop's screen.
    const PartyFields fields_{*this, DSBFORMMAS, PartyFields::LongTexts::Growing};
    TXQuery& xqBForm = AddQuery("xqBForm", "BFORMUEKR", {"ISLETME_KODU", "ALISSATIS", "SIRANO"});
    TDataSource& dsBForm = AddDataSource("dsBForm", xqBForm);

    TPageControl& BFORMPAGECONTROL = Add<TPageControl>("BFORMPAGECONTROL");
    TTabSheet& TsParam = Add<TTabSheet>("TsParam", "Seçenekler");
    TTabSheet& ParamTabSheet = Add<TTabSheet>("ParamTabSheet", "B Formu Parametreleri");
    TTabSheet& KayitTabSheet = Add<TTabSheet>("KayitTabSheet", "B Formu Kayıtları");

    TDBNEdit& NELimit =
        Add<TDBNEdit>("NELimit", DSBFORMMAS, {.DataField = "BFORMULIMIT", .NDSType = ndstTutar, .Width = 16});
    TDateEdit& mskBasTar = Add<TDateEdit>("mskBasTar");
    TDateEdit& mskBitTar = Add<TDateEdit>("mskBitTar");
    TKovComboBox& CBParaBirim = Add<TKovComboBox>(
        "CBParaBirim", ComboOptions{.Items = {"YTL", "TL"}, .ItemIndex = Session().TamParaBr == "YTL" ? 0 : 1});
    TKovComboBox& CBIhracatTar =
        Add<TKovComboBox>("CBIhracatTar", ComboOptions{.Items = {"Fatura Tarihi", "Gümrük Tarihi", "Fiili Tarih"}});
    TKovCheckBox& chkfatkisit =
        Add<TKovCheckBox>("chkfatkisit", "Faturalardan getirilmeyecek kayıtlar için kısıt girilsin");
    TKovCheckBox& chkDekFisGrup =
        Add<TKovCheckBox>("chkDekFisGrup", "Belge sayısı getirilirken dekont kayıtları fiş noya göre gruplansın", true);
    TKovCheckBox& cbEFat = Add<TKovCheckBox>("cbEFat", "Ebelgeler hariç tutulsun");
    TPanel& pnlclient = Add<TPanel>("pnlclient");
    TViewKisit& vkFatura = Add<TViewKisit>("vkFatura");

    TKovComboBox& CBOnayTip =
        Add<TKovComboBox>("CBOnayTip", DSBFORMMAS,
                          {.Items = {"Serbest Muhasebeci", "Serbest Muhasebeci Mali Müşavir", "Yeminli Mali Müşavir"},
                           .Values = {"S", "M", "Y"},
                           .DataField = "ONAYLAYANTIPI"});
    TKovComboBox& CmbHTip =
        Add<TKovComboBox>("CmbHTip", DSBFORMMAS,
                          {.Items = {"Mükellef", "Kanuni Temsilci"}, .Values = {"K", "T"}, .DataField = "HSVTIPI"});
    TShadowEdit& NEgolge1 = Add<TShadowEdit>("NEgolge1");

    TKovBitButton& TBFatOl = Add<TKovBitButton>("TBFatOl", "Faturalardan Oluştur");
    TKovBitButton& TBSilme = Add<TKovBitButton>("TBSilme", "Tüm Kayıtları Sil");
    TKovBitButton& TBRapor = Add<TKovBitButton>("TBRapor", "Rapor");
    TKovComboBox& CBTip = Add<TKovComboBox>("CBTip", ComboOptions{.Items = {"Alış", "Satış"}, .Values = {"A", "S"}});
    TDBNEdit& NESira = Add<TDBNEdit>("NESira", dsBForm, "SIRANO");
    TKovLabel& NEUnvan_L = Add<TKovLabel>("NEUnvan_L", "Ünvan");
    TDBNEdit& NEUnvan = Add<TDBNEdit>("NEUnvan", dsBForm, "UNVAN");
    TDBNEdit& NEUlkeKod = Add<TDBNEdit>("NEUlkeKod", dsBForm, "ULKEKODU");
    TKovEdit& NEUlkeAd = Add<TKovEdit>("NEUlkeAd", {.ReadOnly = true});
    TDBNEdit& NEVergi = Add<TDBNEdit>("NEVergi", dsBForm, "VERGINUMARASI");
    TDBNEdit& netckimlikno = Add<TDBNEdit>("netckimlikno", dsBForm, "TCKIMLIKNO");
    TDBNEdit& NEBelgSay = Add<TDBNEdit>("NEBelgSay", dsBForm, spare::bformu::BildirilenSayi);
    TDBNEdit& NETutar = Add<TDBNEdit>("NETutar", dsBForm,
                                      {.DataField = spare::bformu::BildirilenTutar, .NDSType = ndstTutar, .Width = 16});
    TDBNEdit& NEKumBelgSay = Add<TDBNEdit>("NEKumBelgSay", dsBForm, "BELGESAYISI");
    TDBNEdit& NEKumTutar =
        Add<TDBNEdit>("NEKumTutar", dsBForm, {.DataField = "TUTAR", .NDSType = ndstTutar, .Width = 16});
    TShadowEdit& edtGolge = Add<TShadowEdit>("edtGolge");
    TKovrelGrid2& BFormXGrid = Add<TKovrelGrid2>("BFormXGrid");
    TKovEdit& txtdiger = Add<TKovEdit>("txtdiger", TotalEdit());
    TKovEdit& txttoplamval = Add<TKovEdit>("txttoplamval", TotalEdit());
    TKovEdit& txtBeyanVal = Add<TKovEdit>("txtBeyanVal", TotalEdit());
};

} // namespace

REGISTER_FORM(TBForm);

} // namespace tavelmor
