// Program 12/224: the opening lines of the carried-forward VAT list, taken from the purchase invoices of a company of
// the suite, or typed freely. The navigator's buttons save, delete and clear the line on the screen; the grid lists
// the business unit's lines, and a double click brings one back to change it. Lines can also come from a workbook.

#include "core/db/sql.h"
#include "core/lib/conversions.h"
#include "core/lib/rights.h"
#include "core/lib/sql_text.h"
#include "core/session/modules.h"
#include "core/session/session.h"
#include "ledger/vatlists/carried_forward_openings.h"
#include "ledger/vatlists/carried_forward_vat.h"
#include "platform/clock.h"
#include "platform/dates.h"
#include "platform/errors.h"
#include "platform/message_box.h"
#include "platform/table/table_view.h"
#include "ui/controls/controls.h"
#include "ui/controls/focus_on_page.h"
#include "ui/controls/link_label.h"
#include "ui/controls/lookup_button.h"
#include "ui/excel/import_row.h"
#include "ui/forms/data_import.h"
#include "ui/forms/kov_form.h"
#include "ui/forms/navigator.h"
#include "ui/links/form_link.h"

#include <QScopeGuard>

namespace tavelmor {
namespace {

namespace msg {
constexpr Message Evet{858};
constexpr Message Hayir{859};
constexpr Message SilinsinMi{1398, kGeneralMessageModule};
constexpr Message EklemeHakkiYok{2895, 4};
constexpr Message DegistirmeHakkiYok{2896, 4};
constexpr Message SilmeHakkiYok{2897, 4};
constexpr Message SerbestSutunu{2941};
constexpr Message SerbestBasligi{2861};
constexpr Message SerbestBos{2944};
constexpr Message SirketBos{2945};
constexpr Message FaturaNoBos{2946};
constexpr Message CariKodBos{2947};
constexpr Message KalanSifirdanKucuk{2948};
constexpr Message TarihYok{2949};
constexpr Message StokKoduBos{2950};
constexpr Message KalemMiktarYok{2951};
constexpr Message KdvOranYok{2952};
constexpr Message VudFiyatYok{2953};
constexpr Message KalanFazla{2954};
constexpr Message BaskaSirket{2955};
constexpr Message SirketteKiSifreniz{1820};
constexpr Message KalemSiraYok{2956};
constexpr Message KalanEksi{2957};
// Takes one argument, the name of the company, filled in by SirketSifreKontrol when the password
// there is not accepted.
constexpr Message DevirGormeYetkisiYok{14746};
// Takes two numbers in this order, the unit's code and then the branch's, as SatirYukle passes
// them.
constexpr Message BaskaSubedeGirilmis{14747};
constexpr Message DevirSatiriSilinmis{14748};
constexpr Message FasonKapali{14749};
} // namespace msg

/// A row of a workbook of opening lines, each column bound to the field it fills.
struct TYukKdvExcelData : TFormExcelData {
    // Kept as text rather than as a flag, so that DataImportValidation can tell an empty cell,
    // which it refuses, from a plain no.
    QString FSerbest;
    QString FSirketIsmi;
    QString FAlisFatNo;
    QDate FTarih;
    QString FCariKod;
    QString FResmiBelgeNo;
    QString FGGbNo;
    int FKalemSiraNo = 0;
    QString FStokKodu;
    Decimal FKalemMik;
    Decimal FKalanMik;
    Decimal FKdvOran;
    Decimal FVudFiyat;
    QString FFason;
    QString FFasonUrunKodu;

    // Only the first letter counts, in either case and after blanks: " evet", "E" and "Evet" are a
    // yes, while any other text and an empty cell are a no.
    bool Serbest() const { return FSerbest.trimmed().toUpper().startsWith('E'); }
    bool Fason() const { return FFason.trimmed().toUpper().startsWith('E'); }

    // Date, stock, quantity, rate and price may be absent as columns because a line taken from an
    // invoice brings them itself; DataImportValidation still demands them of a free row. The line
    // number is the reverse case: it may be absent for free rows and is demanded of the others.
    // The last name in each entry is the screen control that the column corresponds to.
    static ImportColumns Columns()
    {
        using Row = TYukKdvExcelData;
        return {{"FSerbest", &Row::FSerbest, msg::SerbestSutunu, "chkSerbest"},
                {"FSirketIsmi", &Row::FSirketIsmi, "Şirket İsmi", "edtSirketIsmi"},
                {"FAlisFatNo", &Row::FAlisFatNo, "Alış Fatura No", "edtAlisFatNo"},
                {"FTarih", &Row::FTarih, "Tarih", "dtpTarih", OptionalColumn},
                {"FCariKod", &Row::FCariKod, "Cari Kodu", "edtCariKod"},
                {"FResmiBelgeNo", &Row::FResmiBelgeNo, "Resmi Belge No", "edtResmiBelgeNo", OptionalColumn},
                {"FGGbNo", &Row::FGGbNo, "GGB No", "edtGGbNo", OptionalColumn},
                {"FKalemSiraNo", &Row::FKalemSiraNo, "Kalem Sıra No", "edtKalemSiraNo", OptionalColumn},
                {"FStokKodu", &Row::FStokKodu, "Stok Kodu", "edtStokKodu", OptionalColumn},
                {"FKalemMik", &Row::FKalemMik, "Kalem Miktar", "edtKalemMiktar", OptionalColumn, ndstMiktar},
                {"FKalanMik", &Row::FKalanMik, "Kalan Miktar", "edtKalanMik", RequiredColumn, ndstMiktar},
                {"FKdvOran", &Row::FKdvOran, "KDV Oranı", "edtKdvOran", OptionalColumn, ndstOran},
                {"FVudFiyat", &Row::FVudFiyat, "Vud Fiyat", "edtVudFiyat", OptionalColumn, ndstFiyat},
                {"FFason", &Row::FFason, "Fason Faturası", "chkFason", OptionalColumn},
                {"FFasonUrunKodu", &Row::FFasonUrunKodu, "Fason Ürün Kodu", "edtFasonUrunKod", OptionalColumn}};
    }
};

// The same number as kCarriedForwardOpeningsProgram in the header, by which the user's rights in
// another company are meant to be checked. If one changes, the other has to change with it.
constexpr int kProgram = 224;

// One line is edited at a time, and the controls themselves hold it: Line() reads them into a
// CarriedForwardOpening and EkranDoldur writes one back. Beside them, isNew_ tells whether saving
// adds or changes, stharInckeyNo_ carries the key of the invoice's line, which no field shows, and
// shown_ keeps figures at their full places. The list is a picture of rows_, record for record.
// Workbook rows go through the same controls and the same Kaydet as typed lines, so a change to
// the saving path affects both.
class TYukKDVDevirForm : public TFormChild, public DataImportTarget {
public:
    explicit TYukKDVDevirForm(const ProgramContext& context)
        : TFormChild(context), DataImportTarget(static_cast<TBasisKovForm&>(*this))
    {
        SetCaption("Yüklenilen KDV Devir Girişi");
        // The invoice's, the account's and the stocks' captions open their cards.
        LinkLabel(lblAlisFatNo, ActAlisFat, {&edtAlisFatNo, &edtCariKod});
        LinkLabel(lblCariKod, ActCasabit, {&edtCariKod});
        LinkLabel(lblStokKodu, ActStsabit, {&edtStokKodu});
        LinkLabel(lblFasonUrunKod, ActStsabit, {&edtFasonUrunKod});
        Form{Row{Column{chkSerbest, Field{"Şirket İsmi", edtSirketIsmi, edtSirketIsmi_reh},
                        Field{msg::SirketteKiSifreniz, edtSirketSifre},
                        Field{lblAlisFatNo, edtAlisFatNo, edtAlisFatNo_reh}, Field{"Tarih", dtpTarih},
                        Field{lblCariKod, edtCariKod, edtCariKod_reh, edtCariIsim},
                        Field{"Resmi Belge No", edtResmiBelgeNo}, Field{"GGB No", edtGGbNo},
                        Field{"Kalem Sıra No", edtKalemSiraNo, edtKalemSiraNo_reh},
                        Field{lblStokKodu, edtStokKodu, edtStokKodu_reh, edtStokIsim}},
                 Column{Field{"Kalem Miktar", edtKalemMiktar}, Field{"KDV Oranı", edtKdvOran},
                        Field{"Kalan Miktar", edtKalanMik}, Field{"Kullanılan Miktar", edtKulMiktar},
                        Field{"Vud Fiyat", edtVudFiyat}, Field{"Vud Tutar", edtVudTutar}, chkFason,
                        Field{lblFasonUrunKod, edtFasonUrunKod, edtFasonUrunKod_reh, edtFasonUrunIsim}, golge_kalem,
                        Stretch{}}},
             Grow{cxgYukDevir}}
            .AttachTo(*this);
        SetDesignedSize(110, 36);
        // GridDoldur fills these columns by position, not by name, so a column added, removed or
        // moved here needs the same change there.
        cxgYukDevir.SetColumns(
            {TableColumn("SERBEST", "Serbest Giriş"), TableColumn("SIRKET", "Şirket İsmi"),
             TableColumn("FISNO", "Fatura No"), TableColumn("TARIH", "Tarih").As(CellType::Date),
             TableColumn("CARI_KOD", "Cari Kodu"), TableColumn("CARI_ISIM", "Cari İsim"),
             TableColumn("KALEM_SIRA_NO", "Kalem Sıra"), TableColumn("STOK_KODU", "Stok Kodu"),
             TableColumn("STOK_ADI", "Stok İsim"),
             TableColumn("FATURA_MIKTAR", "Kalem Miktar", ndstMiktar).Holding(Variant::Type::Decimal),
             TableColumn("KDV_ORANI", "KDV Oranı", ndstOran).Holding(Variant::Type::Decimal),
             TableColumn("KULLANILACAK_MIKTAR", "Kalan Miktar", ndstMiktar).Holding(Variant::Type::Decimal),
             TableColumn("KULLANILAN_MIKTAR", "Kullanılan Miktar", ndstMiktar).Holding(Variant::Type::Decimal),
             TableColumn("VUD_FIYAT", "Vud Fiyat", ndstFiyat).Holding(Variant::Type::Decimal),
             TableColumn("VUD_TUTAR", "Vud Tutar", ndstTutar).Holding(Variant::Type::Decimal),
             TableColumn("FASON_FATURA", "Fason Faturası"), TableColumn("FASON_URUN_KODU", "Fason Ürün Kodu"),
             TableColumn("FASONURUNISIM", "Fason Ürün İsim")});
        // These five are filled by the code only: names looked up from a code, and the two figures
        // of Hesapla. They are not read back into Line().
        for (TKovEdit* computed : {&edtCariIsim, &edtStokIsim, &edtKulMiktar, &edtVudTutar, &edtFasonUrunIsim})
            computed->SetEnabled(false);
        // The company and the parameters have to be known before EkranTemizle, which writes the
        // company into its field and opens or closes the subcontract box by fasonAllowed_.
        company_ = Session().GetSirket();
        parameters_ = ReadCarriedForwardParameters();
        fasonAllowed_ = parameters_.fasonUyg;
        EkranTemizle();
        GridDoldur();

        chkSerbest.OnClick += [this] { EkranAyarla(); };
        chkFason.OnClick += [this] { FasonUrunKodEnable(chkFason.Checked()); };
        // FasonUrunKodEnable opens this field only for a subcontracting line, so leaving it empty
        // is refused instead of being taken as "no product".
        OnLeave(edtFasonUrunKod, [this] {
            if (edtFasonUrunKod.Text().trimmed().isEmpty())
                Refuse(edtFasonUrunKod, kFasonUrunKoduYok);
            FasonUrunIsimBul();
        });
        // An unknown company raises here. For a known one the password field is then opened or
        // closed, before the fields further on read anything from that company.
        OnLeave(edtSirketIsmi, [this] {
            RequireKnownCompany(edtSirketIsmi.Text());
            SirketSifreAyarla();
        });
        OnLeave(edtSirketSifre, [this] { SirketSifreKontrol(); });
        OnLeave(edtAlisFatNo, [this] {
            if (edtAlisFatNo.Text().trimmed().isEmpty())
                Refuse(edtAlisFatNo, "Alış fatura numarasını yazın.");
            // Padded before the comparison below, because chosenInvoice_ holds a padded number:
            // typing 123 over the chosen 000000000000123 is still the same invoice and leaves its
            // supplier locked.
            edtAlisFatNo.SetText(PaddedNumber(edtAlisFatNo.Text(), 15));
            // Another number than the chosen invoice's frees its supplier again.
            if (edtAlisFatNo.Text() != chosenInvoice_)
                CariKodEnable(true);
        });
        OnLeave(edtResmiBelgeNo, [this] { edtResmiBelgeNo.SetText(PaddedNumber(edtResmiBelgeNo.Text(), 16)); });
        OnLeave(edtCariKod, [this] { CariKodKontrol(); });
        OnLeave(edtKalemMiktar, [this] {
            if (Number(edtKalemMiktar) <= 0)
                Refuse(edtKalemMiktar, "Kalem miktarı sıfırdan büyük olmalıdır.");
        });
        OnLeave(edtKdvOran, [this] { KdvOranKontrol(); });
        OnLeave(edtStokKodu, [this] { StokKoduKontrol(); });
        // The focus returns to the field so that the check on leaving it also runs for a company
        // picked from the list, and opens the password field where one is needed.
        edtSirketIsmi_reh.OnClick += [this] { edtSirketIsmi.SetFocus(); };
        edtAlisFatNo_reh.OnClick += [this] { FaturaSecildi(); };
        edtCariKod_reh.OnClick += [this] { CariSecildi(); };
        edtKalemSiraNo_reh.OnClick += [this] { KalemSecildi(); };
        // Only the name is filled in here. The existence check and the subcontract box follow when
        // the focus leaves the field again, in StokKoduKontrol.
        edtStokKodu_reh.OnClick += [this] {
            edtStokIsim.SetText(NameOf("STSABIT", "STOK_KODU", "STOK_ADI", edtStokKodu));
            edtStokKodu.SetFocus();
        };
        edtFasonUrunKod_reh.OnClick += [this] {
            FasonUrunIsimBul();
            edtFasonUrunKod.SetFocus();
        };
        // Leaving the line number is what loads the line: the number, the supplier and the line
        // number are together the key, and this is the last part of it to be typed.
        OnLeave(edtKalemSiraNo, [this] { KalemBilgileriDoldur(); });
        // Zero and the whole quantity are both allowed: of 10 bought, 0 up to 10 may be left,
        // while 10,5 and -1 are refused.
        OnLeave(edtKalanMik, [this] {
            if (Number(edtKalanMik) < 0)
                Refuse(edtKalanMik, msg::KalanEksi);
            if (Number(edtKalanMik) > Number(edtKalemMiktar))
                Refuse(edtKalanMik, "Kalan miktar kalem miktarından büyük olamaz.");
        });
        // Added beside the checks that two of these fields already have on leaving, not in their
        // place, so that the used quantity and the amount follow each change of the figures they
        // depend on.
        for (TKovEdit* number : {&edtKalemMiktar, &edtKalanMik, &edtVudFiyat})
            OnLeave(*number, [this] { Hesapla(); });
        // Tabbing past the line's last field saves it, as F5 does; a save refused leaves the user in that field.
        golge_kalem.OnEnter += [this] {
            // During an import the controls are driven by SatirAktar, which calls Kaydet itself; a
            // focus passing through here must not save the row a second time.
            if (ImportDataFlag())
                return;
            try {
                Kaydet();
            } catch (const EOpeningEnteredMeanwhile&) {
                // Has to be caught before the general handler: ShowStoredLine has already put the
                // focus on the stored line in the list, and the loop below would pull it back into
                // the fields.
                throw;
            } catch (...) {
                // Tried from the last field backwards, passing over those that cannot take the
                // focus. For an invoice's line without subcontracting the product and the price
                // are closed, so where the box is closed too the user ends in the remaining
                // quantity.
                for (Control* field :
                     std::initializer_list<Control*>{&edtFasonUrunKod, &chkFason, &edtVudFiyat, &edtKalanMik}) {
                    if (field->CanFocus() && field->SetFocus())
                        break;
                }
                throw;
            }
        };
        cxgYukDevir.OnDblClick += [this] { SatirYukle(); };
        BindNavigator(ButtonPattern{0, 0, 0, 0, 1, 1, 1, 1});
        SetEnableDragDropExcelImport(true);
    }

    void DataImportWizardShow(const QString& fileName) override { ShowExcelImport<TYukKdvExcelData>(fileName); }

    void DataImportAttriubteChange(TKovFieldProperties& column) override
    {
        // The base goes first, so that the two texts set below are the ones that stand for the
        // free-entry column.
        DataImportTarget::DataImportAttriubteChange(column);
        if (column.Name == "FSerbest") {
            column.Title = msg::SerbestSutunu.Text();
            column.MatchingName = msg::SerbestBasligi.Text();
        }
    }

    /// Every rule that a row breaks is checked; the last one's text is the row's.
    void DataImportValidation(TBaseExcel& base) override
    {
        DataImportTarget::DataImportValidation(base);
        // Casting to a reference makes a row of another type raise std::bad_cast instead of going
        // on with a null pointer.
        const auto& row = dynamic_cast<const TYukKdvExcelData&>(base);
        const auto rule = [&base](bool broken, const Message& text) {
            if (broken)
                base.SetStatus(dsFail, text.Text());
        };
        rule(row.FSerbest.trimmed().isEmpty(), msg::SerbestBos);
        rule(row.FSirketIsmi.trimmed().isEmpty(), msg::SirketBos);
        rule(row.FAlisFatNo.trimmed().isEmpty(), msg::FaturaNoBos);
        rule(row.FCariKod.trimmed().isEmpty(), msg::CariKodBos);
        // A remaining quantity of zero passes, for both kinds of row; only a negative one fails.
        rule(row.FKalanMik < 0, msg::KalanSifirdanKucuk);
        if (row.Serbest()) {
            // A date no later than EmptyDate() counts as missing too, not only an invalid one.
            rule(!row.FTarih.isValid() || row.FTarih <= EmptyDate(), msg::TarihYok);
            rule(row.FStokKodu.trimmed().isEmpty(), msg::StokKoduBos);
            // Zero is what the fields of a row start with, so a cell that was never filled and a
            // typed 0 are refused alike, here and for the rate and the price.
            rule(row.FKalemMik == 0, msg::KalemMiktarYok);
            rule(row.FKdvOran == 0, msg::KdvOranYok);
            rule(row.FVudFiyat == 0, msg::VudFiyatYok);
            // Checked only for free rows: the bought quantity of the others is not known until
            // SatirAktar reads it from the invoice.
            rule(row.FKalanMik > row.FKalemMik, msg::KalanFazla);
            // A free entry belongs to the session's company: Line() writes company_ for it
            // whatever the row says. Without this rule a row naming another company would be
            // stored quietly under the session's. Case and surrounding blanks do not matter.
            rule(row.FSirketIsmi.trimmed().toUpper() != company_.trimmed().toUpper(), msg::BaskaSirket);
        } else {
            // Zero means the cell was left out. Without a line number there is nothing to look up
            // in the invoice.
            rule(row.FKalemSiraNo == 0, msg::KalemSiraYok);
        }
    }

    /// Each row as a new line typed on the screen; a row that cannot be saved is marked and the next one follows.
    void DataImportProgress(ImportRows& rows, const TOnImportProgressDone& done) override
    {
        ImportEachRow<TYukKdvExcelData>(
            rows, done, [this](const TYukKdvExcelData& row) { SatirAktar(row); }, AfterFailedRow::Continue);
        // Kaydet leaves out the clearing and the refilling of the list while an import runs, so
        // both are done once here, after the last row, and not for each of them.
        AfterPost();
    }

protected:
    bool HasFormNavigator() const override { return false; }

    void KovDSMes(TKovDS operation) override
    {
        switch (operation) {
        // New and cancel do the same: what is on the screen is dropped without a question, and the
        // list is read again.
        case TKovDS::Insert:
        case TKovDS::Cancel: AfterPost(); break;
        case TKovDS::Post: Kaydet(); break;
        case TKovDS::Delete: Sil(); break;
        default: break;
        }
    }

private:
    static constexpr const char* kFasonUrunKoduYok = "Fason faturasının ürün kodunu yazın.";

    /// A field's check, which clearing the screen skips: the navigator's new and cancel, and the end of a save or a
    /// delete, leave whatever a field holds, so that a field that refuses its text never keeps the user in it.
    template <class Check>
    void OnLeave(TKovEdit& field, Check check)
    {
        // The check is copied into the handler, which lives on after this call has returned, while
        // the field is reached by reference.
        field.OnExit += [this, check] {
            if (!clearing_)
                check();
        };
    }

    /// Every refusal says why, and leaves the focus where the text can be corrected.
    [[noreturn]] static void Refuse(Control& field, const Caption& why)
    {
        // The focus has to be moved first, because TellAndAbort does not return.
        FocusOnItsPage(field);
        TellAndAbort(why, MessageKind::Warning);
    }

    /// A figure taken from an invoice's line or a stored line keeps all its places while its text is the one shown,
    /// though the field shows it to the user's decimals: a price of 351,234 shown as 351,23 is kept as 351,234. A text
    /// typed anew is the figure.
    Decimal Number(const TKovEdit& edit) const
    {
        // A field that Show has not filled since the last clearing, or whose text has changed
        // since, falls through to parsing its text.
        if (const auto held = shown_.find(&edit); held != shown_.end() && held->second.text == edit.Text())
            return held->second.value;
        return SafeStrToFloat(edit.Text());
    }
    void Show(TKovEdit& edit, Decimal value)
    {
        edit.SetText(FloatToNumberStr(-1, true, value));
        // The text is read back from the field instead of keeping what FloatToNumberStr gave, so
        // that the comparison in Number still holds if the field puts the text into a form of its
        // own.
        shown_[&edit] = {edit.Text(), value};
    }

    // The table and the column names are put into the statement as they are, so they must be
    // constants of the code and never come from input; only the code itself is bound as a
    // parameter. The table is named without a company, unlike the statements that use
    // GetDBTableName.
    static QString NameOf(const char* table, const char* key, const char* name, const TKovEdit& code)
    {
        if (code.Text().trimmed().isEmpty())
            return {};
        return SelectValue(QString("SELECT %1 FROM %2 WHERE %3 = :kod").arg(name, table, key),
                           {{"kod", code.Text().trimmed()}})
            .AsString();
    }

    /// A typed line's account must be the session's company's; a taken line's, the supplier of the invoice.
    void CariKodKontrol()
    {
        const QString code = edtCariKod.Text().trimmed();
        if (code.isEmpty())
            Refuse(edtCariKod, "Cari kodunu yazın.");
        // The name is looked up ahead of the checks. CariIsimBul blanks it for a company that is
        // unknown or not readable, so it does not raise for those.
        CariIsimBul();
        // Another company's invoices wait for the user's password there.
        if (!chkSerbest.Checked() && !CompanyReadable(edtSirketIsmi.Text())) {
            // RequireCompany raises with the reason. Here it is turned into a refusal at the
            // password field, since that is where the user can go on, not at the supplier's code
            // that was just left.
            try {
                RequireCompany(edtSirketIsmi.Text());
            } catch (const EKovrelWarning& refused) {
                Refuse(edtSirketSifre, refused.Message);
            }
        }
        if (chkSerbest.Checked()) {
            // For a free entry it is enough that the account exists in the session's company; no
            // invoice is looked for, since there need be none.
            if (!Exists("SELECT 1 FROM " + GetDBTableName(company_, "CASABIT") + " WHERE CARI_KOD = :kod",
                        {{"kod", code}}))
                Refuse(edtCariKod, QString("%1 cari kodu bulunamadı.").arg(code));
            return;
        }
        RequirePurchaseInvoice();
    }

    /// The invoice of the number and the supplier on the screen, in the company named there.
    void RequirePurchaseInvoice()
    {
        // ScreenCompany raises for a company that is unknown or not readable, so no invoice of it
        // is looked up before that has been settled.
        const QString company = ScreenCompany();
        const QString number = PaddedNumber(edtAlisFatNo.Text(), 15);
        const QString code = edtCariKod.Text().trimmed();
        if (!PurchaseInvoiceExists(company, number, code))
            Refuse(
                edtCariKod,
                QString("%1 şirketinde %2 carisinin %3 numaralı alış faturası bulunamadı.").arg(company, code, number));
    }

    /// A rate typed for a free entry must be one of the company's VAT rates, where it keeps them.
    void KdvOranKontrol()
    {
        // The typed rate is compared with each of the seven, unset ones included. With 1, 10, 20
        // and four zeros kept, 10 passes, 18 is refused with "1, 10, 20" in the text, and 0 passes
        // because it equals an unset one. With seven zeros kept stays false and 18 passes as well.
        // A company without a parameter row has nothing to compare with, so any rate passes.
        const DbRow rates = SelectRow("SELECT KDV_ORAN_1, KDV_ORAN_2, KDV_ORAN_3, KDV_ORAN_4, KDV_ORAN_5, KDV_ORAN_6, "
                                      "KDV_ORAN_7 FROM " +
                                      GetDBTableName(company_, "PARAM"));
        if (!rates)
            return;
        // A company that has set none of its rates keeps none.
        bool kept = false;
        const Decimal typed = Number(edtKdvOran);
        QStringList kepts;
        for (int rate = 0; rate < 7; ++rate) {
            if (rates[rate].AsDecimal() == typed)
                return;
            kept = kept || rates[rate].AsDecimal() != 0;
            // Unset rates are left out of the list, so the message names only those that the
            // company has really set.
            if (rates[rate].AsDecimal() != 0)
                kepts << FloatToNumberStr(-1, true, rates[rate].AsDecimal());
        }
        if (kept)
            Refuse(edtKdvOran, QString("KDV oranı şirketin oranlarından biri olmalıdır: %1.").arg(kepts.join(", ")));
    }

    // Locking the supplier and remembering the invoice go together: chosenInvoice_ holds a number
    // while the supplier is locked and is empty otherwise. The number must already stand padded in
    // its field when this is called with false, since it is copied from there.
    void CariKodEnable(bool enabled)
    {
        if (!enabled)
            chosenInvoice_ = edtAlisFatNo.Text();
        else
            chosenInvoice_.clear();
        edtCariKod.SetEnabled(enabled);
        edtCariKod_reh.SetEnabled(enabled);
        lblCariKod.SetEnabled(enabled);
    }

    /// A typed line's stock must have a card; one of the contract-work kind makes the line a subcontracting one.
    void StokKoduKontrol()
    {
        // The stock of a line taken from an invoice comes from that invoice and its field is
        // closed, so only a typed one is checked.
        if (!chkSerbest.Checked())
            return;
        const QString code = edtStokKodu.Text().trimmed();
        if (code.isEmpty())
            Refuse(edtStokKodu, "Stok kodunu yazın.");
        if (!Exists("SELECT 1 FROM " + GetDBTableName(company_, "STSABIT") + " WHERE STOK_KODU = :kod",
                    {{"kod", code}}))
            Refuse(edtStokKodu, QString("%1 stok kodu bulunamadı.").arg(code));
        edtStokIsim.SetText(NameOf("STSABIT", "STOK_KODU", "STOK_ADI", edtStokKodu));
        // The box follows the stock's card each time the field is left, so a tick set by hand
        // before that is replaced. Where the parameters do not apply subcontracting, the box is
        // not touched.
        if (fasonAllowed_) {
            chkFason.SetChecked(IsSubcontractStock(company_, code));
            FasonUrunKodEnable(chkFason.Checked());
        }
    }

    /// The product that a subcontracting line was worked for, from where the parameters keep it; a subcontracting
    /// line without one asks for it.
    void FasonUrunKodGetir()
    {
        if (!fasonAllowed_ || parameters_.fasonSaha.trimmed().isEmpty() ||
            (chkSerbest.Checked() && parameters_.fasonYer == 1))
            return;
        // A product found here ticks the box even if the line came without the mark. When none is
        // found, the box and the product stay as the line brought them.
        if (const QString product = SubcontractedProductOf(Line(), parameters_); !product.isEmpty()) {
            chkFason.SetChecked(true);
            edtFasonUrunKod.SetText(product);
            FasonUrunIsimBul();
        }
        FasonUrunKodEnable(chkFason.Checked());
        // The refusal comes when the line is already on the screen, so the user can type the
        // missing product and go on. As it raises, nothing after the call in the callers runs,
        // such as KalemSecildi's move to the remaining quantity.
        if (chkFason.Checked() && edtFasonUrunKod.Text().trimmed().isEmpty())
            Refuse(edtFasonUrunKod, kFasonUrunKoduYok);
    }

    /// Another company's purchases are read with the user's password there, once for the program's life.
    void SirketSifreAyarla()
    {
        // Asked only for a company that is not yet readable. Once ProveOtherCompany has succeeded,
        // CompanyReadable answers for it and the field stays closed. A closed field is emptied, so
        // that no password is left standing in it.
        const bool asked = !chkSerbest.Checked() && !CompanyReadable(edtSirketIsmi.Text());
        edtSirketSifre.SetEnabled(asked);
        if (!asked)
            edtSirketSifre.SetText({});
    }

    void SirketSifreKontrol()
    {
        const QString company = edtSirketIsmi.Text().trimmed().toUpper();
        // An empty password is not refused here, so the user can leave the field and correct the
        // company instead. CariKodKontrol brings the user back if the company is still not
        // readable when the supplier is entered.
        if (chkSerbest.Checked() || edtSirketSifre.Text().isEmpty() || CompanyReadable(company))
            return;
        const bool proven = ProveOtherCompany(company, edtSirketSifre.Text());
        // Emptied before the result is looked at, so that the password does not stay in the field
        // after a failed attempt either.
        edtSirketSifre.SetText({});
        if (!proven) {
            Warn(msg::DevirGormeYetkisiYok.Format(company));
            AbortAt(edtSirketSifre);
        }
        SirketSifreAyarla();
    }

    // Sets which fields can be typed by the kind of line. In a free entry the user fills in
    // everything but the company; for an invoice's line the company, the number, the supplier and
    // the line number are the input, and the rest comes from the invoice. The remaining quantity
    // is missing here because it is typed in both kinds. This also frees the supplier and forgets
    // the chosen invoice, so a caller that needs the lock must set it again afterwards.
    void EkranAyarla()
    {
        const bool free = chkSerbest.Checked();
        CariKodEnable(true);
        edtSirketIsmi.SetEnabled(!free);
        edtSirketIsmi_reh.SetEnabled(!free);
        edtAlisFatNo_reh.SetEnabled(!free);
        edtKalemSiraNo_reh.SetEnabled(!free);
        for (TKovEdit* typed : {&edtResmiBelgeNo, &edtGGbNo, &edtStokKodu, &edtKalemMiktar, &edtKdvOran, &edtVudFiyat})
            typed->SetEnabled(free);
        edtStokKodu_reh.SetEnabled(free);
        // Has to come before SirketSifreAyarla, which looks at the company's field.
        if (free)
            edtSirketIsmi.SetText(company_);
        SirketSifreAyarla();
    }

    // Makes the screen an empty, new line of the session's company, dated today. EkranAyarla comes
    // last, since it opens and closes the fields by the free-entry box, unticked at the start.
    // Called from the constructor, after each completed save or delete, and before each workbook
    // row.
    void EkranTemizle()
    {
        isNew_ = true;
        chkSerbest.SetChecked(false);
        edtSirketIsmi.SetText(company_);
        SirketSifreAyarla();
        for (TKovEdit* text : {&edtAlisFatNo, &edtCariKod, &edtCariIsim, &edtResmiBelgeNo, &edtGGbNo, &edtStokKodu,
                               &edtStokIsim, &edtFasonUrunKod, &edtFasonUrunIsim})
            text->SetText({});
        dtpTarih.SetValue(Today());
        edtKalemSiraNo.SetText("0");
        for (TKovEdit* number : {&edtKalemMiktar, &edtKdvOran, &edtKalanMik, &edtKulMiktar, &edtVudFiyat, &edtVudTutar})
            number->SetText("0");
        // The next line's figures are its own: a text typed there that a line before showed is the figure typed.
        shown_.clear();
        chkFason.SetChecked(false);
        chkFason.SetEnabled(fasonAllowed_);
        FasonUrunKodEnable(false);
        // Without this the key of the invoice's line shown before would be saved with the next
        // line, which may be a free entry.
        stharInckeyNo_ = 0;
        EkranAyarla();
    }

    // With 10 bought, 4 left and a price of 351,234, the used quantity is 6 and the amount
    // 3512,34. Since Number gives the held price, the amount is not the 3512,30 that the shown
    // 351,23 would give.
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
        // An unknown or unreadable company gives an empty name and no error, because this also
        // runs while the screen is being filled, and no account of such a company may be read.
        if (!CompanyKnown(company) || !CompanyReadable(company)) {
            edtCariIsim.SetText({});
            return;
        }
        edtCariIsim.SetText(
            SelectValue("SELECT CARI_ISIM FROM " + GetDBTableName(company, "CASABIT") + " WHERE CARI_KOD = :kod",
                        {{"kod", edtCariKod.Text().trimmed()}})
                .AsString());
    }

    /// The company named on the screen, whose purchases the lookups list; the session's for a free entry.
    QString ScreenCompany() const { return chkSerbest.Checked() ? company_ : RequireCompany(edtSirketIsmi.Text()); }
    /// Another company's books, which the password there has let this user read, are listed so: users' lists reach
    /// only the session's own.
    bool OtherBooks(const QString& company) const { return company.compare(company_, Qt::CaseInsensitive) != 0; }

    void FasonUrunKodEnable(bool enabled)
    {
        edtFasonUrunKod.SetEnabled(enabled);
        edtFasonUrunKod_reh.SetEnabled(enabled);
        lblFasonUrunKod.SetEnabled(enabled);
    }

    // The name comes from the company of the line, not from the session's as in NameOf.
    // ScreenCompany is asked only when there is a code: an empty one just clears the name, while a
    // code under a company that cannot be read raises.
    void FasonUrunIsimBul()
    {
        const QString code = edtFasonUrunKod.Text().trimmed();
        edtFasonUrunIsim.SetText(code.isEmpty() ? QString()
                                                : SelectValue("SELECT STOK_ADI FROM " +
                                                                  GetDBTableName(ScreenCompany(), "STSABIT") +
                                                                  " WHERE STOK_KODU = :kod",
                                                              {{"kod", code}})
                                                      .AsString());
    }

    // FaturaSecildi splits the two returned values, so the number and the supplier have to stay
    // the first two columns. The restriction must also match the one in its query, or an invoice
    // chosen here would not be found there.
    LookupRequest FaturaRehberi() const
    {
        const QString company = ScreenCompany();
        return {.Table = GetDBTableName(company, "YKDV_FATREHBER"),
                .Columns = {{"FATIRS_NO", "Fatura No"},
                            {"CARI_KODU", "Cari Kodu"},
                            {"CARI_ISIM", "Cari İsim"},
                            {"TARIH", "Tarih", ftDate},
                            {"ACIKLAMA", "Açıklama"},
                            {"GIB_FATIRS_NO", "Resmi Belge No"},
                            {"GGB_NO", "GGB No"}},
                .Title = "Alış Faturaları",
                .Restriction = "FTIRSIP = '2'",
                .ReturnedValues = 2,
                .OtherBooks = OtherBooks(company)};
    }

    LookupRequest CariRehberi() const
    {
        // A free entry may name any account of the session's company; an invoice's line only the
        // suppliers that have a purchase under the typed number.
        if (chkSerbest.Checked())
            return {.Table = "CASABIT",
                    .Columns = {{"CARI_KOD", "Cari Kodu"}, {"CARI_ISIM", "Cari İsim"}},
                    .Title = "Cari Hesaplar",
                    .ReturnedValues = 2};
        const QString company = ScreenCompany();
        // DISTINCT stands in the first column's name, so that an invoice of several lines shows
        // its supplier once. The number is padded here too, as the lookup can be opened before the
        // field has been left.
        return {.Table = GetDBTableName(company, "YKDV_CARIREHBER"),
                .Columns = {{"DISTINCT CARI_KOD", "Cari Kodu"}, {"CARI_ISIM", "Cari İsim"}},
                .Title = "Faturanın Carileri",
                .Restriction = "STHAR_FTIRSIP = '2' AND FISNO = :fisno",
                .Parameters = {{"fisno", PaddedNumber(edtAlisFatNo.Text(), 15)}},
                .ReturnedValues = 2,
                .OtherBooks = OtherBooks(company)};
    }

    // The line number has to stay the first column: KalemSecildi writes the returned text into the
    // line number's field as it is. The supplier is matched through STHAR_ACIKLAMA, since two
    // suppliers may have used the same invoice number.
    LookupRequest KalemRehberi() const
    {
        std::vector<LookupColumn> columns{
            {"SIRA", "Kalem Sıra", ftInteger}, {"STOK_KODU", "Stok Kodu"}, {"STOK_ADI", "Stok İsim"}};
        // The two configuration columns appear only where the session has them switched on. The
        // quantity is added afterwards so that it stays the last column in both cases.
        if (Session().EsnekYapVarMi) {
            columns.push_back({"YAPKOD", "Yapılandırma Kodu"});
            columns.push_back({"YAPACIK", "Yapılandırma Açıklaması"});
        }
        columns.push_back({"STHAR_GCMIK", "Miktar", ftFloat});
        const QString company = ScreenCompany();
        return {.Table = GetDBTableName(company, "YKDV_KALEMREHBER"),
                .Columns = std::move(columns),
                .Title = "Faturanın Kalemleri",
                .Restriction = "FISNO = :fisno AND STHAR_ACIKLAMA = :cari AND STHAR_FTIRSIP = '2'",
                .Parameters = {{"fisno", PaddedNumber(edtAlisFatNo.Text(), 15)}, {"cari", edtCariKod.Text().trimmed()}},
                .OtherBooks = OtherBooks(company)};
    }

    LookupRequest StokRehberi() const
    {
        // Always the session's company, as the button is enabled only for a free entry.
        return {.Table = GetDBTableName(company_, "STSABIT"),
                .Columns = {{"STOK_KODU", "Stok Kodu"}, {"STOK_ADI", "Stok İsim"}},
                .Title = "Stoklar"};
    }

    LookupRequest FasonUrunRehberi() const
    {
        // The products of the flexible stock master, with the names of their cards.
        const QString company = ScreenCompany();
        // A left join, so that a product without a stock card is still listed, with an empty name.
        return {.Table = GetDBTableName(company, "ESNSTMAS") + " E LEFT JOIN " + GetDBTableName(company, "STSABIT") +
                         " S ON S.STOK_KODU = E.STOKKODU",
                .Columns = {{"E.STOKKODU", "Stok Kodu"}, {"S.STOK_ADI", "Stok İsim"}},
                .Title = "Mamuller",
                .Restriction = "(E.MAMULMU = 'E')",
                .OtherBooks = OtherBooks(company)};
    }

    /// The chosen invoice's number and supplier, with the supplier's name; the line is chosen next.
    void FaturaSecildi()
    {
        // Closing the lookup without a choice leaves the result empty, and the screen then stays
        // as it was.
        const QStringList chosen = edtAlisFatNo_reh.ResultStr.split(';');
        if (edtAlisFatNo_reh.ResultStr.isEmpty() || chosen.size() < 2)
            return;
        edtAlisFatNo.SetText(PaddedNumber(chosen[0], 15));
        edtCariKod.SetText(chosen[1]);
        CariIsimBul();
        // Follows the setting of the number, because locking the supplier also records that number
        // as the chosen invoice.
        CariKodEnable(false);
        // The lookup hands back only the number and the supplier, so the date and the two document
        // numbers are read again by that pair. If no row is found, the fields keep what they held.
        const DbRow invoice =
            SelectRow("SELECT TARIH, GIB_FATIRS_NO, GGB_NO FROM " + GetDBTableName(ScreenCompany(), "YKDV_FATREHBER") +
                          " WHERE FATIRS_NO = :fisno AND CARI_KODU = :cari AND FTIRSIP = '2'",
                      {{"fisno", edtAlisFatNo.Text()}, {"cari", edtCariKod.Text()}});
        if (invoice) {
            dtpTarih.SetValue(invoice["TARIH"].AsDate());
            edtResmiBelgeNo.SetText(PaddedNumber(invoice["GIB_FATIRS_NO"].AsString(), 16));
            edtGGbNo.SetText(invoice["GGB_NO"].AsString());
        }
        edtKalemSiraNo.SetFocus();
    }

    void CariSecildi()
    {
        const QStringList chosen = edtCariKod_reh.ResultStr.split(';');
        if (edtCariKod_reh.ResultStr.isEmpty())
            return;
        edtCariKod.SetText(chosen[0]);
        // value(1) gives an empty text when the result has no second part, where chosen[1] would
        // go out of range.
        edtCariIsim.SetText(chosen.value(1));
        // The lookup lists the suppliers by number; this confirms number and supplier as a pair in
        // the company before the user goes on.
        if (!chkSerbest.Checked())
            RequirePurchaseInvoice();
        edtCariKod.SetFocus();
    }

    void KalemSecildi()
    {
        if (edtKalemSiraNo_reh.ResultStr.isEmpty())
            return;
        edtKalemSiraNo.SetText(edtKalemSiraNo_reh.ResultStr);
        // Loads the line before the focus moves. If it raises, for a missing line or a missing
        // product, the focus is left where the refusal put it.
        KalemBilgileriDoldur();
        edtKalanMik.SetFocus();
    }

    // The initialisers have to follow the order of the fields in CarriedForwardOpening, as the
    // language demands. Figures go through Number and so keep the places that the fields do not
    // show. A line number that is empty or not a number becomes 0.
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

    // The order matters. The free-entry box and EkranAyarla come first, as EkranAyarla overwrites
    // the company for a free entry and frees the supplier; the company has to stand before the two
    // name lookups that read from it; Hesapla comes last, when all figures are in. isNew_ is not
    // touched, so each caller says whether the line is stored.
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
        FasonUrunIsimBul();
        FasonUrunKodEnable(line.fason);
        stharInckeyNo_ = line.stharInckeyNo;
        Hesapla();
    }

    /// A stored line of the key on the screen is shown to be changed; else an invoice's line to be taken.
    void KalemBilgileriDoldur()
    {
        const CarriedForwardOpening typed = Line();
        // Without a number or a supplier there is no key yet, and the screen is left alone.
        if (typed.fisNo.isEmpty() || typed.cariKod.isEmpty())
            return;
        // The stored line goes before the invoice: taking the invoice's line again would lose the
        // remaining quantity entered earlier and would end as a second line of the same key.
        if (const auto stored =
                FindCarriedForwardOpening(typed.serbest, typed.fisNo, typed.cariKod, typed.kalemSiraNo)) {
            EkranDoldur(*stored);
            isNew_ = false;
            return;
        }
        // Set before anything that can raise. If the invoice's line is not found, the screen must
        // not go on as a change of the stored line shown before it.
        isNew_ = true;
        if (typed.serbest)
            return;
        CarriedForwardOpening line = RequireInvoiceLine(typed.sirket, typed.fisNo, typed.cariKod, typed.kalemSiraNo);
        // Subcontracting that the parameters do not apply is never ticked: the box cannot be changed then.
        line.fason = line.fason && fasonAllowed_;
        // EkranDoldur frees the supplier by way of EkranAyarla, so the lock of a chosen invoice is
        // noted first and set again afterwards.
        const bool locked = !edtCariKod.isEnabled();
        EkranDoldur(line);
        if (locked)
            CariKodEnable(false);
        isNew_ = true;
        // Last, as it may refuse for a missing product; by then the line is complete on the screen
        // and marked as new.
        FasonUrunKodGetir();
    }

    void SatirYukle()
    {
        // The index of the current row is used for rows_ directly, which works because GridDoldur
        // appends the records in the order of rows_.
        const int record = cxgYukDevir.CurrentRow();
        if (record < 0 || record >= rows_.size())
            return;
        const DbRow& row = rows_[record];
        // The line is read again by its key instead of being taken from rows_, so that the user
        // changes what is stored now and not what the list showed when it was filled.
        const auto stored = FindCarriedForwardOpening(row["SERBEST"].AsString() == "E", row["FISNO"].AsString(),
                                                      row["CARI_KOD"].AsString(), row["KALEM_SIRA_NO"].AsInteger());
        if (!stored) {
            // The list holds the business unit's lines; each is changed where it was entered.
            const int isletme = row["ISLETME_KODU"].AsInteger();
            const int sube = row["SUBE_KODU"].AsInteger();
            if (isletme != Session().Isletme_Kodu || sube != Session().GetSubeKodu())
                RaiseWarning(msg::BaskaSubedeGirilmis.Format(isletme, sube));
            // The list is refilled before the warning, because RaiseWarning leaves the method.
            GridDoldur();
            RaiseWarning(msg::DevirSatiriSilinmis);
        }
        EkranDoldur(*stored);
        isNew_ = false;
        edtKalanMik.SetFocus();
    }

    void Kaydet()
    {
        // isNew_ chooses both the right that is asked for and, further down, whether a line is
        // added or an existing one changed.
        const Access access = isNew_ ? Access::Add : Access::Change;
        if (!HakVeTarihKilidiKontrol(nmTavelmor, kProgram, access, {}, false))
            TellAndAbort(isNew_ ? msg::EklemeHakkiYok : msg::DegistirmeHakkiYok);
        // Saving from the navigator need not leave the current field first, so the used quantity
        // and the amount are brought up to date here.
        Hesapla();
        const CarriedForwardOpening line = Line();
        try {
            SaveCarriedForwardOpening(line, isNew_);
        } catch (const EOpeningEnteredMeanwhile&) {
            // The refusal asks for the stored line to be opened from the list: the list shows it, and the user is
            // taken to it.
            if (!ImportDataFlag())
                ShowStoredLine(line);
            throw;
        }
        if (!ImportDataFlag())
            AfterPost();
    }

    /// Fills the list again and puts its cursor, and the focus, on the stored line of the key of `line`.
    void ShowStoredLine(const CarriedForwardOpening& line)
    {
        // Refilled first, since the line was entered by another station after the list was last
        // read and need not be in it yet.
        GridDoldur();
        for (int record = 0; record < rows_.size(); ++record) {
            const DbRow& row = rows_[record];
            // The supplier's code from the database is trimmed because Line() trims its own; a
            // code stored with trailing blanks would otherwise not match. If no record matches,
            // the cursor and the focus stay where they are.
            if ((row["SERBEST"].AsString() == "E") == line.serbest && row["FISNO"].AsString() == line.fisNo &&
                row["CARI_KOD"].AsString().trimmed() == line.cariKod &&
                row["KALEM_SIRA_NO"].AsInteger() == line.kalemSiraNo) {
                cxgYukDevir.SetCurrentRecord(record);
                cxgYukDevir.SetFocus();
                return;
            }
        }
    }

    void AfterPost()
    {
        clearing_ = true;
        // The guard resets the flag even if clearing or reading the list raises. A flag left set
        // would switch off the checks of every field on the screen.
        const auto cleared = qScopeGuard([this] { clearing_ = false; });
        EkranTemizle();
        GridDoldur();
        // Still under the flag, as this is the moment the former field is left: its check would
        // otherwise refuse the text that has just been emptied.
        chkSerbest.SetFocus();
    }

    /// A line taken from an invoice brings what its company holds, and the row gives only the remaining quantity and
    /// the subcontract data; a free entry takes every value from the row.
    void SatirAktar(const TYukKdvExcelData& row)
    {
        // Nothing of the row before may remain, above all not stharInckeyNo_, which a free row
        // does not set itself.
        EkranTemizle();
        chkSerbest.SetChecked(row.Serbest());
        EkranAyarla();
        const QString fisNo = PaddedNumber(row.FAlisFatNo, 15);
        const QString cariKod = row.FCariKod.trimmed();
        if (row.Serbest()) {
            edtAlisFatNo.SetText(fisNo);
            edtCariKod.SetText(cariKod);
            dtpTarih.SetValue(row.FTarih);
            edtResmiBelgeNo.SetText(PaddedNumber(row.FResmiBelgeNo, 16));
            edtGGbNo.SetText(row.FGGbNo.trimmed());
            edtKalemSiraNo.SetText(QString::number(row.FKalemSiraNo));
            edtStokKodu.SetText(row.FStokKodu.trimmed());
            // Show keeps the workbook's full figure: a price of 351,234 is saved so, even if the
            // field displays 351,23.
            Show(edtKalemMiktar, row.FKalemMik);
            Show(edtKdvOran, row.FKdvOran);
            Show(edtVudFiyat, row.FVudFiyat);
        } else {
            // Raises for a company that the user has not proven a right to in this run of the
            // program, and the row is then marked as failed. The password has to be given on the
            // screen before the import.
            const QString company = RequireCompany(row.FSirketIsmi);
            EkranDoldur(RequireInvoiceLine(company, fisNo, cariKod, row.FKalemSiraNo));
            // The company is written as the suite lists it, replacing whatever spelling the row or
            // the line carried.
            edtSirketIsmi.SetText(company);
        }
        CariIsimBul();
        // After EkranDoldur, so that the row's remaining quantity replaces the one that came with
        // the invoice's line.
        Show(edtKalanMik, row.FKalanMik);
        // Only a yes in the row changes anything: without it an invoice's line keeps the
        // subcontract mark and product that it brought.
        if (row.Fason()) {
            if (!fasonAllowed_)
                RaiseWarning(msg::FasonKapali);
            chkFason.SetChecked(true);
            edtFasonUrunKod.SetText(row.FFasonUrunKodu.trimmed());
        }
        // A row is always an addition. One whose key is stored already is refused by
        // SaveCarriedForwardOpening with EOpeningEnteredMeanwhile, so an import does not change
        // lines entered earlier.
        isNew_ = true;
        Kaydet();
    }

    void Sil()
    {
        // A stored line open on the screen is the one to be deleted, whatever the list has
        // selected. The list counts only while the screen holds a new line, and with nothing
        // selected there either there is nothing to do.
        if (isNew_ && cxgYukDevir.SelectedRecords().empty())
            return;
        if (!HakVeTarihKilidiKontrol(nmTavelmor, kProgram, Access::Delete, {}, false))
            TellAndAbort(msg::SilmeHakkiYok);
        if (!Ask(msg::SilinsinMi))
            return;
        // Brings the list's line onto the screen, because Line() below takes the key from there.
        // If that line is gone meanwhile, SatirYukle raises and nothing is deleted.
        if (isNew_)
            SatirYukle();
        DeleteCarriedForwardOpening(Line());
        AfterPost();
    }

    void GridDoldur()
    {
        // rows_ is rebuilt together with the records, and SatirYukle and ShowStoredLine rely on
        // both having the same order. Sorting or filtering one of them alone would open the wrong
        // line.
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
            // Thirteen columns, 1 to 13, are copied in the order of the names; then 14 is the
            // amount, 15 the subcontract mark, 16 the product and 17 its name. The order is that
            // of SetColumns in the constructor.
            int column = 1;
            for (const char* name :
                 {"SIRKET", "FISNO", "TARIH", "CARI_KOD", "CARI_ISIM", "KALEM_SIRA_NO", "STOK_KODU", "STOK_ADI",
                  "FATURA_MIKTAR", "KDV_ORANI", "KULLANILACAK_MIKTAR", "KULLANILAN_MIKTAR", "VUD_FIYAT"})
                cxgYukDevir.SetValueAt(column++, record, row[name]);
            // The amount is the quantity at the price, whatever was stored.
            cxgYukDevir.SetValueAt(column++, record, row["FATURA_MIKTAR"].AsDecimal() * row["VUD_FIYAT"].AsDecimal());
            cxgYukDevir.SetValueAt(column++, record, yesNo(row["FASON_FATURA"]));
            cxgYukDevir.SetValueAt(column++, record, row["FASON_URUN_KODU"]);
            cxgYukDevir.SetValueAt(column, record, row["FASONURUNISIM"]);
        }
    }

    // The session's company, read once in the constructor; the screen compares the companies typed
    // on it with this one.
    QString company_;
    CarriedForwardParameters parameters_;
    bool fasonAllowed_ = false;
    /// The invoice number that the lookup chose, with its supplier; empty once another is typed.
    QString chosenInvoice_;
    // True for a line not yet stored. Whoever fills the screen has to set it, as saving a stored
    // line as new is refused and deleting goes by it too.
    bool isNew_ = true;
    /// The screen is being cleared: the fields' checks wait for what is typed next.
    bool clearing_ = false;
    struct Shown {
        QString text;
        Decimal value;
    };
    // Keyed by the control itself and emptied by EkranTemizle, so that a figure held for one line
    // does not pass to the next one that happens to show the same text.
    std::map<const TKovEdit*, Shown> shown_;
    // Goes along from the loaded line to the saved one without being shown; 0 for a free entry
    // typed on a cleared screen.
    int stharInckeyNo_ = 0;
    QList<DbRow> rows_;

    TKovCheckBox& chkSerbest = Add<TKovCheckBox>("chkSerbest", "Serbest Giriş");
    TKovEdit& edtSirketIsmi = Add<TKovEdit>("edtSirketIsmi", {.MaxLength = 50, .Width = 16, .CharCase = ecUpperCase});
    TKovEdit& edtSirketSifre = Add<TKovEdit>("edtSirketSifre", {.Width = 16, .Password = true});
    // The list of companies is the same whatever the screen holds, so its request is fixed here.
    // The invoice, supplier, line and product lookups get a maker instead, because their company
    // and filters depend on the fields at the time.
    TRehberBtn& edtSirketIsmi_reh = Add<TRehberBtn>("edtSirketIsmi_reh", edtSirketIsmi,
                                                    LookupRequest{.Table = GetDBTableName("KOVREL", "SIRKETLER30"),
                                                                  .Columns = {{"SIRKET", "Şirket İsmi"}},
                                                                  .Title = "Şirketler"});
    TKovLabel& lblAlisFatNo = Add<TKovLabel>("lblAlisFatNo", "Alış Fatura No");
    // As long as the width that the number is padded to, so padding never meets a longer text; the
    // same goes for the 16 of the official document number.
    TKovEdit& edtAlisFatNo = Add<TKovEdit>("edtAlisFatNo", {.MaxLength = 15, .Width = 16});
    TRehberBtn& edtAlisFatNo_reh =
        Add<TRehberBtn>("edtAlisFatNo_reh", edtAlisFatNo, TRehberBtn::RequestMaker([this] { return FaturaRehberi(); }));
    TKovLabel& lblCariKod = Add<TKovLabel>("lblCariKod", "Cari Kodu");
    TDateEdit& dtpTarih = Add<TDateEdit>("dtpTarih");
    TKovEdit& edtCariKod = Add<TKovEdit>("edtCariKod", {.MaxLength = 15, .Width = 16});
    TRehberBtn& edtCariKod_reh =
        Add<TRehberBtn>("edtCariKod_reh", edtCariKod, TRehberBtn::RequestMaker([this] { return CariRehberi(); }));
    // The names that a code brings give way, as wide as the window leaves them, so that it fits a laptop's screen.
    TKovEdit& edtCariIsim = Add<TKovEdit>("edtCariIsim");
    TKovEdit& edtResmiBelgeNo = Add<TKovEdit>("edtResmiBelgeNo", {.MaxLength = 16, .Width = 16});
    TKovEdit& edtGGbNo = Add<TKovEdit>("edtGGbNo", {.MaxLength = 20, .Width = 16});
    // Seven digits at most, 9999999, which always fits the int that Line() turns the text into.
    TKovEdit& edtKalemSiraNo = Add<TKovEdit>("edtKalemSiraNo", {.TypeOfField = taInteger, .MaxLength = 7, .Width = 8});
    TRehberBtn& edtKalemSiraNo_reh = Add<TRehberBtn>("edtKalemSiraNo_reh", edtKalemSiraNo,
                                                     TRehberBtn::RequestMaker([this] { return KalemRehberi(); }));
    TKovLabel& lblStokKodu = Add<TKovLabel>("lblStokKodu", "Stok Kodu");
    TKovEdit& edtStokKodu = Add<TKovEdit>("edtStokKodu", {.MaxLength = 35, .Width = 16});
    TRehberBtn& edtStokKodu_reh =
        Add<TRehberBtn>("edtStokKodu_reh", edtStokKodu, TRehberBtn::RequestMaker([this] { return StokRehberi(); }));
    TKovEdit& edtStokIsim = Add<TKovEdit>("edtStokIsim");
    TKovEdit& edtKalemMiktar = Add<TKovEdit>("edtKalemMiktar", AmountEdit(ndstMiktar));
    TKovEdit& edtKdvOran = Add<TKovEdit>("edtKdvOran", AmountEdit(ndstOran));
    TKovEdit& edtKalanMik = Add<TKovEdit>("edtKalanMik", AmountEdit(ndstMiktar));
    TKovEdit& edtKulMiktar = Add<TKovEdit>("edtKulMiktar", AmountEdit(ndstMiktar));
    TKovEdit& edtVudFiyat = Add<TKovEdit>("edtVudFiyat", AmountEdit(ndstFiyat));
    TKovEdit& edtVudTutar = Add<TKovEdit>("edtVudTutar", AmountEdit(ndstTutar));
    TKovCheckBox& chkFason = Add<TKovCheckBox>("chkFason", "Fason Faturası");
    TKovLabel& lblFasonUrunKod = Add<TKovLabel>("lblFasonUrunKod", "Fason Ürün Kodu");
    TKovEdit& edtFasonUrunKod = Add<TKovEdit>("edtFasonUrunKod", {.MaxLength = 35, .Width = 16});
    TRehberBtn& edtFasonUrunKod_reh = Add<TRehberBtn>("edtFasonUrunKod_reh", edtFasonUrunKod,
                                                      TRehberBtn::RequestMaker([this] { return FasonUrunRehberi(); }));
    TKovEdit& edtFasonUrunIsim = Add<TKovEdit>("edtFasonUrunIsim");
    // Holds no value of the line. Taking the focus is its only use: entering it saves, so it has
    // to stay behind the last field of the line.
    TShadowEdit& golge_kalem = Add<TShadowEdit>("golge_kalem");
    TableView& cxgYukDevir = Add<TableView>("cxgYukDevir");
};
REGISTER_FORM(TYukKDVDevirForm);

} // namespace
} // namespace tavelmor
