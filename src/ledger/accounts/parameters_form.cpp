/*
 * Edits two database rows in one tabbed window: the module's TAVAPRM row, and the branch's PARAM
 * row with its account-code levels. Bound controls write into the two queries, whose BeforePost
 * runs the pages' checks whether the navigator or OK saves. Two settings reach beyond those rows,
 * the trimmed numbers and the reference hierarchy; OK finds their changes by comparing the
 * switches with a snapshot taken at opening. OK checks first, then writes in one transaction and
 * reloads the session's parameters after the commit, while a navigator save reloads them at once.
 */
#include "core/db/spare_columns.h"
#include "core/db/sql.h"
#include "core/lib/accounting_settings.h"
#include "core/lib/rights.h"
#include "core/lib/special_parameters.h"
#include "core/lib/sql_text.h"
#include "core/lib/version.h"
#include "core/session/login.h"
#include "core/session/session.h"
#include "ledger/accounts/account_rules.h"
#include "ledger/accounts/parameter_pages.h"
#include "ledger/accounts/reference_prefix_form.h"
#include "ledger/posting/account_codes.h"
#include "platform/message_box.h"
#include "ui/forms/kov_form.h"

#include <QScopedValueRollback>

namespace tavelmor {

namespace {

namespace msg {
// The first two only inform, after OK has saved; the other two are questions whose answer decides
// what is stored.
constexpr Message SubeliSistemDegisti{1512};
constexpr Message FisNumarasiTakibiDegisti{1513};
constexpr Message HiyerarsiKurulsunMu{3014};
constexpr Message HiyerarsiSilinsinMi{3015};
} // namespace msg

/// GENEL/BELGENODUZENLE is no column: it is on while the special parameters have its row.
namespace trimmed_numbers {

constexpr const char* kSection = "GENEL";
constexpr const char* kName = "BELGENODUZENLE";

QString Table()
{
    return GetDBTableName("KOVREL", "PRGOZELPRM");
}

// The row's presence alone is the answer. The DEGER of "0" that Switch writes is not read here, so
// it does not mean off.
bool IsOn()
{
    return Exists("SELECT 1 FROM " + Table() + " " + BuildParamWhere(kSection, kName));
}

// Inserts without looking for an existing row, so call it only when the state really changes, as
// SaveAll does by comparing with the opening state.
void Switch(bool on)
{
    if (!on) {
        Execute("DELETE FROM " + Table() + " " + BuildParamWhere(kSection, kName));
        return;
    }
    InsertRow(Table(), {{"PAKETNO", Session().GetUrunTipi()},
                        {"SIRKET_KODU", Session().CompanyKey()},
                        {"ISLETME_KODU", Session().Isletme_Kodu},
                        {"SUBE_KODU", Session().GetSubeKodu()},
                        {"GRUPKOD", kSection},
                        {"ANAHTAR", kName},
                        {"DEGER", "0"}});
}

} // namespace trimmed_numbers

// Runs after a navigator save through AfterPost, and once after OK's commit, so that the session
// works with the stored values.
void ReloadParameters()
{
    ReloadSession();
    Session().VariablesChanged();
    ReloadTavSettings();
}

/// Edits the module's parameters and the branch's account-code levels. The navigator saves the row of the page in
/// front; OK saves everything, or nothing.
class TTavParamForm : public TFormChild {
public:
    explicit TTavParamForm(const ProgramContext& context) : TFormChild(context)
    {
        Form{
            Tabs{ParamPageControl, Page{tsGenel, GeneralPage()}, Page{tsYevmiye, JournalPage()}, Page{tsSeviye, Seviye},
                 Page{tsSahalar, TitlesPage()}, Page{tsDoviz, Doviz}, Page{tsYuvarlama, Yuvarlama}},
            OkCancel{"btnTavTamam", [this] { btnTavTamamClick(); }, "btnTavIptal"},
        }
            .AttachTo(*this);
        // While hidden, the switch still has its column's value and still takes part in
        // Switches().
        dbcbReferansHiyerarsiKullanilsin.SetVisible(IsVersionAtLeast(9, 0, 41));
        SetDesignedSize(120, 0); // Room for all the tabs.
        ConnectEvents();

        Param_Inq.SetSQL("SELECT * FROM PARAM WHERE SUBE_KODU = :sube", {{"sube", Session().GetSubeKodu()}});
        for (TXQuery* row : {&Param_Inq, &TavParam_inq}) {
            row->AfterOpenOpr = aoFirst;
            row->AfterUpdateOpr = auFirst;
            row->Open();
        }
        chbBelgeNoDuzenle.SetChecked(trimmed_numbers::IsOn());
        // The snapshot needs both rows open and the unbound box set, and must come before
        // ForceNumbersPerBranch: numbering that is forced on there then differs from the snapshot
        // and counts as a change at OK.
        atOpening_ = Switches();
        ForceNumbersPerBranch();
        BindNavigator(tavaprm_ds, NavigatorUse::Parameters);
    }

private:
    /// The settings whose change has consequences beyond their row.
    struct Consequential {
        bool branchBooks = false;
        bool numbersPerBranch = false;
        bool hierarchy = false;
        bool trimmedNumbers = false;
    };

    // `field` stays empty where the name is itself the column, as with SubeBazindaFisNo. `checked`
    // is the value stored for a ticked box: "E" for most, but "A" for CREF1 and "I" for CREF4.
    TKovDbCheckBox& Flag(const QString& name, const Caption& caption, const QString& field = {},
                         const QString& checked = "E")
    {
        return Add<TKovDbCheckBox>(name, tavaprm_ds, caption,
                                   DBCheckBoxOptions{.ValueChecked = checked, .DataField = field});
    }

    // Switches that no other method reads are created here in place; those that the logic needs
    // later are members.
    LayoutItem GeneralPage()
    {
        return Column{
            Field{"Mali Yıl Başlangıç Ayı", basay},
            Flag("DIGER", "Yabancı Hesap İsmi "),
            Flag("FARKFIS", "Fark Veren Fişlerden  Çıkılmasın"),
            Flag("MIKTAR_ATLA", "Birimsiz Hesaplarda Miktar Sahası Atlansın"),
            Flag(spare::tavaprm::BelgeTarihiSorulur, "Fişlerde evrak tarihi sorulsun"),
            dbSubeTav,
            SubeFisNo,
            Flag(spare::tavaprm::TutarlarKurussuz, "Sayısal Sahalar Alfa Numeric Basılsın"),
            Flag("GUNBAZFISNO", "Gün Bazında Fiş Numarası Takibi"),
            Flag("BELGEBAGFIS", "Belge Bağlantılı Fiş Kayıtlarını Hakkı Olan Kullanıcılar Düzenleyebilsin"),
            chbBelgeNoDuzenle,
            Stretch{},
        };
    }

    LayoutItem JournalPage()
    {
        return Column{
            REF,
            Group{gbRefTipleri,
                  Row{Flag("CREF1", "Aktif", {}, "A"), Flag("CREF2", "Pasif", {}, "P"), Flag("CREF3", "Gelir", {}, "G"),
                      Flag("CREF4", "Gider", {}, "I"), Flag("CREF5", "Nazım", {}, "N"), Stretch{}}},
            dbcbReferansHiyerarsiKullanilsin,
            collections_.Item(Kasa_Tahsil_label),
            payments_.Item(Kasa_Tediye_label),
            Stretch{},
        };
    }

    LayoutItem TitlesPage()
    {
        // `numeric` picks the family of columns and `number` the one within it: the field
        // captioned "3." on the left edits ExtraFieldTitleColumn(3, true), the one on the right
        // ExtraFieldTitleColumn(3, false).
        const auto titles = [this](const char* caption, bool numeric) {
            LayoutItems fields;
            for (int number = 1; number <= 8; ++number) {
                fields.push_back(Field{QString("%1.").arg(number),
                                       Add<TDBNEdit>(ExtraFieldTitleColumn(number, numeric), tavaprm_ds)});
            }
            return Grow{Column{Group{caption, Column(fields)}}};
        };
        return Column{Row{titles("Sayısal Saha Başlıkları", true), titles("Alfasayısal Saha Başlıkları", false)},
                      Stretch{}};
    }

    void ConnectEvents()
    {
        for (int i = 0; i < ParamPageControl.PageCount(); ++i) {
            // Only the levels page works on PARAM. Rebinding as each page shows keeps the
            // navigator on the row that the user sees.
            TDataSource* source = ParamPageControl.PageAt(i) == &tsSeviye ? &param_ds : &tavaprm_ds;
            ParamPageControl.PageAt(i)->OnShow += [this, source] { BindNavigator(*source, NavigatorUse::Parameters); };
        }
        basay.OnExit += [this] { basayExit(); };
        // A click that comes while the row is not being edited must not write to it.
        dbSubeTav.OnClick += [this] {
            if (TavParam_inq.Editing())
                ForceNumbersPerBranch();
        };
        REF.OnClick += [this] { REFClick(); };
        dbcbReferansHiyerarsiKullanilsin.OnClick += [this] { dbcbReferansHiyerarsiKullanilsinClick(); };
        // The lambda keeps its own copies of the pointers because it outlives the loop. A code
        // chosen through the lookup gets the same check as a typed one.
        for (auto [account, name] : {std::pair{&collections_, &Kasa_Tahsil_label}, {&payments_, &Kasa_Tediye_label}}) {
            const auto check = [edit = &account->edit, name = name] { CashAccountExit(*edit, *name); };
            account->edit.OnExit += check;
            account->lookup.OnClick += check;
        }
        // A null field means that the row as a whole changed, not one column; only then do the
        // dependent controls need to be set anew.
        tavaprm_ds.OnDataChange += [this](TField* field) {
            if (!field && TavParam_inq.Active())
                ShowRow();
        };
        // OK writes the parameters while the levels' row is held, so that a write that the database refuses leaves
        // both rows as the user changed them, for the next OK to write both.
        Param_Inq.OnWritten += [this] {
            // KovTransac limits this to OK, so a navigator save of the levels leaves unsaved
            // parameters alone.
            if (Param_Inq.KovTransac && TavParam_inq.Editing())
                TavParam_inq.Post();
        };
        TavParam_inq.BeforePost += [this] { CheckParameters(); };
        Param_Inq.BeforePost += [this] { Seviye.Check(); };
        for (TXQuery* row : {&Param_Inq, &TavParam_inq}) {
            row->AfterPost += [row] {
                // Within OK's transaction the reload waits for the commit; otherwise the session
                // could take in values that are then rolled back.
                if (!row->KovTransac)
                    ReloadParameters();
            };
        }
    }

    // The initializer is positional and all four fields are bool, so a changed order in
    // Consequential would compile and silently mix up the settings.
    Consequential Switches() const
    {
        return {dbSubeTav.Checked(), SubeFisNo.Checked(), dbcbReferansHiyerarsiKullanilsin.Checked(),
                chbBelgeNoDuzenle.Checked()};
    }

    // Brings what no column drives into line with the row: enabled states, the visible reference
    // group and the account names.
    void ShowRow()
    {
        SubeFisNo.SetEnabled(!dbSubeTav.Checked());
        REFClick();
        for (auto [account, label] : {std::pair{&collections_, &Kasa_Tahsil_label}, {&payments_, &Kasa_Tediye_label}}) {
            QString code = TavParam_inq[account->edit.DataField()].AsString();
            QString name;
            // The check may rewrite `code`, but here that is a local copy: showing a row changes
            // only the name label, never the stored account.
            HesapKoduKontrol(code, name);
            label->SetText(name);
        }
    }

    // Months outside 1 to 12 become 1: 0 and 13 are replaced, 12 stays. CheckParameters repeats
    // this for a save made without leaving the field.
    void basayExit()
    {
        if (basay.AsInteger() < 1 || basay.AsInteger() > 12)
            TavParam_inq["BASAY"] = 1;
    }

    /// Branches that keep their own books number their own vouchers.
    void ForceNumbersPerBranch()
    {
        // Locked while the branches keep their own books, so the forced value cannot be unticked.
        // Unlocking leaves the value as it stands.
        SubeFisNo.SetEnabled(!dbSubeTav.Checked());
        if (dbSubeTav.Checked() && !SubeFisNo.Checked())
            TavParam_inq[spare::tavaprm::SubeBazindaFisNo] = "E";
    }

    void REFClick()
    {
        gbRefTipleri.SetVisible(REF.Checked());
        dbcbReferansHiyerarsiKullanilsin.SetEnabled(REF.Checked());
        // The hierarchy cannot stay on without reference codes. ShowRow also calls this method
        // just to display a row, hence the test for editing.
        if (!REF.Checked() && TavParam_inq.Editing())
            TavParam_inq["REFHIYERARSIKULLAN"] = "H";
    }

    void dbcbReferansHiyerarsiKullanilsinClick()
    {
        // Only ticking the box during an edit asks the question; unticking is dealt with at OK.
        if (!TavParam_inq.Editing() || !dbcbReferansHiyerarsiKullanilsin.Checked())
            return;
        // Yes only collects the prefixes, and SaveAll builds the hierarchy from them. No takes the
        // tick back.
        if (MesajGoster(msg::HiyerarsiKurulsunMu, MessageKind::Question) == Answer::Yes)
            prefixes_ = ShowReferencePrefixForm(OwnedContext());
        else
            TavParam_inq["REFHIYERARSIKULLAN"] = "H";
    }

    // An empty code is accepted and clears the name. A refused one empties the field and brings
    // the focus back to it.
    static void CashAccountExit(TDBNEdit& edit, TKovEdit& label)
    {
        QString code = edit.Text();
        QString name;
        const bool refused = !code.isEmpty() && !HesapKoduKontrol(code, name);
        label.SetText(name);
        // The field is assigned only when the check refused the code or rewrote it, so merely
        // passing through the edit does not touch the row.
        if (refused || code != edit.Text())
            *edit.Field() = refused ? QString() : code;
        if (refused)
            edit.SetFocus();
    }

    void CheckParameters()
    {
        basayExit();
        Doviz.Check();
        Yuvarlama.Check();
    }

    void btnTavTamamClick()
    {
        const Consequential now = Switches();
        // The row states are not enough. The trimmed numbers have no column, and a navigator save
        // may already have posted the hierarchy switch while its references still wait to be built
        // or deleted.
        const bool changed = TavParam_inq.Editing() || Param_Inq.Editing() || now.hierarchy != atOpening_.hierarchy ||
                             now.trimmedNumbers != atOpening_.trimmedNumbers;
        if (changed) {
            CheckAll();
            // Asked before SaveAll opens its transaction, so none is held open while the user
            // decides. On No the switch is still saved as off, but the references stay.
            const bool removeHierarchy = atOpening_.hierarchy && !now.hierarchy &&
                                         MesajGoster(msg::HiyerarsiSilinsinMi, MessageKind::Question) == Answer::Yes;
            SaveAll(now, removeHierarchy);
            ReloadParameters();
        }
        // Compared with the opening state and outside `changed`, so the user is told even if the
        // navigator had already saved the switch.
        if (now.branchBooks != atOpening_.branchBooks)
            Tell(msg::SubeliSistemDegisti);
        if (now.numbersPerBranch != atOpening_.numbersPerBranch && Exists("SELECT 1 FROM TAVMAS"))
            Tell(msg::FisNumarasiTakibiDegisti);
        Close(ModalResult::Ok);
    }

    void CheckAll()
    {
        if (!HakVeTarihKilidiKontrol(CurrentProgram, 0, Access::Change))
            Abort();
        if (TavParam_inq.Editing()) {
            // Brings the text of a control that still has the focus into the row, so that the
            // checks see what the user typed last.
            TavParam_inq.UpdateRecord();
            CheckParameters();
        }
        if (Param_Inq.Editing())
            Seviye.Check();
    }

    void SaveAll(const Consequential& now, bool removeHierarchy)
    {
        // Nothing stands until Commit, which an exception from any step below skips.
        Transaction transaction;
        if (now.trimmedNumbers != atOpening_.trimmedNumbers)
            trimmed_numbers::Switch(now.trimmedNumbers);
        // Deleting needs the hierarchy on at opening and building needs it off, so one save never
        // does both. Prefixes collected before the box was unticked again are ignored.
        if (removeHierarchy)
            TReferenceCodeManager::DeleteExistLedgerGroupReferences();
        else if (now.hierarchy && !atOpening_.hierarchy && prefixes_)
            TReferenceCodeManager::SaveReferenceHierarchy(*prefixes_);
        // The guards reset both flags even when a Post throws; a flag left set would keep later
        // navigator saves from reloading the parameters.
        const QScopedValueRollback levelsInTransaction(Param_Inq.KovTransac, true);
        const QScopedValueRollback parametersInTransaction(TavParam_inq.KovTransac, true);
        // The levels go first because their OnWritten posts the parameters too; the second round
        // then finds nothing in edit. With only the parameters changed, that round posts them.
        for (TXQuery* row : {&Param_Inq, &TavParam_inq}) {
            if (row->Editing())
                row->Post();
        }
        transaction.Commit();
    }

    // Taken once in the constructor and not renewed by navigator saves.
    Consequential atOpening_;
    /// Set once the user has switched the hierarchy on; it is built on OK.
    std::optional<TReferencePrefixResultData> prefixes_;

    // Members are initialized in the order of declaration. The queries and data sources must stay
    // above the controls and pages, whose initializers already use them.
    TXQuery& TavParam_inq = AddQuery("TavParam_inq", "TAVAPRM", {"ISLETME_KODU"});
    TDataSource& tavaprm_ds = AddDataSource("tavaprm_ds", TavParam_inq);
    TXQuery& Param_Inq = AddQuery("Param_Inq", "PARAM", {"SUBE_KODU"});
    TDataSource& param_ds = AddDataSource("param_ds", Param_Inq);

    TPageControl& ParamPageControl = Add<TPageControl>("ParamPageControl");
    TTabSheet& tsGenel = Add<TTabSheet>("tsGenel", "Genel");
    TTabSheet& tsYevmiye = Add<TTabSheet>("tsYevmiye", "Yevmiye");
    TTabSheet& tsSeviye = Add<TTabSheet>("tsSeviye", "Seviye Takibi");
    TTabSheet& tsSahalar = Add<TTabSheet>("tsSahalar", "Kullanıcı Tanımlı Sahalar");
    TTabSheet& tsDoviz = Add<TTabSheet>("tsDoviz", "Dövizli Tavelmor");
    TTabSheet& tsYuvarlama = Add<TTabSheet>("tsYuvarlama", "Fiş Bazında Yuvarlama Farkı");

    TDBNEdit& basay = Add<TDBNEdit>("basay", tavaprm_ds, {.MaxLength = 2, .Width = 4});
    TKovDbCheckBox& dbSubeTav = Flag("dbSubeTav", "Şubeli Tavelmor Sistemi", spare::tavaprm::SubeliDefter);
    TKovDbCheckBox& SubeFisNo = Flag(spare::tavaprm::SubeBazindaFisNo, "Şube Bazında Fiş Numarası Takibi");
    // Not bound to a data source, so ticking it puts no row into edit; OK notices it through
    // Switches().
    TKovCheckBox& chbBelgeNoDuzenle = Add<TKovCheckBox>(
        "chbBelgeNoDuzenle",
        "Tavelmorye Aktarılan Fişlerin Açıklamalarında Geçen Belge Numaralarındaki Sıfırlar Çıkarılsın");

    TKovDbCheckBox& REF = Flag("REF", "Fişlerde Referans Kodu Sorulsun");
    TGroupBox& gbRefTipleri = Add<TGroupBox>("gbRefTipleri", "Referans Kodu Zorunlu Olan Hesap Tipleri");
    TKovDbCheckBox& dbcbReferansHiyerarsiKullanilsin =
        Flag("dbcbReferansHiyerarsiKullanilsin", "Referans Hiyerarşisi Kullanılsın", "REFHIYERARSIKULLAN");
    AccountField collections_{*this, tavaprm_ds, "Kasa_Tahsil", "Kasa Tahsil Muavin"};
    TKovEdit& Kasa_Tahsil_label = Add<TKovEdit>("Kasa_Tahsil_label", {.ReadOnly = true});
    AccountField payments_{*this, tavaprm_ds, "Kasa_Tediye", "Kasa Tediye Muavin"};
    TKovEdit& Kasa_Tediye_label = Add<TKovEdit>("Kasa_Tediye_label", {.ReadOnly = true});

    LevelSettingsPage& Seviye = Add<LevelSettingsPage>("Seviye", param_ds);
    CurrencySettingsPage& Doviz = Add<CurrencySettingsPage>("Doviz", tavaprm_ds);
    RoundingSettingsPage& Yuvarlama = Add<RoundingSettingsPage>("Yuvarlama", tavaprm_ds);
};

} // namespace

REGISTER_FORM(TTavParamForm);

} // namespace tavelmor
