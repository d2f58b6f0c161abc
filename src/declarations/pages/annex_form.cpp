// The window of a declaration's annex: its rows as a grid whose columns are the annex's, with the panels that some
// annexes have above and below it. The rows are kept under the page's key; what an annex computes, checks and fetches
// is in the annex_* files beside this one.

#include "declarations/pages/annex_form.h"

#include "core/db/spare_columns.h"
#include "core/db/sql.h"
#include "core/lib/accounting_settings.h"
#include "core/lib/conversions.h"
#include "core/lib/rights.h"
#include "core/lib/version.h"
#include "declarations/framework/register/payroll_link.h"
#include "declarations/lookups/tax_office_table.h"
#include "declarations/pages/annex_calculation.h"
#include "declarations/pages/annex_income_statement.h"
#include "declarations/pages/annex_payroll.h"
#include "declarations/pages/annex_plastic_bags.h"
#include "declarations/pages/annex_recycling.h"
#include "declarations/pages/annex_rows.h"
#include "declarations/pages/annex_rules.h"
#include "declarations/pages/annex_withholding_invoices.h"
#include "platform/formats.h"
#include "platform/message_box.h"
#include "platform/widgets/containers.h"
#include "platform/widgets/label.h"
#include "ui/controls/buttons.h"
#include "ui/controls/check_box.h"
#include "ui/controls/combo_box.h"
#include "ui/controls/edit.h"
#include "ui/controls/radio_group.h"
#include "ui/forms/kov_form.h"
#include "ui/grid/component_grid.h"
#include "ui/grid/grid_box.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScopedValueRollback>

namespace tavelmor::pages {

namespace msg {
constexpr Message VknUnvanEtiketi{2939};
constexpr Message DipnotEtiketi{2940};
constexpr Message KayitlardanGetir{2958};
constexpr Message GelirTablosuHesapYok{2959};
constexpr Message DevirAlanGirilmez{2833};
constexpr Message DevirAlanGirilmeli{3008};
constexpr Message BordroBaglantisiHatali{13760};
constexpr Message UnvanRehberi{11462};
constexpr Message Unvan{13757};
constexpr Message Kod{11515};
constexpr Message MustahsilFaturalarindanGetir{11531};
constexpr Message MustahsilFaturalarindanGetirIpucu{11240};
constexpr Message KayitSayaci{11239};
constexpr Message TevkifatFaturalarindanGetir{11530};
constexpr Message Aciklama{11516};
constexpr Message VergiDairesiKodu{11517};
constexpr Message VergiDairesiAdi{11518};
constexpr Message ParaBirimi{11533};
constexpr Message BirimFiyat{11534};
constexpr Message Urun{11535};
constexpr Message Grup{11536};
constexpr Message Birim{11537};
constexpr Message Tutar{11538};
constexpr Message BolgeProjeKodu{11539};
constexpr Message SerbestBolgeRuhsatNo{11540};
constexpr Message ProjeKodu{11541};
constexpr Message TurKodu{11542};
constexpr Message TurAciklama{11543};
constexpr Message TurAdi{11544};
constexpr Message Oran{11545};
constexpr Message Ad{11546};
constexpr Message CariKod{11547};
constexpr Message Adres{11548};
constexpr Message CariIsim{11549};
constexpr Message BeyannameDetayGirisi{11480};
constexpr Message SatirEkle{11481};
constexpr Message SatirSil{11482};
constexpr Message Temizle{11483};
constexpr Message Sakla{11484};
constexpr Message TekrarOku{11485};
constexpr Message Yapistir{11486};
constexpr Message MustahsilGetir{11487};
constexpr Message TevkifatGetir{11488};
constexpr Message BordrodanGetirDugmesi{11489};
constexpr Message Kanun4447Baslik{11490};
constexpr Message BuTesvikten{11491};
constexpr Message Madde19{11492};
constexpr Message Madde20{11493};
constexpr Message FaaliyetKonusu{11494};
constexpr Message IstisnadanYararlanan{11495};
constexpr Message PatentAsil{11496};
constexpr Message PatentDevir{11497};
constexpr Message InhisariLisans{11498};
constexpr Message DevirAlanNo{11499};
constexpr Message OrtaklikUnvani{11500};
constexpr Message KapanisDahilEdilmesin{11501};
constexpr Message SubelerDahil{11502};
constexpr Message Odeme7440{11503};
constexpr Message DefatenOdeme{11504};
constexpr Message TaksitliOdeme{11505};
constexpr Message Dipnot{11506};
constexpr Message DegisiklikSaklansinMi{11507};
constexpr Message SatirSilinsinMi{11508};
constexpr Message EkranTemizlensinMi{11509};
constexpr Message BasariylaKaydedildi{11510};
constexpr Message TekrarOkunsunMu{11511};
constexpr Message TesvikMaddesiSecin{11512};
constexpr Message UnvanSecin{11513};
constexpr Message Surum5010{11514};
} // namespace msg

namespace {

/// The declaration pages belong to the accounting module.
constexpr int kAnnexModule = 12;

/// The further values of a lookup entry, by the meaning that their list gives them.
const QString kRehber1 = spare::beyanrehber::Ek1;
const QString kRehber2 = spare::beyanrehber::Ek2;

const char* const kIncomeStatement = "gelirTablosu";
const char* const kSinaiGecici = "sinaiGecici";
const char* const kSinai = "sinai";
const char* const kIstihdam = "istihdam";
const char* const kAnnex7440 = "kanun7440";
const char* const kFaaliyetSbg = "gvTevkifatIsyeri";
const char* const kFaaliyetGvt = "gvIadeIsyeri";
const char* const kDovizAnnex = "doviz";
/// The balance sheet's annexes, whose panel names the enterprise.
const char* const kBalanceSheetAnnexes[] = {"aktif",          "pasif",    "dipnot",    kDovizAnnex,
                                            "hisseSenetleri", "ortaklar", "istirakler"};
/// The annexes whose rows are a fixed list.
const char* const kFixedRowAnnexes[] = {"havaKuvvetleri", kIncomeStatement, "aktif", "pasif"};
const char* const kPayrollAnnexes[] = {"gvStopajIsyeri", "gvStopajTerkin", "isyeriSonrasi", "terkinSonrasi"};

/// A pick list of a table of its own: its key and the columns shown beside it.
struct TableList {
    const char* name;
    const char* table;
    const char* key;
    Message keyCaption;
    std::vector<std::pair<const char*, Message>> shown;
};

const TableList kTableLists[] = {
    {"@mustahsilOdeme",
     "MUSTAHSILODEMETUR",
     "TUR_KODU",
     msg::TurKodu,
     {{"ACIKLAMA", msg::Aciklama}, {"GRUP", msg::Grup}}},
    {"@muhtasarOdeme",
     "MUHTASARODEMETUR",
     "TUR_KODU",
     msg::TurKodu,
     {{"ACIKLAMA", msg::Aciklama}, {"GRUP", msg::Grup}}},
    {"@muhtasarBelge", "TBLMUHTASARBELGETUR", "TUR_KODU", msg::TurAciklama, {{"TUR_ACIKLAMA", msg::TurAciklama}}},
    {"@kdvTevkifatTur", "TBLKDVTEVKIFATTUR", "TUR_KODU", msg::TurKodu, {{"TUR_AD", msg::TurAdi}}},
    {"@kdv1Islem", "TBLKDV1ISLEMTUR", "ISLEM_TUR", msg::Kod, {{"ORAN", msg::Oran}, {"ISLEM_AD", msg::Ad}}},
    {"@cariHesap", "CASABIT", "CARI_KOD", msg::CariKod, {{"CARI_ADRES", msg::Adres}, {"CARI_ISIM", msg::CariIsim}}},
};

/// What the fetch button brings.
enum class Fetch {
    None,
    ProducerReceipts,
    SalesWithholding,
    PurchaseWithholding,
    IncomeStatement,
    PlasticBags,
    DomesticGekap,
    ImportedGekap,
    NotCollectedGekap
};

/// The grid as the annex's cells.
class GridCells : public AnnexCells {
public:
    explicit GridCells(TKovCompGrid& grid) : grid_(grid) {}
    int RowCount() const override { return grid_.RowCount(); }
    void SetRowCount(int rows) override { grid_.SetRowCount(rows); }
    QString Cell(int col, int row) const override { return grid_.Cells(col, row); }
    void SetCell(int col, int row, const QString& text) override
    {
        if (grid_.Cells(col, row) != text)
            grid_.SetCells(col, row, text);
    }

private:
    TKovCompGrid& grid_;
};

class TfrmTransaction : public TKovForm {
public:
    explicit TfrmTransaction(const AnnexOpening& opening)
        : opening_(opening), FEkAlan(AnnexDefinition::From(opening.annex)), cells_(kcgTrans)
    {
        SetCaption(msg::BeyannameDetayGirisi);
        pnlUst.SetBold(true);
        Form{Row{tbAddRow, tbDeleteRow, tbTemizle, tbSakla, tbRefresh, tbPaste, tbGetir, tbBordrodanGetir, btnRhb,
                 Stretch{}},
             pnlUst,
             Panel{pnlKanun4447, lblKanun4447, lblTesvik, chbMadde19, chbMadde20},
             Panel{pnlFaaliyetKonusu, Field{msg::FaaliyetKonusu, txtFaaliyetKonusu}},
             Panel{pnlSinaiMulk, Field{Label3, cmbIstisnaKisi}, Field{Label4, edtDevirAlan, VknUnvanEdit, VKNUnvanRhb},
                   Row{CbKapanisDahil, CbSubeDahil, Stretch{}}},
             Panel{RadioPanel, RadioGrp7440},
             Grow{kcgTrans},
             Panel{PnlDipnot, Field{DipnotLbl, Dipnotedit}}}
            .AttachTo(*this);
        SetDesignedSize(150, 26);
        for (Control* hidden : std::initializer_list<Control*>{
                 &tbGetir, &pnlKanun4447, &pnlFaaliyetKonusu, &pnlSinaiMulk, &RadioPanel, &PnlDipnot, &VknUnvanEdit,
                 &VKNUnvanRhb, &CbKapanisDahil, &CbSubeDahil, &neInt, &neDbl, &neStr, &neTarih, &neStrRhb, &neYear})
            hidden->SetVisible(false);
        for (Control* edit : std::initializer_list<Control*>{&neInt, &neDbl, &neStr, &neTarih, &neStrRhb, &neYear})
            edit->Widget().hide();
        // The toolbar's buttons leave the focus where it is when clicked, as their letters with Alt do: what is being
        // typed in a cell is then the grid's for the command to take, where the click took the focus from the cell
        // and the value typed was dropped, a save telling the rows kept without it.
        for (TKovBitButton* button : {&tbAddRow, &tbDeleteRow, &tbTemizle, &tbSakla, &tbRefresh, &tbPaste, &tbGetir})
            button->setFocusPolicy(Qt::TabFocus);
        tbAddRow.OnClick += [this] { tbAddRowClick(); };
        tbDeleteRow.OnClick += [this] { tbDeleteRowClick(); };
        tbTemizle.OnClick += [this] { tbTemizleClick(); };
        tbSakla.OnClick += [this] { tbSaklaClick(); };
        tbRefresh.OnClick += [this] { tbRefreshClick(); };
        tbPaste.OnClick += [this] { tbPasteClick(); };
        tbGetir.OnClick += [this] { tbGetirClick(); };
        btnRhb.OnClick += [this] { btnRhbClick(); };
        tbBordrodanGetir.OnClick += [this] { tbBordrodanGetirClick(); };
        VKNUnvanRhb.OnClick += [this] { VKNUnvanRhbClick(); };
        for (Control* edit :
             std::initializer_list<Control*>{&Dipnotedit, &edtDevirAlan, &txtFaaliyetKonusu, &VknUnvanEdit})
            static_cast<TCustomEdit*>(edit)->OnChange += [this] { SetModified(true); };
        cmbIstisnaKisi.OnChange += [this] { SetModified(true); };
        chbMadde19.OnClick += [this] { SetModified(true); };
        chbMadde20.OnClick += [this] { SetModified(true); };
        RadioGrp7440.OnClick += [this] { SetModified(true); };
        kcgTrans.OnCheckDataValue += [this](int col, int row, bool& allowed) { allowed = MayEdit(col, row); };
        kcgTrans.OnGetDataValue += [this](int col, int, const QString& text) { kcgTransGetDataValue(col, text); };
        kcgTrans.OnSetDataValue += [this](int col, int row, QString& value) { kcgTransSetDataValue(col, row, value); };
        kcgTrans.OnFocusRowChanged += [this](int, int) { SelectedRow = kcgTrans.Row(); };
        ApplyAnnexKind();
        BuildGridColumns();
        LoadStoredRows();
    }

protected:
    /// The grid takes what it needs of the keys; the window acts on none of the rest.
    bool IgnoresDialogKeys() const override { return true; }

    /// F2 in the grid is the annex's own: it opens the cell for typing and, in a cell of codes, the list of its
    /// column, as the button beside the cell does. The accounts' list, whose code no annex takes, is not offered
    /// elsewhere either: on the list's button, where a click leaves the focus, F2 opens the cell's list as the button
    /// does, and in the enterprise's field the list of its own button; the account chosen went nowhere, or into the
    /// enterprise's title.
    void FormKeyDown(KeyStroke& key) override
    {
        const Control* active = ActiveControl();
        const int c = kcgTrans.Col();
        const bool inGrid = c >= 1 && c <= FEkAlan.columns.size() &&
                            (active == &kcgTrans || active == &EditorOf(FEkAlan.columns[c - 1].type));
        if (!key.Handled && key.Is(Qt::Key_F2) && !inGrid) {
            key.Handled = true;
            if (active == &btnRhb)
                btnRhbClick();
            else if (active == &VknUnvanEdit && VKNUnvanRhb.Visible())
                VKNUnvanRhbClick();
            return;
        }
        TKovForm::FormKeyDown(key);
        if (key.Handled || !key.Is(Qt::Key_F2) || !inGrid)
            return;
        key.Handled = true;
        if (active == &kcgTrans)
            kcgTrans.MakeCellReadyToUse(c, kcgTrans.Row());
        if (EditOf(c).Widget().isVisible() && PickListOf(FEkAlan.caption, FEkAlan.uuid, FEkAlan.id, c))
            btnRhbClick();
    }

    /// The rows are typed in the grid: the window opens there, not on the toolbar's first button.
    void FormShow() override
    {
        TKovForm::FormShow();
        kcgTrans.SetFocus();
    }

    bool FormCloseQuery() override
    {
        // A value still being typed in a cell is the grid's as a save takes it, so that closing asks about it too
        // rather than let it go unasked in a window that held no other change.
        if (!KeepTypedCell())
            return false;
        if (!IsModified() || MesajGoster(msg::DegisiklikSaklansinMi, MessageKind::YesNo) != Answer::Yes)
            return true;
        try {
            SaveAnnex();
        } catch (const EAbort&) {
            return false;
        }
        return true;
    }

private:
    void ApplyAnnexKind()
    {
        const auto showGetir = [this](const Caption& caption, Fetch fetch) {
            tbGetir.SetVisible(true);
            tbGetir.SetCaption(caption);
            fetch_ = fetch;
        };
        const auto identityPanel = [this] {
            pnlSinaiMulk.SetVisible(true);
            for (Control* hidden : std::initializer_list<Control*>{&Label3, &cmbIstisnaKisi, &edtDevirAlan})
                hidden->SetVisible(false);
            VknUnvanEdit.SetVisible(true);
            VKNUnvanRhb.SetVisible(true);
            // The caption went with the transfer's number, whose place the title takes.
            Label4.SetVisible(true);
        };
        if (FEkAlan.Is("mustahsil")) {
            showGetir(msg::MustahsilGetir, Fetch::ProducerReceipts);
            tbGetir.SetHint(msg::MustahsilFaturalarindanGetirIpucu);
        } else if (FEkAlan.Is("kdvKesinti"))
            showGetir(msg::TevkifatGetir, Fetch::PurchaseWithholding);
        else if (FEkAlan.Is("kismiTevkifat"))
            showGetir(msg::TevkifatGetir, Fetch::SalesWithholding);
        else if (FEkAlan.Is(kIstihdam))
            pnlKanun4447.SetVisible(true);
        else if (FEkAlan.Is(kSinai))
            pnlSinaiMulk.SetVisible(true);
        if (FEkAlan.Is(kFaaliyetSbg) || FEkAlan.Is(kFaaliyetGvt))
            pnlFaaliyetKonusu.SetVisible(true);
        if (FEkAlan.Is(kSinaiGecici))
            pnlSinaiMulk.SetVisible(true);
        if (FEkAlan.Is(kIncomeStatement)) {
            identityPanel();
            Label4.SetCaption(msg::VknUnvanEtiketi);
            PnlDipnot.SetVisible(true);
            DipnotLbl.SetCaption(msg::DipnotEtiketi);
            Dipnotedit.SetText("");
            showGetir(msg::KayitlardanGetir, Fetch::IncomeStatement);
            // The books' balances came to this statement with 9.0.32; an older host fills it by hand.
            tbGetir.SetVisible(IsVersionAtLeast(9, 0, 32));
            CbSubeDahil.SetVisible(true);
            const int month = opening_.month.toInt();
            const int first = std::max(TavSettings().TavBasAy, 1);
            CbKapanisDahil.SetVisible(month >= 1 && month == (first == 1 ? 12 : first - 1));
        }
        if (IsBalanceSheetAnnex()) {
            identityPanel();
            Label4.SetCaption(msg::OrtaklikUnvani);
        }
        if (FEkAlan.Is("plastikPoset"))
            showGetir(msg::KayitlardanGetir, Fetch::PlasticBags);
        if (FEkAlan.Is("gekapYurtici"))
            showGetir(msg::KayitlardanGetir, Fetch::DomesticGekap);
        if (FEkAlan.Is("gekapIthal"))
            showGetir(msg::KayitlardanGetir, Fetch::ImportedGekap);
        if (FEkAlan.Is("gekapTahsilEdilmeyecek"))
            showGetir(msg::KayitlardanGetir, Fetch::NotCollectedGekap);
        if (FEkAlan.Is(kAnnex7440)) {
            RadioPanel.SetVisible(true);
            RadioGrp7440.SetItemIndex(0);
        }
        bool payroll = FEkAlan.uuid == "muhtasar_isyeri_bilgileri";
        if (opening_.donemTipi == "aylik") {
            payroll = payroll || FEkAlan.uuid == "6b00d3eb-eda3-447e-8358-bf99da4979b5";
            for (const char* caption : kPayrollAnnexes)
                payroll = payroll || FEkAlan.Is(caption);
        }
        tbBordrodanGetir.SetVisible(payroll);
    }

    /// The income statement and the two sides of the balance sheet: their rows are the lines of a code list, each
    /// a code and its title before the amounts.
    bool IsStatement() const { return FEkAlan.Is(kIncomeStatement) || FEkAlan.Is("aktif") || FEkAlan.Is("pasif"); }
    static constexpr int kFirstStatementAmount = 3;

    bool IsBalanceSheetAnnex() const
    {
        for (const char* caption : kBalanceSheetAnnexes) {
            if (FEkAlan.Is(caption))
                return true;
        }
        return false;
    }

    void BuildGridColumns()
    {
        std::vector<TableColumn> columns;
        for (int i = 0; i < FEkAlan.columns.size(); ++i) {
            const AnnexColumn& column = FEkAlan.columns[i];
            TableColumn grid(QString("C%1").arg(i + 1), column.title);
            grid.Aligned(column.type == adInt || column.type == adDbl ? Qt::AlignRight : Qt::AlignLeft);
            grid.ColMaxWidth = true;
            grid.Sortable = false;
            columns.push_back(grid);
        }
        kcgTrans.SetColumns(columns);
        // An annex of few columns spreads them over the window, rather than leave the room to the last one; one of
        // many has them narrowed to the window's width under titles broken over lines, and scrolls only when even so
        // they need more.
        kcgTrans.ColumnAutoWidth = true;
        kcgTrans.WrapTitles = kcgTrans.FitToWidth = true;
        // Room for five-digit row numbers from the start, so that the column does not widen as the rows grow.
        kcgTrans.SetIndicatorRoom("99999");
        for (int i = 0; i < FEkAlan.columns.size(); ++i)
            kcgTrans.SetColumnControl(i + 1, EditorOf(FEkAlan.columns[i].type));
        pnlUst.SetCaption(FEkAlan.caption);
        btnRhb.SetVisible(std::any_of(FEkAlan.columns.cbegin(), FEkAlan.columns.cend(),
                                      [](const AnnexColumn& column) { return column.type == adStrRhb; }));
        for (const char* caption : kFixedRowAnnexes) {
            if (FEkAlan.Is(caption)) {
                tbAddRow.SetEnabled(false);
                tbDeleteRow.SetEnabled(false);
            }
        }
    }

    Control& EditorOf(AnnexDataType type)
    {
        switch (type) {
        case adStr: return neStr;
        case adDbl: return neDbl;
        case adDtTm: return neTarih;
        case adStrRhb: return neStrRhb;
        case adYear: return neYear;
        default: return neInt;
        }
    }

    TCustomEdit& EditOf(int col) { return static_cast<TCustomEdit&>(EditorOf(FEkAlan.columns[col - 1].type)); }

    void LoadStoredRows()
    {
        const AnnexRows rows = LoadAnnexRows(opening_.key, FEkAlan);
        {
            TableUpdate update(kcgTrans);
            kcgTrans.SetRowCount(rows.sheet.RowCount());
            for (int r = 1; r < rows.sheet.RowCount(); ++r) {
                for (int c = 1; c < rows.sheet.ColCount(); ++c)
                    kcgTrans.SetCells(c, r, rows.sheet.Cell(c, r));
            }
        }
        ClearHeader();
        QString vkn;
        QString unvani;
        for (const AnnexHeaderValue& value : rows.header) {
            const auto named = [&](const char* name) { return value.name.contains(QLatin1String(name)); };
            if (FEkAlan.Is(kIstihdam)) {
                if (named("chbMadde19"))
                    chbMadde19.SetChecked(value.value == "1");
                if (named("chbMadde20"))
                    chbMadde20.SetChecked(value.value == "1");
            }
            if ((FEkAlan.Is(kFaaliyetSbg) && named("SBGFaaliyetKonusu")) ||
                (FEkAlan.Is(kFaaliyetGvt) && named("GVTFaaliyetKonusu")))
                txtFaaliyetKonusu.SetText(value.value);
            if ((FEkAlan.Is(kSinaiGecici) && named("istYararIsteyen")) ||
                (FEkAlan.Is(kSinai) && named("SinaiYararIsteyen")))
                cmbIstisnaKisi.SetItemIndex(value.value.toInt());
            if ((FEkAlan.Is(kSinaiGecici) && named("devirTcknVkn")) ||
                (FEkAlan.Is(kSinai) && named("IstisnaDevirTcknVkn")))
                edtDevirAlan.SetText(value.value);
            if (FEkAlan.Is(kIncomeStatement) || IsBalanceSheetAnnex()) {
                if (named("Vkn"))
                    vkn = value.value;
                if (named("Unvani"))
                    unvani = value.value;
                if (FEkAlan.Is(kIncomeStatement) && named("Deger"))
                    Dipnotedit.SetText(value.value);
            }
            if (FEkAlan.Is(kAnnex7440) && named("OdemeSekli7440"))
                RadioGrp7440.SetItemIndex(value.value.toInt() - 1);
        }
        if ((FEkAlan.Is(kIncomeStatement) || IsBalanceSheetAnnex()) && !rows.header.isEmpty())
            VknUnvanEdit.SetText(vkn + "-" + unvani);
        NumberRows();
        SetModified(false);
    }

    /// The panels as the window opens them, before the stored values are put in: read again, they show what is
    /// stored and nothing changed since, as a box ticked and not saved.
    void ClearHeader()
    {
        chbMadde19.SetChecked(false);
        chbMadde20.SetChecked(false);
        cmbIstisnaKisi.SetItemIndex(0);
        for (TKovEdit* edit : {&txtFaaliyetKonusu, &edtDevirAlan, &VknUnvanEdit, &Dipnotedit})
            edit->SetText("");
        if (FEkAlan.Is(kAnnex7440))
            RadioGrp7440.SetItemIndex(0);
    }

    QList<AnnexHeaderValue> HeaderValues() const
    {
        QList<AnnexHeaderValue> header;
        if (FEkAlan.Is(kIstihdam)) {
            if (chbMadde19.Checked())
                header << AnnexHeaderValue{"chbMadde19", "1"};
            if (chbMadde20.Checked())
                header << AnnexHeaderValue{"chbMadde20", "1"};
        }
        if (FEkAlan.Is(kFaaliyetSbg))
            header << AnnexHeaderValue{"SBGFaaliyetKonusu", txtFaaliyetKonusu.Text()};
        if (FEkAlan.Is(kFaaliyetGvt))
            header << AnnexHeaderValue{"GVTFaaliyetKonusu", txtFaaliyetKonusu.Text()};
        if (FEkAlan.Is(kSinaiGecici)) {
            if (!cmbIstisnaKisi.Text().isEmpty())
                header << AnnexHeaderValue{"istYararIsteyen", QString::number(cmbIstisnaKisi.ItemIndex())};
            if (!edtDevirAlan.Text().isEmpty())
                header << AnnexHeaderValue{"devirTcknVkn", edtDevirAlan.Text()};
        }
        if ((FEkAlan.Is(kIncomeStatement) || IsBalanceSheetAnnex()) && !VknUnvanEdit.Text().isEmpty()) {
            const QString text = VknUnvanEdit.Text();
            const int dash = text.indexOf(u'-');
            header << AnnexHeaderValue{"Vkn", dash < 0 ? text : text.left(dash)}
                   << AnnexHeaderValue{"Unvani", dash < 0 ? QString() : text.mid(dash + 1)};
        }
        if (FEkAlan.Is(kIncomeStatement) && !Dipnotedit.Text().isEmpty())
            header << AnnexHeaderValue{"Deger", Dipnotedit.Text()};
        if (FEkAlan.Is(kAnnex7440))
            header << AnnexHeaderValue{"OdemeSekli7440", QString::number(RadioGrp7440.ItemIndex() + 1)};
        if (FEkAlan.Is(kSinai)) {
            if (cmbIstisnaKisi.ItemIndex() > 0)
                header << AnnexHeaderValue{"SinaiYararIsteyen", QString::number(cmbIstisnaKisi.ItemIndex())};
            if (!edtDevirAlan.Text().isEmpty())
                header << AnnexHeaderValue{"IstisnaDevirTcknVkn", edtDevirAlan.Text()};
        }
        return header;
    }

    /// Tells why the panels cannot be stored as they are, and stops.
    void CheckHeader() const
    {
        const auto stop = [](const Caption& text) {
            MesajGoster(text, MessageKind::Warning);
            throw EAbort();
        };
        if (FEkAlan.Is(kIstihdam) && !chbMadde19.Checked() && !chbMadde20.Checked())
            stop(msg::TesvikMaddesiSecin);
        const bool owner = cmbIstisnaKisi.ItemIndex() == 1;
        if ((FEkAlan.Is(kSinaiGecici) || FEkAlan.Is(kSinai)) && owner && !edtDevirAlan.Text().isEmpty())
            stop(msg::DevirAlanGirilmez);
        if (FEkAlan.Is(kSinai) && !owner && edtDevirAlan.Text().isEmpty())
            stop(msg::DevirAlanGirilmeli);
        if (IsBalanceSheetAnnex() && VknUnvanEdit.Text().isEmpty() && !FEkAlan.Is(kDovizAnnex))
            stop(msg::UnvanSecin);
    }

    void SaveAnnex()
    {
        KeepTypedCell();
        if (!IsModified())
            return;
        // The rows are the page's: they are stored under the right to add of its program.
        if (!HakVeTarihKilidiKontrol(kAnnexModule, opening_.program, Access::Add))
            throw EAbort();
        const AnnexCheckContext context{opening_.year.toInt(), opening_.month.toInt(), FTabloTemizlendi};
        if (const std::optional<AnnexProblem> problem = CheckAnnexRows(FEkAlan, cells_, context)) {
            kcgTrans.SelectAndFocusCell(problem->row, problem->col);
            MesajGoster(problem->text, MessageKind::Warning);
            throw EAbort();
        }
        CheckHeader();
        const QString caption = windowTitle();
        const auto restore = qScopeGuard([&] { setWindowTitle(caption); });
        SaveAnnexRows(opening_.key, FEkAlan, cells_, HeaderValues(), [this](int row, int rows) {
            setWindowTitle(msg::KayitSayaci.Format(row, rows).Text());
            repaint();
        });
        SetModified(false);
        FTabloTemizlendi = false;
    }

    /// Stores what is being typed in a cell for the rows to be kept: a date that is none stays as typed, for the
    /// save's check to refuse it at its cell, where it was emptied and the rows were kept without it.
    bool KeepTypedCell()
    {
        const QScopedValueRollback keeping(keepingTyped_, true);
        return kcgTrans.ClearActiveControl();
    }

    bool MayEdit(int col, int row) const
    {
        if (col < 1 || col > FEkAlan.columns.size() || row < 1 || FEkAlan.columns[col - 1].readOnly)
            return false;
        const QString code = kcgTrans.Cells(1, row).trimmed();
        if (FEkAlan.Is(kIncomeStatement))
            return col > 2 && !IsFixedLine(FEkAlan.caption, code) && !IsTotalLine(code);
        if (FEkAlan.Is("aktif"))
            return col > 2 && !(col == 3 && (IsFixedLine(FEkAlan.caption, code) || IsTotalLine(code)));
        // The liabilities are a statement as the assets are: a line's code and title are its code list's, and a
        // group's or a total's amount is worked out from the lines under it.
        if (FEkAlan.Is("pasif"))
            return col > 2 && !(col == kFirstStatementAmount && IsTotalLine(code));
        return true;
    }

    /// A line whose amount the statement works out, a group's or a total's: one typed over kept the figure typed in
    /// place of its sum, and was saved so, as the net sales of 777 beside gross sales of 1.000 and nothing deducted.
    bool IsTotalLine(const QString& code) const
    {
        const QList<StatementTotal>& totals = StatementTotals(FEkAlan.caption);
        return std::any_of(totals.cbegin(), totals.cend(),
                           [&](const StatementTotal& total) { return total.code == code; });
    }

    void kcgTransGetDataValue(int col, const QString& text)
    {
        if (col >= 1 && col <= FEkAlan.columns.size())
            EditOf(col).SetText(text);
        CalculateGridColumns(AnnexChange::None());
    }

    void kcgTransSetDataValue(int col, int row, QString& value)
    {
        if (col < 1 || col > FEkAlan.columns.size())
            return;
        const QString typed = EditOf(col).Text().trimmed();
        switch (const AnnexDataType type = FEkAlan.columns[col - 1].type) {
        case adInt:
        case adDbl: {
            // A point only groups thousands, as the page's fields and the save read a figure: "1234.56" pasted
            // into a cell with Ctrl+V, as a workbook of another language copies it, is no amount of the program's
            // form, where it became 123.456,00; nor is "12,5" a count, where it became 13. Such a text stays as it
            // came, with a beep, as the toolbar's paste leaves one, for the save's check to refuse it at its cell.
            std::optional<Decimal> number = PointsGroupThousands(typed) ? ParseNumber(typed) : std::nullopt;
            if (number && type == adInt && !number->IsWhole())
                number.reset();
            if (!typed.isEmpty() && !number)
                QApplication::beep();
            value = typed.isEmpty() || !number ? typed : FloatToNumberStr(type == adInt ? 0 : 2, false, *number);
            break;
        }
        case adDtTm: {
            QDate date;
            const bool isDate = DataCheck::IsDate(typed, date);
            const bool blank = typed.contains(QRegularExpression("^[\\s._/]*$"));
            value = isDate ? FormatDate(date) : keepingTyped_ && !blank ? typed : QString();
            if (value.isEmpty() && !blank)
                QApplication::beep();
            // The editor then holds no date that is none, so that its own check on leaving finds none to refuse: it
            // stayed open over the emptied cell and took nothing typed into it any more.
            neTarih.SetText(isDate ? value : QString());
            break;
        }
        default: value = typed;
        }
        ApplyCellRules(FEkAlan, cells_, col, row, value);
        kcgTrans.SetCells(col, row, value);
        CalculateGridColumns(AnnexChange::Cell(col, row));
        SetModified(true);
    }

    /// The computed cells after `change`: a row's recycling contribution follows only a change of its own.
    void CalculateGridColumns(const AnnexChange& change = {})
    {
        CalculateAnnexCells(FEkAlan, cells_, IsUnderDepositScheme, change);
    }

    void SetModified(bool modified)
    {
        modified_ = modified;
        // With nothing to save the button looks dimmed, yet a click still confirms that the rows are kept.
        QPalette look = QApplication::palette(&tbSakla);
        if (!modified) {
            const QColor dimmed = look.color(QPalette::Disabled, QPalette::ButtonText);
            look.setColor(QPalette::Active, QPalette::ButtonText, dimmed);
            look.setColor(QPalette::Inactive, QPalette::ButtonText, dimmed);
        }
        tbSakla.setPalette(look);
    }
    bool IsModified() const { return modified_; }

    void NumberRows()
    {
        for (int r = 1; r < kcgTrans.RowCount(); ++r)
            kcgTrans.SetCells(0, r, QString::number(r));
    }

    void ClearRow(int row)
    {
        for (int c = 1; c <= FEkAlan.columns.size(); ++c)
            kcgTrans.SetCells(c, row, QString());
    }

    void ClearTable()
    {
        kcgTrans.ClearActiveControl();
        if (IsStatement()) {
            // A statement's rows are its code list: its amounts go and its lines stay, so that an amount typed next
            // is kept under its line, where on a row without a code it was stored and never read back.
            for (int r = 1; r < kcgTrans.RowCount(); ++r) {
                for (int c = kFirstStatementAmount; c <= FEkAlan.columns.size(); ++c)
                    kcgTrans.SetCells(c, r, QString());
            }
            CalculateGridColumns();
        } else {
            kcgTrans.SetRowCount(2);
            ClearRow(1);
        }
        SetModified(true);
        FTabloTemizlendi = true;
    }

    void tbAddRowClick()
    {
        kcgTrans.ClearActiveControl();
        const int row = kcgTrans.RowCount();
        kcgTrans.SetRowCount(row + 1);
        ClearRow(row);
        kcgTrans.SelectAndFocusCell(row, 1);
        NumberRows();
        SetModified(true);
    }

    void tbDeleteRowClick()
    {
        kcgTrans.ClearActiveControl();
        if (kcgTrans.RowCount() == 2) {
            ClearTable();
            NumberRows();
            return;
        }
        // Nothing is chosen before a data cell was.
        if (SelectedRow < 1 || SelectedRow >= kcgTrans.RowCount())
            return;
        if (MesajGoster(msg::SatirSilinsinMi, MessageKind::YesNo) != Answer::Yes)
            return;
        const int last = kcgTrans.RowCount() - 1;
        for (int r = SelectedRow; r < last; ++r) {
            for (int c = 1; c <= FEkAlan.columns.size(); ++c)
                kcgTrans.SetCells(c, r, kcgTrans.Cells(c, r + 1));
        }
        kcgTrans.SetRowCount(last);
        NumberRows();
        SetModified(true);
    }

    void tbTemizleClick()
    {
        if (MesajGoster(msg::EkranTemizlensinMi, MessageKind::YesNo) == Answer::Yes)
            ClearTable();
        NumberRows();
    }

    void tbSaklaClick()
    {
        SaveAnnex();
        MesajGoster(msg::BasariylaKaydedildi);
    }

    void tbRefreshClick()
    {
        kcgTrans.ClearActiveControl();
        if (IsModified() && MesajGoster(msg::TekrarOkunsunMu, MessageKind::YesNo) != Answer::Yes)
            return;
        ClearTable();
        LoadStoredRows();
    }

    void tbPasteClick()
    {
        kcgTrans.ClearActiveControl();
        const QString text = PastedBlock(QGuiApplication::clipboard()->text());
        if (text.isEmpty())
            return;
        const QList<QStringList> lines = PastedRows(text);
        // A statement's lines are its code list's: what is pasted goes into their amounts alone, never over a line's
        // code or title, and no further than its last line. Pasted over the codes, the amounts counted in no total
        // and went with the titles as the list was read again; a row added below the list was kept and never read
        // back.
        const int c0 = std::max(kcgTrans.Col(), IsStatement() ? kFirstStatementAmount : 1);
        const int r0 = std::max(kcgTrans.Row(), 1);
        int count = int(lines.size());
        if (IsStatement())
            count = std::min(count, kcgTrans.RowCount() - r0);
        else if (r0 + count > kcgTrans.RowCount() - 1)
            kcgTrans.SetRowCount(r0 + count);
        int widest = 0;
        for (int i = 0; i < count; ++i) {
            const QStringList& fields = lines[i];
            int pasted = 0;
            for (; pasted < fields.size() && c0 + pasted <= FEkAlan.columns.size(); ++pasted)
                kcgTrans.SetCells(c0 + pasted, r0 + i, fields[pasted]);
            widest = std::max(widest, pasted);
            // A row pasted from a workbook carries its shares and rates. The pasted texts stay as they came, but for
            // what the rules make of a typed one too: a statement line that is never negative loses its sign.
            QList<int> written;
            for (int j = 0; j < pasted; ++j)
                written << c0 + j;
            ApplyRulesOfWritten(written, r0 + i);
        }
        CalculateGridColumns({r0, r0 + count - 1, c0, c0 + widest - 1});
        NumberRows();
        SetModified(true);
    }

    /// The cells that hang on those written in the row, left as they stand, are worked out as for typed ones, in
    /// the order given.
    void ApplyRulesOfWritten(const QList<int>& written, int r)
    {
        for (const int c : written) {
            const QString text = kcgTrans.Cells(c, r);
            QString value = text;
            ApplyCellRules(FEkAlan, cells_, c, r, value);
            if (value != text)
                kcgTrans.SetCells(c, r, value);
        }
    }

    /// The clipboard's text without the blanks and line breaks around it, but for the tabs that lead the first line of
    /// a block of lines: they stand for the block's empty first cells. Dropped, they moved that line's cells into the
    /// columns before theirs, out of line with the lines under it. A single line has none under it: its leading tabs
    /// go with the blanks, and its first field lands in the current cell. A text of blanks, tabs and line breaks alone
    /// is none.
    static QString PastedBlock(const QString& text)
    {
        const QString block = text.trimmed();
        if (block.isEmpty())
            return block;
        qsizetype start = 0;
        while (text.at(start).isSpace())
            ++start;
        qsizetype lineStart = start;
        while (lineStart > 0 && text.at(lineStart - 1) != u'\n' && text.at(lineStart - 1) != u'\r')
            --lineStart;
        const QString kept = QString(text.mid(lineStart, start - lineStart).count(u'\t'), u'\t') + block;
        return PastedRows(kept).size() > 1 ? kept : block;
    }

    /// A pasted text's rows of fields: each line break ends a row and each tab a field, and a field that begins with
    /// a quote is read as quoted up to its closing quote, line breaks included, as a workbook copies a cell that holds
    /// one. A quote that none closes quotes the rest of its line.
    static QList<QStringList> PastedRows(const QString& text)
    {
        QList<QStringList> rows;
        QStringList fields;
        QString field;
        bool atStart = true;
        const auto lineEnd = [&](int from) {
            const int cr = text.indexOf(u'\r', from);
            const int lf = text.indexOf(u'\n', from);
            return cr < 0 ? (lf < 0 ? int(text.size()) : lf) : lf < 0 ? cr : std::min(cr, lf);
        };
        for (int i = 0; i < text.size();) {
            const QChar ch = text[i];
            if (atStart && ch == u'"') {
                atStart = false;
                int j = i + 1;
                for (; j < text.size(); ++j) {
                    if (text[j] == u'"' && j + 1 < text.size() && text[j + 1] == u'"')
                        field += text[++j];
                    else if (text[j] == u'"')
                        break;
                    else
                        field += text[j];
                }
                if (j < text.size()) {
                    i = j + 1;
                } else {
                    const int end = lineEnd(i + 1);
                    field = text.mid(i + 1, end - i - 1).replace(QLatin1String("\"\""), QLatin1String("\""));
                    i = end;
                }
            } else if (ch == u'\t') {
                fields << std::exchange(field, QString());
                atStart = true;
                ++i;
            } else if (ch == u'\r' || ch == u'\n') {
                fields << std::exchange(field, QString());
                rows << std::exchange(fields, QStringList());
                atStart = true;
                i += ch == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n' ? 2 : 1;
            } else {
                field += ch;
                atStart = false;
                ++i;
            }
        }
        fields << field;
        rows << fields;
        return rows;
    }

    /// The pick list of the taxpayers named in the annex of how profit is determined, of the page's key: all of them,
    /// or those keeping the kind of books given.
    TKovGridBoxParams TitlesList(const QString& kindOfBooks)
    {
        TKovGridBoxParams box{.AOwner = this, .Caption = msg::UnvanRehberi};
        box.SQL = "SELECT UNVAN FROM BEYANUNVAN WHERE BEYANKOD = :kod AND KAYNAKADI = :kaynak AND KAYITTIP = 'S' "
                  "AND VDKOD = COALESCE(:vd, '')";
        box.SQLParams = {
            {"kod", opening_.key.beyanKod}, {"kaynak", opening_.key.kaynakAdi}, {"vd", opening_.key.vdKod}};
        if (!kindOfBooks.isEmpty()) {
            box.SQL += " AND TESPITSEKLI = :tespit";
            box.SQLParams << Param("tespit", kindOfBooks);
        }
        box.SQL += QString(" ORDER BY ") + spare::beyanbasim::EkSatirNo;
        box.Columns = {TableColumn("UNVAN", msg::Unvan)};
        box.ReturnField = "UNVAN";
        return box;
    }

    /// The enterprise of a statement: a taxpayer of the balance sheet's, or of the income statement's with a balance
    /// sheet, from the annex of how profit is determined.
    void VKNUnvanRhbClick()
    {
        TKovGridBoxParams box = TitlesList(IsBalanceSheetAnnex() ? QString() : QString("2"));
        ShowGridBox(box);
        const QString title = box.ResultValues().value(0);
        if (!title.isEmpty())
            VknUnvanEdit.SetText(title);
    }

    /// Offers the pick list of the current column, and puts the chosen code into its cell, with what hangs on it.
    void btnRhbClick()
    {
        const int c = kcgTrans.Col();
        const int r = kcgTrans.Row();
        const std::optional<AnnexPickList> pick = PickListOf(FEkAlan.caption, FEkAlan.uuid, FEkAlan.id, c);
        if (c < 1 || r < 1 || !pick)
            return;
        TKovGridBoxParams box{.AOwner = this, .Caption = pick->title};
        if (pick->list.startsWith("@unvan")) {
            box = TitlesList(pick->list.mid(qsizetype(qstrlen("@unvan"))));
            box.Caption = pick->title;
        } else if (pick->list.startsWith("@vergiDaireleri")) {
            EnsureTaxOffices();
            box.SQL = "SELECT VDKOD, VDAD FROM BYNVERGIDAIRE ORDER BY VDKOD";
            box.Columns = {TableColumn("VDKOD", msg::VergiDairesiKodu), TableColumn("VDAD", msg::VergiDairesiAdi)};
            box.ReturnField = "VDKOD";
        } else if (const auto table = std::ranges::find_if(
                       kTableLists, [&](const TableList& list) { return pick->list == list.name; });
                   table != std::end(kTableLists)) {
            QStringList fields{table->key};
            box.Columns = {TableColumn(table->key, table->keyCaption)};
            for (const auto& [field, caption] : table->shown) {
                fields << field;
                box.Columns.push_back(TableColumn(field, caption));
            }
            box.SQL = QString("SELECT %1 FROM %2 ORDER BY %3").arg(fields.join(", "), table->table, table->key);
            box.ReturnField = table->key;
        } else if (pick->list == "@bolgeProje" || pick->list == "@serbestBolgeRuhsat") {
            // The codes entered in the other annex, of every period.
            const bool region = pick->list == "@bolgeProje";
            const QString column = region ? "ISYERIBOLGEVEPROJEKODU" : "SERBESTBOLGEVERUHSATNO";
            box.SQL = QString("SELECT DISTINCT %1 FROM %2 WHERE KAYNAKADI = :kaynak AND KAYITTIP = 'S' ORDER BY %1")
                          .arg(column, region ? "BOLGEVEPROJEKODU" : "SBOLGERUHSATNO");
            box.SQLParams = {{"kaynak", opening_.key.kaynakAdi}};
            box.Columns = {TableColumn(column, region ? msg::BolgeProjeKodu : msg::SerbestBolgeRuhsatNo)};
            box.ReturnField = column;
        } else if (pick->list == "@projeKodu") {
            box.SQL = "SELECT DISTINCT ALANDEGER FROM BEYANBASIM WHERE BEYANKOD = :kod AND KAYNAKADI = :kaynak "
                      "AND KAYITTIP = 'S' AND VDKOD = COALESCE(:vd, '') AND DUZELTMEYAPANKUL = 'Ek30' "
                      "AND ALANADI LIKE '%kanun6550IsyeriProjeKodu%' AND TRIM(ALANDEGER) <> '' ORDER BY ALANDEGER";
            box.SQLParams = {
                {"kod", opening_.key.beyanKod}, {"kaynak", opening_.key.kaynakAdi}, {"vd", opening_.key.vdKod}};
            box.Columns = {TableColumn("ALANDEGER", msg::ProjeKodu)};
            box.ReturnField = "ALANDEGER";
        } else if (pick->list.startsWith("@urunler")) {
            box.SQL = "SELECT KOD, FIYATBIRIM, TUTAR, AD, GRUP FROM TBLGEKAPURUNLER ORDER BY KOD";
            box.Columns = {TableColumn("KOD", msg::Kod), TableColumn("FIYATBIRIM", msg::ParaBirimi),
                           TableColumn("TUTAR", msg::BirimFiyat), TableColumn("AD", msg::Urun),
                           TableColumn("GRUP", msg::Grup)};
            box.ReturnField = "KOD";
        } else if (pick->list == "@oncekidepozito") {
            box.SQL = "SELECT KOD, " + kRehber2 + ", DEGER, " + kRehber1 +
                      ", ACIKLAMA FROM TBLBEYANREHBER WHERE TAG = 'oncekidepozito' "
                      "ORDER BY SIRA, KOD";
            box.Columns = {TableColumn("KOD", msg::Kod), TableColumn(kRehber2, msg::Birim),
                           TableColumn("DEGER", msg::Tutar), TableColumn(kRehber1, msg::Urun),
                           TableColumn("ACIKLAMA", msg::Grup)};
            box.ReturnField = "KOD";
        } else {
            // One or more TAGs of the code lists, each of them whole or only one code of it.
            QStringList fields;
            if (pick->columns.isEmpty()) {
                fields = {"KOD", "ACIKLAMA"};
                box.Columns = {TableColumn("KOD", msg::Kod), TableColumn("ACIKLAMA", msg::Aciklama)};
            }
            for (const auto& [field, caption] : pick->columns) {
                fields << field;
                box.Columns.push_back(TableColumn(field, caption));
            }
            if (!fields.contains("KOD"))
                fields.prepend("KOD");
            QStringList lists;
            for (const QString& tag : pick->list.split(u'|')) {
                const QString n = QString::number(lists.size());
                QString condition = "TAG = :tag" + n;
                box.SQLParams << Param("tag" + n, tag.section(u'=', 0, 0));
                if (tag.contains(u'=')) {
                    condition += " AND KOD = :kod" + n;
                    box.SQLParams << Param("kod" + n, tag.section(u'=', 1));
                }
                lists << u'(' + condition + u')';
            }
            box.SQL = QString("SELECT %1 FROM TBLBEYANREHBER WHERE %2 ORDER BY SIRA, KOD")
                          .arg(fields.join(", "), lists.join(" OR "));
            box.ReturnField = "KOD";
        }
        ShowGridBox(box);
        const QString code = box.ResultValues().value(0);
        if (code.isEmpty())
            return;
        const QString chosen = pick->list == "@cariHesap" ? FillFromAccount(code, r) : code;
        // The cells that the choice writes, whose rules are then worked out as for typed ones, so that a computed
        // cell follows them: a rate brought after the base was typed gives the VAT withheld on it. A code that goes
        // into the cell's open editor has its rules worked out as the editor is left.
        QList<int> written;
        if (neStrRhb.Widget().isVisible()) {
            neStrRhb.SetText(chosen);
        } else {
            kcgTrans.SetCells(c, r, chosen);
            written << c;
        }
        for (const auto& [col, text] : FillsOfChoice(FEkAlan.caption, FEkAlan.uuid, c, code)) {
            kcgTrans.SetCells(col, r, text);
            written << col;
        }
        FillFromProduct(pick->list, code, r);
        // A partial withholding's kind of transaction brings its ratio.
        if (pick->list == "@kdv1Islem") {
            const DbRow kind = SelectRow("SELECT ORAN FROM TBLKDV1ISLEMTUR WHERE ISLEM_TUR = :kod", {{"kod", code}});
            if (kind)
                kcgTrans.SetCells(10, r, kind["ORAN"].AsString());
        }
        // The withholding's kind of transaction brings its rate, but for the kind that has none of its own.
        if (FEkAlan.Is("kdvKesinti") && c == 1 && code != "250") {
            const DbRow rate = SelectRow("SELECT " + kRehber1 +
                                             " FROM TBLBEYANREHBER WHERE TAG = 'KDVKesintiIslemTuru' AND KOD = :kod",
                                         {{"kod", code}});
            if (rate) {
                kcgTrans.SetCells(9, r, rate[kRehber1].AsString());
                written << 9;
            }
        }
        ApplyRulesOfWritten(written, r);
        CalculateGridColumns(AnnexChange::Row(r));
        SetModified(true);
    }

    /// A payee chosen by its current account brings its name, split at its last blank into the surname (or title)
    /// of column 2 and the name that the chosen cell takes, its address, its numbers and, abroad, its country's code.
    QString FillFromAccount(const QString& code, int r)
    {
        const DbRow account =
            SelectRow("SELECT C.CARI_ISIM, C.CARI_ADRES, C.VERGI_NUMARASI, C.ULKE_KODU, E.TCKIMLIKNO FROM CASABIT C "
                      "LEFT JOIN CASABITEK E ON E.CARI_KOD = C.CARI_KOD WHERE C.CARI_KOD = :kod",
                      {{"kod", code}});
        if (!account)
            return code;
        const QString name = account["CARI_ISIM"].AsString().trimmed();
        const qsizetype blank = name.lastIndexOf(u' ');
        kcgTrans.SetCells(2, r, blank < 0 ? name : name.left(blank));
        kcgTrans.SetCells(3, r, account["CARI_ADRES"].AsString());
        kcgTrans.SetCells(4, r, account["VERGI_NUMARASI"].AsString());
        kcgTrans.SetCells(5, r, account["TCKIMLIKNO"].AsString());
        const QString country = account["ULKE_KODU"].AsString().trimmed();
        if (!country.isEmpty() && country != "TR") {
            const DbRow listed =
                SelectRow("SELECT KOD FROM TBLBEYANREHBER WHERE TAG = 'ulkekodlari' AND " + kRehber1 + " = :ulke",
                          {{"ulke", country}});
            if (listed)
                kcgTrans.SetCells(14, r, listed["KOD"].AsString());
        }
        return blank < 0 ? name : name.mid(blank + 1);
    }

    /// A product chosen in a recycling contribution's row brings its unit contribution, and nothing owed under the
    /// deposit scheme where the list says so ("@urunler+"); a product of the previous year's deposits its own.
    void FillFromProduct(const QString& list, const QString& code, int r)
    {
        if (list.startsWith("@urunler")) {
            const DbRow product = SelectRow(
                "SELECT TUTAR, FIYATBIRIM, OLCUBIRIM, DEPOZITO FROM TBLGEKAPURUNLER WHERE KOD = :kod", {{"kod", code}});
            if (!product)
                return;
            kcgTrans.SetCells(3, r,
                              UnitContributionText(product["TUTAR"].AsDecimal(), product["FIYATBIRIM"].AsString(),
                                                   product["OLCUBIRIM"].AsString()));
            if (list.endsWith(u'+') && product["DEPOZITO"].AsInteger() == 1)
                kcgTrans.SetCells(5, r, AnnexAmount(0));
        } else if (list == "@oncekidepozito") {
            const DbRow deposit = SelectRow("SELECT DEGER, " + kRehber2 +
                                                " FROM TBLBEYANREHBER WHERE TAG = 'oncekidepozito' AND KOD = :kod",
                                            {{"kod", code}});
            if (deposit)
                kcgTrans.SetCells(3, r, AnnexAmount(deposit["DEGER"].AsDecimal()) + " " + deposit[kRehber2].AsString());
        }
    }

    /// The rows that the payroll package has worked out for the annex, in place of those the grid holds.
    void tbBordrodanGetirClick()
    {
        const std::optional<TPaketBaglantiBilgileri> link = GetPaketBaglantisi();
        if (!link) {
            Tell(msg::BordroBaglantisiHatali);
            return;
        }
        const PayrollRows kind = PayrollRowsOf(FEkAlan);
        if (kind == PayrollRows::None)
            return;
        kcgTrans.ClearActiveControl();
        if (!ImportPayrollRows(*link, kind, opening_.personelSirket.split(u',', Qt::SkipEmptyParts),
                               opening_.year.toInt(), opening_.month.toInt(), cells_))
            return;
        FTabloTemizlendi = true;
        NumberRows();
        SetModified(true);
    }

    void tbGetirClick()
    {
        kcgTrans.ClearActiveControl();
        switch (fetch_) {
        case Fetch::None: return;
        case Fetch::IncomeStatement: FetchIncomeStatement(); return;
        case Fetch::PurchaseWithholding:
        case Fetch::SalesWithholding:
            if (MesajGoster(msg::TevkifatFaturalarindanGetir, MessageKind::YesNo) == Answer::Yes &&
                FetchWithholdingInvoices(fetch_ == Fetch::PurchaseWithholding, opening_.start, opening_.end, cells_)) {
                NumberRows();
                SetModified(true);
            }
            return;
        case Fetch::ProducerReceipts:
            if (MesajGoster(msg::MustahsilFaturalarindanGetir, MessageKind::YesNo) == Answer::Yes) {
                FetchProducerReceipts(opening_.start, opening_.end, cells_);
                NumberRows();
                SetModified(true);
            }
            return;
        case Fetch::PlasticBags: Fetched(FetchPlasticBagQuantities(opening_.start, opening_.end, cells_)); return;
        case Fetch::DomesticGekap: FetchedGekap(FetchDomesticGekap(opening_.start, opening_.end, cells_)); return;
        case Fetch::ImportedGekap: FetchedGekap(FetchImportedGekap(opening_.start, opening_.end, cells_)); return;
        case Fetch::NotCollectedGekap: Fetched(FetchNotCollectedGekap(opening_.start, opening_.end, cells_)); return;
        }
    }

    /// Rows that a fetch brought in place of the grid's, their columns worked out as typing them would.
    void Fetched(bool any)
    {
        if (!any)
            return;
        NumberRows();
        CalculateGridColumns();
        SetModified(true);
    }

    /// The contribution of each product group as its documents charged it: worked out again from the quantity, which
    /// is rounded up, it would be more. A product under the deposit scheme owes nothing, as when it is typed.
    void FetchedGekap(bool any)
    {
        if (!any)
            return;
        NumberRows();
        ClearDepositContributions(FEkAlan, cells_, IsUnderDepositScheme);
        SetModified(true);
    }

    void FetchIncomeStatement()
    {
        IncomeStatementPeriod period{opening_.year.toInt(), opening_.month.toInt(), opening_.donemTipi,
                                     CbSubeDahil.Checked(), CbKapanisDahil.Visible() && !CbKapanisDahil.Checked()};
        const QMap<int, Decimal> amounts = IncomeStatementAmounts(period);
        if (amounts.isEmpty()) {
            MesajGoster(msg::GelirTablosuHesapYok);
            return;
        }
        WriteIncomeStatement(amounts, cells_);
        CalculateGridColumns();
        SetModified(true);
    }

    const AnnexOpening opening_;
    const AnnexDefinition FEkAlan;
    bool modified_ = false;
    /// Set while a save or the close takes the cell being typed.
    bool keepingTyped_ = false;
    bool FTabloTemizlendi = false;
    int SelectedRow = 0;
    Fetch fetch_ = Fetch::None;

    TKovBitButton& tbAddRow = Add<TKovBitButton>("tbAddRow", msg::SatirEkle);
    TKovBitButton& tbDeleteRow = Add<TKovBitButton>("tbDeleteRow", msg::SatirSil);
    TKovBitButton& tbTemizle = Add<TKovBitButton>("tbTemizle", msg::Temizle);
    TKovBitButton& tbSakla = Add<TKovBitButton>("tbSakla", msg::Sakla);
    TKovBitButton& tbRefresh = Add<TKovBitButton>("tbRefresh", msg::TekrarOku);
    TKovBitButton& tbPaste = Add<TKovBitButton>("tbPaste", msg::Yapistir);
    TKovBitButton& tbGetir = Add<TKovBitButton>("tbGetir", msg::MustahsilGetir);
    TKovBitButton& tbBordrodanGetir = Add<TKovBitButton>("tbBordrodanGetir", msg::BordrodanGetirDugmesi);
    // The list of the current column's codes, under the lookup's own picture.
    TKovBitButton& btnRhb = Add<TKovBitButton>("btnRhb", "NR", nbtnRehber);
    TLabel& pnlUst = Add<TLabel>("pnlUst");
    TPanel& pnlKanun4447 = Add<TPanel>("pnlKanun4447");
    TLabel& lblKanun4447 = Add<TLabel>("lblKanun4447", msg::Kanun4447Baslik);
    TLabel& lblTesvik = Add<TLabel>("lblTesvik", msg::BuTesvikten);
    TKovCheckBox& chbMadde19 = Add<TKovCheckBox>("chbMadde19", msg::Madde19);
    TKovCheckBox& chbMadde20 = Add<TKovCheckBox>("chbMadde20", msg::Madde20);
    TPanel& pnlFaaliyetKonusu = Add<TPanel>("pnlFaaliyetKonusu");
    TKovEdit& txtFaaliyetKonusu = Add<TKovEdit>("txtFaaliyetKonusu", {.MaxLength = 200, .Width = 60});
    TPanel& pnlSinaiMulk = Add<TPanel>("pnlSinaiMulk");
    TLabel& Label3 = Add<TLabel>("Label3", msg::IstisnadanYararlanan);
    TKovComboBox& cmbIstisnaKisi =
        Add<TKovComboBox>("cmbIstisnaKisi", {.Items = {"", msg::PatentAsil, msg::PatentDevir, msg::InhisariLisans}});
    TLabel& Label4 = Add<TLabel>("Label4", msg::DevirAlanNo);
    TKovEdit& edtDevirAlan = Add<TKovEdit>("edtDevirAlan", {.TypeOfField = taInteger, .MaxLength = 11, .Width = 14});
    TKovEdit& VknUnvanEdit = Add<TKovEdit>("VknUnvanEdit", {.MaxLength = 200, .Width = 50});
    TKovBitButton& VKNUnvanRhb = Add<TKovBitButton>("VKNUnvanRhb", "...");
    TKovCheckBox& CbKapanisDahil = Add<TKovCheckBox>("CbKapanisDahil", msg::KapanisDahilEdilmesin);
    TKovCheckBox& CbSubeDahil = Add<TKovCheckBox>("CbSubeDahil", msg::SubelerDahil);
    TPanel& RadioPanel = Add<TPanel>("RadioPanel");
    TRadioGroup& RadioGrp7440 =
        Add<TRadioGroup>("RadioGrp7440", {.Caption = msg::Odeme7440, .Items = {msg::DefatenOdeme, msg::TaksitliOdeme}});
    TKovCompGrid& kcgTrans = Add<TKovCompGrid>("kcgTrans");
    TPanel& PnlDipnot = Add<TPanel>("PnlDipnot");
    TLabel& DipnotLbl = Add<TLabel>("DipnotLbl", msg::Dipnot);
    TKovEdit& Dipnotedit = Add<TKovEdit>("Dipnotedit", {.MaxLength = 500, .Width = 60});
    TKovEdit& neInt = Add<TKovEdit>("neInt", {.TypeOfField = taInteger, .MaxLength = 7});
    TKovEdit& neDbl = Add<TKovEdit>("neDbl", {.TypeOfField = taDouble, .MaxLength = 24, .NDSType = ndstTutar});
    TKovEdit& neStr = Add<TKovEdit>("neStr");
    TDateEdit& neTarih = Add<TDateEdit>("neTarih");
    TKovEdit& neStrRhb = Add<TKovEdit>("neStrRhb");
    TKovEdit& neYear = Add<TKovEdit>("neYear", {.TypeOfField = taInteger, .MaxLength = 4});
    GridCells cells_;
};

} // namespace

void ShowAnnex(const AnnexOpening& opening)
{
    if (AnnexDefinition::From(opening.annex).Is("mustahsil") && !IsVersionAtLeast(5, 0, 10)) {
        MesajGoster(msg::Surum5010);
        return;
    }
    TfrmTransaction window(opening);
    window.ShowModal();
}

} // namespace tavelmor::pages
