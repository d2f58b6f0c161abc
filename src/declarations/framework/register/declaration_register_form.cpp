// The register of the company's tax declarations: it lists them, keeps each one's family, version, period, tax
// office, special approval and scripts, and opens a declaration in the window of its family and version.

#include "core/db/query.h"
#include "core/db/spare_columns.h"
#include "core/db/sql.h"
#include "core/lib/accounting_settings.h"
#include "core/lib/rights.h"
#include "core/lib/special_parameters.h"
#include "core/lib/sql_text.h"
#include "core/lib/text_helpers.h"
#include "core/session/session.h"
#include "declarations/framework/declaration_engine.h"
#include "declarations/framework/declaration_factory.h"
#include "declarations/framework/declaration_rights.h"
#include "declarations/framework/declaration_types.h"
#include "declarations/framework/parameters/payroll_workplaces.h"
#include "declarations/framework/register/payroll_link.h"
#include "declarations/framework/register/register_rules.h"
#include "declarations/framework/register/special_approval.h"
#include "declarations/lookups/shared_lookups.h"
#include "declarations/lookups/tax_office_table.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/message_box.h"
#include "ui/controls/controls.h"
#include "ui/controls/focus_on_page.h"
#include "ui/controls/list_box.h"
#include "ui/controls/memo.h"
#include "ui/forms/kov_form.h"
#include "ui/grid/query_grid.h"
#include "ui/scripting/script_form.h"

#include <QPointer>
#include <QScopedValueRollback>
#include <algorithm>

namespace tavelmor {
namespace {

namespace msg {
constexpr Message BeyannameKayitlari{3582};
constexpr Message BeyannameNo{3123};
constexpr Message BeyannameTipi{3127};
constexpr Message Surum{3128};
constexpr Message BasYil{3129};
constexpr Message BasAy{3130};
constexpr Message BitYil{3131};
constexpr Message BitAy{3132};
constexpr Message Donem{2470};
constexpr Message DonemTipi{2815};
constexpr Message VergiDairesi{1433};
constexpr Message Durum{1386};
constexpr Message KayitTarihi{517};
constexpr Message KayitYapan{3133};
constexpr Message DuzeltmeTarihi{3161};
constexpr Message DuzeltmeYapan{3162};
constexpr Message Aciklama{541};
constexpr Message BeyannameNoGecersiz{3157};
constexpr Message SubelerDahil{3564};
constexpr Message GibDurumu{3566};
constexpr Message BeyannameGoruntule{3567};
constexpr Message VeriGetirmeOncesiScript{3568};
constexpr Message VeriGetirmeSonrasiScript{3569};
constexpr Message ScriptAciklamasi{3562};
constexpr Message Unvan{3563};
constexpr Message IsyeriKodu{420, 33};
constexpr Message PersonelSirketleri{2081, 33};
constexpr Message KilitliBelge{-6198};
constexpr Message BeyannameYetkisiYok{3560};
constexpr Message VergiDairesiKodu{3583};
constexpr Message Il{3584};
constexpr Message VergiDairesiAdi{3585};
constexpr Message EtkinVergiDairesiYok{14112};
constexpr Message BeyannameArtikYok{3490};
constexpr Message GonderilenTasinamaz{15069};
// The special approval.
constexpr Message OzelOnay{3570};
constexpr Message OzelOnaySecim{3571};
constexpr Message KanuniSuresindenSonra{3572};
constexpr Message PismanlikTalebi{3573};
constexpr Message Izah{3574};
constexpr Message IhtiraziKayit{3575};
constexpr Message DuzeltmeBeyannamesi{3576};
constexpr Message ReferansNumarasi{3577};
constexpr Message TebligTarihi{3578};
constexpr Message Gerekce{3579};
constexpr Message DuzeltmeAciklamasi{3580};
constexpr Message CezaiIslemTuru{3581};
} // namespace msg

constexpr int kDeclarationModule = 12;
constexpr int kLongText = 500;
constexpr char kYearMask[] = "!9999;1;_";
constexpr char kActiveOfficeCondition[] = "DURUM = 'A'";

QString ActiveOfficeName(const QString& code)
{
    if (code.trimmed().isEmpty())
        return {};
    return SelectValue("SELECT VDAD FROM TBLBYNVERGIDAIRE WHERE VDKOD = :kod AND DURUM = 'A'", {{"kod", code}})
        .AsString();
}

ComboOptions MonthList(const QString& field)
{
    ComboOptions options{.DataField = field};
    for (int month = 1; month <= 12; ++month) {
        options.Items << GetAyText(month);
        options.Values << QString::number(month);
    }
    return options;
}

ComboOptions PeriodList()
{
    ComboOptions options{.ItemIndex = -1};
    for (const char* period : {"1", "2", "3"}) {
        options.Items << GetDonemText(period);
        options.Values << period;
    }
    return options;
}

ComboOptions TypeList(const QList<TBeyannameTipi>& types)
{
    ComboOptions options{.DataField = "BEYANNAMETIPI"};
    for (const TBeyannameTipi tipi : types) {
        options.Items << GetBeyannameTipiText(tipi);
        options.Values << QString::number(int(tipi));
    }
    return options;
}

} // namespace

/// Program 12/319.
class TfBeyannameKayit : public TFormChild {
public:
    explicit TfBeyannameKayit(const ProgramContext& context) : TFormChild(context)
    {
        SetCaption(msg::BeyannameKayitlari);
        EnsureTaxOffices();
        // So that the window leaves its list room on a laptop's screen, the version stands beside the number, the
        // branches beside the tax office's code, and the two states with the command under the special approval. The
        // office's name has the line under its code, where the longest name of the lists shows whole; the
        // description gives way. A gap ahead of the branches keeps the code out of the widths of the years' fields.
        Form{
            Row{Column{
                    Row{Field{msg::BeyannameNo, BEYANNAMENO, rhbBeyannameNo}, Field{msg::Surum, SURUM_C}},
                    Field{msg::BeyannameTipi, BEYANNAMETIPI_C},
                    Field{msg::DonemTipi, DonemTipi_C},
                    Field{msg::Donem, Donem_C},
                    Row{Field{msg::BasYil, BAS_YIL}, Field{msg::BasAy, BAS_AY}},
                    Row{Field{msg::BitYil, BIT_YIL}, Field{msg::BitAy, BIT_AY}},
                    Row{Field{msg::VergiDairesi, VERGIDAIRENO, RehberBtn2}, Stretch{}, SUBELERDAHIL_CB},
                    Field{Caption(), VERGIDAIREAD},
                    Field{msg::PersonelSirketleri, PersonelSirketi, rhbPersonel},
                    Field{msg::Aciklama, memACIKLAMA},
                    Stretch{},
                },
                Column{SpecialApprovalGroup(),
                       Row{Field{msg::Durum, txtDurum}, Field{msg::GibDurumu, txtGibDurum}, Stretch{}, BynGoruntule}}},
            golge_text,
            Grow{grdBeyannameKayit},
        }
            .AttachTo(*this);
        SetDesignedSize(150, 40);
        SetPopupMenu(&pmBeyannameKayit);
        SetUpGrid();
        SetUpControls();
        ConnectEvents();

        xqBeyannameKayit.OprTableName = "BEYANNAME";
        xqBeyannameKayit.AfterOpenOpr = aoInsert;
        xqBeyannameKayit.AfterInsertOpr = aiInsert;
        xqBeyannameKayit.AfterDeleteOpr = adInsert;
        xqBeyannameKayit.AfterUpdateOpr = auNext;
        xqBeyannameKayit.OnLockedCheck += [this](TLockedCheckResult& result) { LockedCheck(result); };
        BindNavigator(dsBeyannameKayit);
        xqBeyannameKayit.Open();
    }

    TLogLinkDataArray GetLogKeyData() override { return {BEYANNAMENO.Text()}; }

    bool ValidateLogKeyData() override
    {
        const QString number = BEYANNAMENO.Text().trimmed();
        return !number.isEmpty() &&
               Exists("SELECT BEYANNAMENO FROM BEYANNAME WHERE BEYANNAMENO = :no", {{"no", number}});
    }

private:
    // Building

    LayoutItem SpecialApprovalGroup()
    {
        // The kinds of approval stand in two columns beside the penalties that they open, the notification's date
        // beside the reference, and the correction on the line of its explanation: one above the other they were
        // taller than a laptop's screen leaves them.
        return Group{
            gbOzelOnay,
            Row{Column{Group{gbOzelOnaySecim, Row{Column{cbKanSurGec, cbPisTal}, Column{cbIzah, cbIhtiraziKayit}}},
                       Stretch{}},
                Above{msg::CezaiIslemTuru, dbclbCezIslTur}},
            Row{Field{msg::ReferansNumarasi, txtRefNo}, Field{msg::TebligTarihi, dtpTebTarih}},
            Field{msg::Gerekce, memGerekce},
            Row{cbDuzeltmeBeyannamesi, Stretch{}, Field{msg::DuzeltmeAciklamasi, txtDuzBynAcik}},
            Stretch{}};
    }

    void SetUpGrid()
    {
        grdBeyannameKayit.SetColumns({{"BEYANNAMENO", msg::BeyannameNo},
                                      {"CLC_BEYANNAMETIPI", msg::BeyannameTipi},
                                      {"SURUM", msg::Surum},
                                      {"BAS_YIL", msg::BasYil, 50},
                                      {"CLC_BAS_AY", msg::BasAy},
                                      {"BIT_YIL", msg::BitYil, 50},
                                      {"CLC_BIT_AY", msg::BitAy},
                                      {"CLC_DONEM", msg::Donem},
                                      {"CLC_DONEMTIPI", msg::DonemTipi},
                                      {"CLC_VERGIDAIRESIADI", msg::VergiDairesi, 250},
                                      {"CLC_DURUM", msg::Durum, 200},
                                      {"KAYITTARIHI", msg::KayitTarihi, 140},
                                      {"KAYITYAPANKUL", msg::KayitYapan},
                                      {"DUZELTMETARIHI", msg::DuzeltmeTarihi, 140},
                                      {"DUZELTMEYAPANKUL", msg::DuzeltmeYapan},
                                      {"BEYANNAMETIPI", msg::BeyannameTipi},
                                      {"BAS_AY", msg::BasAy},
                                      {"BIT_AY", msg::BitAy},
                                      {"DONEM", msg::Donem},
                                      {"DONEMTIPI", msg::DonemTipi},
                                      {"DURUM", msg::Durum},
                                      {spare::beyanname::YeniSurum, msg::Surum}});
        for (const char* hidden :
             {"BEYANNAMETIPI", "BAS_AY", "BIT_AY", "DONEM", "DONEMTIPI", "DURUM", spare::beyanname::YeniSurum})
            grdBeyannameKayit.ChangeColumn(hidden)->ColVisible = false;
        // The list is what the user works in: it keeps room for five declarations, and the criteria above it give way
        // where the screen is small.
        grdBeyannameKayit.SetPreferredRows(4);
        grdBeyannameKayit.KeepPreferredRows();
        grdBeyannameKayit.SetSourceQuery(&xqBeyannameKayit);
        grdBeyannameKayit.OnWriteData += [this](int row) { WriteRowTexts(row); };
    }

    void SetUpControls()
    {
        BIT_YIL.SetEnabled(false);
        BIT_AY.SetEnabled(false);
        Donem_C.SetEnabled(false);
        VERGIDAIREAD.SetEnabled(false);
        txtDurum.SetEnabled(false);
        txtGibDurum.SetEnabled(false);
        BynGoruntule.SetEnabled(false);
        SUBELERDAHIL_CB.SetEnabled(Session().MerkezMi);
        ShowPayrollControls(false);
        for (int item = 0; item < kCezaiIslemCount; ++item)
            dbclbCezIslTur.SetItemEnabled(item, false);
        for (Control* field : std::initializer_list<Control*>{&txtRefNo, &dtpTebTarih, &memGerekce, &txtDuzBynAcik})
            field->SetEnabled(false);
    }

    void ConnectEvents()
    {
        dsBeyannameKayit.OnDataChange += [this](TField* field) { RecordDisplay(field); };
        dsBeyannameKayit.OnStateChange += [this] { StateChanged(); };
        xqBeyannameKayit.AfterInsert += [this] { NewRecord(); };
        xqBeyannameKayit.AfterCancel += [this] {
            if (xqBeyannameKayit.State() == dsInsert)
                NewRecord();
        };
        xqBeyannameKayit.BeforePost += [this] { BeforePost(); };
        // A declaration goes, with its draft and parameters, only under the right to delete of its own family.
        xqBeyannameKayit.BeforeDelete += [this] {
            if (!BeyannameNoYetkisi(StoredKey(), Access::Delete))
                Abort();
        };
        xqBeyannameKayit.AfterPost += [this] {
            // A declaration moved to another version of its family keeps its cells' parameters on their columns.
            if (const auto moved = std::exchange(movedVersion_, std::nullopt))
                MoveCellParameters(moved->beyannameNo, moved->tipi, moved->from, moved->to);
            BEYANNAMENO.SetFocus();
        };
        golge_text.OnEnter += [this] {
            // A new declaration that holds only its defaults has nothing to save, and passing it must neither ask for
            // its tax office nor tell a user who may only look that he may not add one.
            if (xqBeyannameKayit.Editing() && xqBeyannameKayit.Modified())
                xqBeyannameKayit.Post();
        };

        BEYANNAMENO.OnExit += [this] { BeyannameNoExit(); };
        rhbBeyannameNo.OnClick += [this] {
            if (!rhbBeyannameNo.ResultStr.isEmpty())
                BeyannameNoExit();
        };
        BEYANNAMETIPI_C.OnChange += [this] { TypeChanged(); };
        DonemTipi_C.OnChange += [this] { PeriodKindChanged(); };
        Donem_C.OnChange += [this] {
            WriteField("DONEM", Donem_C.Value().toInt());
            ApplyProvisionalPeriod();
        };
        BAS_AY.OnChange += [this] {
            ComputeEndPeriod();
            // A start month of an ordinary provisional-tax declaration chooses the period that holds it.
            const auto donem =
                ProvisionalPeriodOf(SelectedType(), SelectedPeriodKind().value_or(-1), BAS_AY.Value().toInt());
            if (donem && *donem != StoredNumber("DONEM")) {
                WriteField("DONEM", *donem);
                ShowPeriod();
            }
        };
        BAS_YIL.OnExit += [this] {
            if (const auto year = TypedYear(BAS_YIL.Text())) {
                WriteField("BAS_YIL", *year);
                ComputeEndPeriod();
            }
        };
        BIT_YIL.OnExit += [this] {
            if (const auto year = TypedYear(BIT_YIL.Text()))
                WriteField("BIT_YIL", *year);
        };
        VERGIDAIRENO.OnChange += [this] { VERGIDAIREAD.SetText(ActiveOfficeName(VERGIDAIRENO.Text())); };
        VERGIDAIRENO.OnExit += [this] {
            // A blank code lets the focus go back to the fields above it, which the post checks first; a code that
            // names no active office is told and stays to be corrected.
            const QString code = TrimTaxOffice(VERGIDAIRENO.Text());
            if (code.isEmpty() || !ActiveOfficeName(code).isEmpty())
                return;
            Warn(msg::EtkinVergiDairesiYok.Format(code));
            VERGIDAIRENO.SetFocus();
            VERGIDAIRENO.SelectAll();
        };
        // The list is the field's own, so that F2 in the field opens it as the button does, not the accounts' list.
        rhbPersonel.LUCustomEdit = &PersonelSirketi;
        rhbPersonel.OnClick += [this] { ChoosePayrollCompany(); };
        PersonelSirketi.OnExit += [this] { PersonelSirketiExit(); };
        BynGoruntule.OnClick += [this] { ShowDeclaration(); };

        cbKanSurGec.OnClick += [this] { ApprovalClicked(&SpecialApproval::KanSurGecClicked); };
        cbPisTal.OnClick += [this] { ApprovalClicked(&SpecialApproval::PisTalClicked); };
        cbIzah.OnClick += [this] { ApprovalClicked(&SpecialApproval::IzahClicked); };
        cbIhtiraziKayit.OnClick += [this] { ApprovalClicked(&SpecialApproval::IhtKayClicked, false); };
        cbDuzeltmeBeyannamesi.OnClick += [this] { ApprovalClicked(&SpecialApproval::DuzeltmeClicked); };
    }

    // Reading the record

    QString Stored(const char* column) const { return xqBeyannameKayit[column].AsString(); }
    int StoredNumber(const char* column) const { return xqBeyannameKayit[column].AsInteger(); }
    bool Browsing() const { return xqBeyannameKayit.State() == dsBrowse; }

    std::optional<TBeyannameTipi> SelectedType() const
    {
        bool valid = false;
        const int ordinal = BEYANNAMETIPI_C.Value().toInt(&valid);
        return valid ? BeyannameTipiOf(ordinal) : std::nullopt;
    }

    std::optional<int> SelectedPeriodKind() const
    {
        bool valid = false;
        const int kind = DonemTipi_C.Value().toInt(&valid);
        return DonemTipi_C.ItemIndex() >= 0 && valid ? std::optional(kind) : std::nullopt;
    }

    /// Starts an edit of a browsing record, as typing into a bound control does.
    void WriteField(const char* column, const Variant& value)
    {
        if (xqBeyannameKayit[column].Value() != value)
            xqBeyannameKayit[column] = value;
    }

    /// Blanks around a pasted tax office code are no part of it: the code is kept and looked up without them, as
    /// the message names it, whether the field was left or the record saved from it.
    QString TrimTaxOffice(const QString& typed)
    {
        const QString code = typed.trimmed();
        if (code != typed) {
            WriteField("VERGIDAIRENO", code);
            VERGIDAIRENO.SetText(code);
        }
        return code;
    }

    // The lists of a family

    void FillVersionsAndPeriodKinds(std::optional<TBeyannameTipi> tipi)
    {
        QStringList versions;
        Choices kinds;
        QStringList kindValues;
        if (tipi) {
            const BeyannameTipiRow& row = BeyannameTipiBilgisi(*tipi);
            versions = row.surumler;
            for (const DonemTipiSecenegi& kind : row.donemTipleri) {
                kinds << kind.caption.Text();
                kindValues << QString::number(kind.value);
            }
        }
        SURUM_C.SetItems(Choices(versions), versions);
        DonemTipi_C.SetItems(kinds, kindValues);
        SURUM_C.SetValue(Stored("SURUM"));
        DonemTipi_C.SetValue(Stored("DONEMTIPI"));
    }

    void ApplyEndPeriodRule()
    {
        const bool typed = EndPeriodTyped(SelectedType(), SelectedPeriodKind().value_or(-1));
        BIT_YIL.SetEnabled(typed);
        BIT_AY.SetEnabled(typed);
        BAS_AY.SetEnabled(!typed);
    }

    void ComputeEndPeriod()
    {
        const auto year = TypedYear(BAS_YIL.Text());
        const int month = BAS_AY.Value().toInt();
        if (BIT_YIL.Enabled() || !year || month <= 0)
            return;
        const YearMonth end =
            ComputedEndPeriod(SelectedType(), SelectedPeriodKind().value_or(-1), {.year = *year, .month = month});
        WriteField("BIT_AY", end.month);
        WriteField("BIT_YIL", end.year);
        BIT_YIL.SetText(QString::number(end.year));
    }

    void TypeChanged()
    {
        const auto tipi = SelectedType();
        FillVersionsAndPeriodKinds(tipi);
        if (tipi) {
            const BeyannameTipiRow& row = BeyannameTipiBilgisi(*tipi);
            WriteField("SURUM", row.surumler.value(0));
            WriteField("DONEMTIPI", row.donemTipleri.isEmpty() ? 0 : row.donemTipleri.front().value);
        }
        PeriodKindChanged();
    }

    void PeriodKindChanged()
    {
        ApplyEndPeriodRule();
        const bool provisional = SelectedType() == TBeyannameTipi::btGeciciVergi;
        Donem_C.SetEnabled(provisional);
        ComputeEndPeriod();
        if (provisional)
            WriteField("DONEM", 1);
        else if (StoredNumber("DONEM") != 0)
            WriteField("DONEM", -1);
        ShowPeriod();
        ApplyProvisionalPeriod();
    }

    /// An ordinary provisional-tax period covers its quarter: the record starts in the period's first month, so that
    /// its window and its file's name cover the three months rather than the first alone. A special period starts
    /// with the company's fiscal year, where that does not start in January, rather than with whatever month the
    /// record held: its file and the balances of its parameters run from there.
    void ApplyProvisionalPeriod()
    {
        const auto first = ProvisionalFirstMonth(SelectedType(), SelectedPeriodKind().value_or(-1),
                                                 StoredNumber("DONEM"), TavSettings().TavBasAy);
        if (!first)
            return;
        WriteField("BAS_AY", *first);
        ComputeEndPeriod();
    }

    void ShowPeriod() { Donem_C.SetItemIndex(Donem_C.Values().indexOf(Stored("DONEM"))); }

    // The record's life

    void RecordDisplay(TField* field)
    {
        if (Browsing() && !field) {
            const int basYil = StoredNumber("BAS_YIL");
            const int bitYil = StoredNumber("BIT_YIL");
            BAS_YIL.SetText(basYil > 0 ? QString::number(basYil) : QString());
            BIT_YIL.SetText(bitYil > 0 ? QString::number(bitYil) : QString());
            FillVersionsAndPeriodKinds(SelectedType());
            ApplyEndPeriodRule();
            Donem_C.SetEnabled(SelectedType() == TBeyannameTipi::btGeciciVergi);
            ShowPeriod();
            ShowSpecialApproval();
        }
        if (!field || field->FieldName().compare("BEYANNAMETIPI", Qt::CaseInsensitive) == 0)
            ApplyPayrollLink();
    }

    void StateChanged()
    {
        const bool shown = Browsing() && !Stored("BEYANNAMENO").isEmpty();
        BynGoruntule.SetEnabled(shown);
        pmBeyannameKayit.Item("mniVeriGetirmeOncesiScript").SetEnabled(shown);
        pmBeyannameKayit.Item("mniVeriGetirmeSonrasiScript").SetEnabled(shown);
    }

    void NewRecord()
    {
        xqBeyannameKayit["BEYANNAMETIPI"] = BEYANNAMETIPI_C.Values().value(0).toInt();
        const int year = Today().year();
        xqBeyannameKayit["BAS_YIL"] = year;
        BAS_YIL.SetText(QString::number(year));
        xqBeyannameKayit["BAS_AY"] = 1;
        TypeChanged();
        xqBeyannameKayit["SUBELERDAHIL"] = "H";
        xqBeyannameKayit["DONEMTIPI"] = 0;
        // As the table stores them by default, so that the boxes show unticked rather than unknown.
        for (const char* flag : {"KANSURGEC", "PISTAL", "IZAH", "IHTKAY", "DUZELTMEBYN"})
            xqBeyannameKayit[flag] = "H";
        xqBeyannameKayit["BEYANNAMENO"] = GetNewBeyannameNo(true);
        ShowSpecialApproval();
        BEYANNAMENO.SetFocus();
    }

    void BeyannameNoExit()
    {
        ShowPayrollControls(false);
        const auto key = BeyannameNoKey(BEYANNAMENO.Text());
        if (!key) {
            MesajGoster(msg::BeyannameNoGecersiz, MessageKind::Information);
            BEYANNAMENO.SetFocus();
            BEYANNAMENO.SelectAll();
            return;
        }
        // What was typed into the declaration shown is kept before another number shows that one or begins one; the
        // number is compared as it is kept, however short it was typed.
        if (xqBeyannameKayit.State() == dsEdit) {
            xqBeyannameKayit["BEYANNAMENO"] = *key;
            if (!SaveChangedRow(xqBeyannameKayit, "BEYANNAMENO", BEYANNAMENO))
                return;
        }
        if (xqBeyannameKayit.FindKey({*key}))
            return;
        if (xqBeyannameKayit.State() == dsEdit)
            xqBeyannameKayit.Cancel();
        if (xqBeyannameKayit.State() != dsInsert)
            xqBeyannameKayit.Insert();
        // A new declaration's own number, left as it was offered, is no change of it.
        WriteField("BEYANNAMENO", *key);
        BEYANNAMENO.SetText(*key);
    }

    void BeforePost()
    {
        // A number typed over a stored declaration and never left goes to that number; it never renumbers this one.
        if (xqBeyannameKayit.State() == dsEdit && Stored("BEYANNAMENO") != StoredKey())
            AbortAt(BEYANNAMENO);
        const RegisterEntry entry{.tipi = SelectedType(),
                                  .vergiDaireNo = TrimTaxOffice(Stored("VERGIDAIRENO")),
                                  .basYil = BAS_YIL.Text(),
                                  .bitYil = BIT_YIL.Text(),
                                  .bitYilEnabled = BIT_YIL.Enabled(),
                                  .basAyIndex = BAS_AY.ItemIndex(),
                                  .bitAyIndex = BIT_AY.ItemIndex(),
                                  .beyannameNo = Stored("BEYANNAMENO")};
        const auto activeOffice = [](const QString& code) { return !ActiveOfficeName(code).isEmpty(); };
        if (const auto refusal = CheckBeforePost(entry, &HasRight, activeOffice)) {
            if (!refusal->message.IsEmpty())
                MesajGoster(refusal->message, refusal->warning ? MessageKind::Warning : MessageKind::Information);
            AbortAt(FieldControl(refusal->field));
        }

        if (xqBeyannameKayit.State() == dsInsert)
            xqBeyannameKayit["DURUM"] = int(TBeyannameDurum::bdYeni);
        if (SURUM_C.ItemIndex() >= 0)
            WriteField("SURUM", SURUM_C.Value());
        if (Donem_C.ItemIndex() < 0 && StoredNumber("DONEM") != 0)
            WriteField("DONEM", -1);
        else if (Donem_C.ItemIndex() >= 0)
            WriteField("DONEM", Donem_C.Value().toInt());
        if (const auto year = TypedYear(BAS_YIL.Text()))
            WriteField("BAS_YIL", *year);
        if (const auto year = TypedYear(BIT_YIL.Text()))
            WriteField("BIT_YIL", *year);
        if (const auto kind = SelectedPeriodKind())
            WriteField("DONEMTIPI", *kind);
        if (!cbIhtiraziKayit.Checked())
            WriteField("IHTKAY", "H");
        if (xqBeyannameKayit.State() == dsEdit && FiledDeclarationMoved()) {
            MesajGoster(msg::GonderilenTasinamaz.Format(StoredKey()), MessageKind::Warning);
            AbortAt(BEYANNAMENO);
        }
        movedVersion_.reset();
        const QString formerVersion = xqBeyannameKayit["SURUM"].OldValue().AsString();
        if (xqBeyannameKayit.State() == dsEdit && SelectedType() &&
            xqBeyannameKayit["BEYANNAMETIPI"].OldValue().AsInteger() == int(*SelectedType()) &&
            formerVersion != Stored("SURUM"))
            movedVersion_ = MovedVersion{
                .beyannameNo = StoredKey(), .tipi = *SelectedType(), .from = formerVersion, .to = Stored("SURUM")};
    }

    /// The authority holds a sent declaration for the family, version, period, office and branches it was sent with:
    /// moved here, the register would show it filed for a period that nobody filed, and the one filed as unfiled.
    bool FiledDeclarationMoved() const
    {
        static const char* const numbers[] = {"BEYANNAMETIPI", "BAS_YIL",   "BAS_AY", "BIT_YIL",
                                              "BIT_AY",        "DONEMTIPI", "DONEM"};
        static const char* const texts[] = {"SURUM", "VERGIDAIRENO", spare::beyanname::PersonelSirketleri};
        const auto number = [&](const char* column) {
            return xqBeyannameKayit[column].AsInteger() != xqBeyannameKayit[column].OldValue().AsInteger();
        };
        const auto text = [&](const char* column) {
            return xqBeyannameKayit[column].AsString().trimmed() !=
                   xqBeyannameKayit[column].OldValue().AsString().trimmed();
        };
        const auto branches = [&](const Variant& value) { return value.AsString() == u"E"; };
        const bool moved =
            std::ranges::any_of(numbers, number) || std::ranges::any_of(texts, text) ||
            branches(xqBeyannameKayit["SUBELERDAHIL"].Value()) != branches(xqBeyannameKayit["SUBELERDAHIL"].OldValue());
        if (!moved)
            return false;
        // As it stands now: another station may have sent it since the register read it.
        const Variant durum =
            SelectValue("SELECT DURUM FROM TBLBEYANNAME WHERE BEYANNAMENO = :no", {{"no", StoredKey()}});
        return !durum.IsNull() && IsFiled(TBeyannameDurum(durum.AsInteger()));
    }

    Control& FieldControl(RegisterField field)
    {
        switch (field) {
        case RegisterField::BeyannameTipi: return BEYANNAMETIPI_C;
        case RegisterField::VergiDaireNo: return VERGIDAIRENO;
        case RegisterField::BasYil: return BAS_YIL;
        case RegisterField::BitYil: return BIT_YIL;
        case RegisterField::BitAy: return BIT_AY;
        case RegisterField::BeyannameNo: break;
        }
        return BEYANNAMENO;
    }

    /// The number of the stored declaration at hand: what a lock names, whatever the edit holds now.
    QString StoredKey() const
    {
        return xqBeyannameKayit.State() == dsInsert ? Stored("BEYANNAMENO")
                                                    : xqBeyannameKayit["BEYANNAMENO"].OldValue().AsString();
    }

    bool Locked(int operation) const { return !KilitliVeriKontrol(KeyValuesToStr({StoredKey()}), operation); }

    void LockedCheck(TLockedCheckResult& result)
    {
        if (!Locked(GetKilitlenecekIslem(result.CheckLockedOpr == cloDelete ? rightDelete : rightChange)))
            return;
        result.ResultType = lcrtRaiseExecption;
        result.ResultMessage = msg::KilitliBelge.Text().left(255);
    }

    static bool HasRight(TBeyannameTipi tipi)
    {
        return RightsRefusal(kDeclarationModule, BeyannameTipiBilgisi(tipi).program, Access::Add).isEmpty();
    }

    void WriteRowTexts(int row)
    {
        const auto cell = [&](const char* field) { return grdBeyannameKayit.Cells(field, row); };
        if (cell("BEYANNAMENO").trimmed().isEmpty())
            return;
        const RegisterRowTexts texts = RowTexts(cell("BEYANNAMETIPI"), cell("BAS_AY"), cell("BIT_AY"), cell("DONEM"),
                                                cell("DONEMTIPI"), cell("DURUM"), cell(spare::beyanname::YeniSurum));
        grdBeyannameKayit.SetCells("CLC_BEYANNAMETIPI", row, texts.tipi);
        grdBeyannameKayit.SetCells("CLC_BAS_AY", row, texts.basAy);
        grdBeyannameKayit.SetCells("CLC_BIT_AY", row, texts.bitAy);
        grdBeyannameKayit.SetCells("CLC_DONEM", row, texts.donem);
        grdBeyannameKayit.SetCells("CLC_DONEMTIPI", row, texts.donemTipi);
        grdBeyannameKayit.SetCells("CLC_DURUM", row, texts.durum);
    }

    // Opening a declaration

    TBeyannameBaseData CurrentData() const
    {
        TBeyannameBaseData data = TBeyannameBaseData::Read(Stored("BEYANNAMENO"));
        data.PersonelBaglantisi = GetPaketBaglantisi().has_value();
        return data;
    }

    void ShowDeclaration()
    {
        TBeyannameBaseData data = CurrentData();
        // The list may still show a declaration that another station has deleted since it was read.
        if (data.BeyannameNo.isEmpty()) {
            const QString number = Stored("BEYANNAMENO");
            ReadDeclarationsAgain();
            return Warn(msg::BeyannameArtikYok.Format(number));
        }
        const ProgramContext context{.module = kDeclarationModule,
                                     .program = BeyannameTipiBilgisi(data.BeyannameTipi).program,
                                     .owner = Context().owner};
        // The window saves, copies ("Farklı Kaydet") and sends the declaration: once it is closed, the list and
        // the current record show what it did.
        // Not at all once the register has gone first; a failed read leaves the window to close all the same.
        if (TBasisKovForm* form = TBeyannameFactory::GetBeyannameForm(context, std::move(data)))
            form->OnClosed += [book = QPointer(this)] {
                if (book)
                    Guarded([&] { book->ReadDeclarationsAgain(); });
            };
    }

    void ReadDeclarationsAgain()
    {
        if (!xqBeyannameKayit.Active() || !Browsing())
            return;
        const QString key = Stored("BEYANNAMENO");
        xqBeyannameKayit.ReFresh();
        grdBeyannameKayit.Refresh();
        if (!key.isEmpty())
            xqBeyannameKayit.FindKey({key});
    }

    // The payroll company

    void ShowPayrollControls(bool visible)
    {
        PersonelSirketi.SetVisible(visible);
        rhbPersonel.SetVisible(visible);
    }

    void ApplyPayrollLink()
    {
        if (SelectedType() != TBeyannameTipi::btMuhSgk) {
            ShowPayrollControls(false);
            return;
        }
        payroll_ = GetPaketBaglantisi();
        ShowPayrollControls(payroll_.has_value());
    }

    /// Stores the payroll companies, each a workplace of the payroll books and quoted; refuses anything else.
    void StorePayrollCompanies(const QString& text)
    {
        WriteField(spare::beyanname::PersonelSirketleri,
                   PersonelSirketiListesi(text, payroll_ ? PayrollWorkplaces(*payroll_) : QStringList()));
    }

    void ChoosePayrollCompany()
    {
        PersonelSirketi.SetFocus();
        if (!payroll_)
            return;
        const QString chosen = RehberCagir({.Table = GetDBTableName(payroll_->dbName, "TBLSIRKET"),
                                            .Columns = {{"ISYERI", msg::IsyeriKodu}, {"UNVAN", msg::Unvan}},
                                            .Title = msg::PersonelSirketleri,
                                            .Restriction = QString("%1 = 'A'").arg(spare::bordrosirket::Durum),
                                            .OtherBooks = true,
                                            .Books = PayrollConnection(*payroll_)});
        if (!chosen.isEmpty())
            StorePayrollCompanies(chosen);
    }

    void PersonelSirketiExit()
    {
        // A refusal keeps the focus here.
        if (const QString text = PersonelSirketi.Text().trimmed(); !text.isEmpty())
            StorePayrollCompanies(text);
    }

    // The scripts

    /// A script runs in everybody's declaration window: it is changed under the same rights and locks as the
    /// declaration, and as a part of the register's row, only by a user who may change the register's rows; one who
    /// may only look at them reads it, as the rest of the row.
    void EditScript(const char* column)
    {
        const QString number = Stored("BEYANNAMENO");
        if (const auto tipi = SelectedType(); tipi && !HasRight(*tipi))
            return Tell(msg::BeyannameYetkisiYok.Format(BeyannameAdi(GetBeyannameTipiText(*tipi))));
        if (Locked(GetKilitlenecekIslem(rightChange)))
            return Tell(msg::KilitliBelge);
        const QString script = GetBeyannameBlobText(number, column).replace("<br>", "\n");
        TfrmKovScriptForm editor(script, {}, msg::ScriptAciklamasi);
        if (editor.ShowModal() != ModalResult::Ok || !HakVeTarihKilidiKontrol(KovMdlNo(), KovPrgNo(), Access::Change))
            return;
        // Another station may have deleted the declaration while the editor was open.
        if (Execute(QString("UPDATE BEYANNAME SET %1 = :script WHERE BEYANNAMENO = :no").arg(column),
                    {{"script", editor.Script()}, {"no", number}}) == 0)
            Warn(msg::BeyannameArtikYok.Format(number));
    }

    // The special approval

    void ShowSpecialApproval()
    {
        const auto flag = [this](const char* column) { return Stored(column) == "E"; };
        approval_ = SpecialApproval::FromRow(flag("KANSURGEC"), flag("PISTAL"), flag("IZAH"), flag("IHTKAY"),
                                             flag("DUZELTMEBYN"), StoredNumber("CEZAIISLEMTUR"));
        ApplySpecialApproval();
    }

    /// Mirrors the rules' state in the group's controls; their clicks from here run no rule.
    void ApplySpecialApproval()
    {
        const QScopedValueRollback applying(applyingApproval_, true);
        const auto show = [](TKovCheckBox& box, const SpecialApproval::Box& state) {
            box.SetEnabled(state.enabled);
            if (box.Checked() != state.checked)
                box.SetChecked(state.checked);
        };
        show(cbKanSurGec, approval_.kanSurGec);
        show(cbPisTal, approval_.pisTal);
        show(cbIzah, approval_.izah);
        show(cbIhtiraziKayit, approval_.ihtKay);
        show(cbDuzeltmeBeyannamesi, approval_.duzeltme);
        for (int item = 0; item < kCezaiIslemCount; ++item) {
            dbclbCezIslTur.SetItemEnabled(item, approval_.items[item].enabled);
            dbclbCezIslTur.SetChecked(item, approval_.items[item].checked);
        }
        memGerekce.SetEnabled(approval_.gerekceEnabled);
        // The reason's caption stays readable while only an objection's reason is closed.
        if (auto* label = dynamic_cast<Control*>(FindComponent(memGerekce.CompanionLabelName())))
            label->SetEnabled(approval_.gerekceLabelEnabled);
        txtRefNo.SetEnabled(approval_.izahFieldsEnabled);
        dtpTebTarih.SetEnabled(approval_.izahFieldsEnabled);
        txtDuzBynAcik.SetEnabled(approval_.duzeltmeAciklamaEnabled);
    }

    using ApprovalRule = void (SpecialApproval::*)();

    void ApprovalClicked(ApprovalRule rule, bool storesMask = true)
    {
        if (applyingApproval_ || !xqBeyannameKayit.Editing())
            return;
        approval_.kanSurGec.checked = cbKanSurGec.Checked();
        approval_.pisTal.checked = cbPisTal.Checked();
        approval_.izah.checked = cbIzah.Checked();
        approval_.ihtKay.checked = cbIhtiraziKayit.Checked();
        approval_.duzeltme.checked = cbDuzeltmeBeyannamesi.Checked();
        for (int item = 0; item < kCezaiIslemCount; ++item)
            approval_.items[item].checked = dbclbCezIslTur.Checked(item);
        (approval_.*rule)();
        ApplySpecialApproval();
        const auto flag = [](const SpecialApproval::Box& box) { return box.checked ? "E" : "H"; };
        WriteField("KANSURGEC", flag(approval_.kanSurGec));
        WriteField("PISTAL", flag(approval_.pisTal));
        WriteField("IZAH", flag(approval_.izah));
        WriteField("IHTKAY", flag(approval_.ihtKay));
        if (approval_.clearRefNo)
            WriteField("REFNO", QString());
        if (approval_.clearGerekce)
            WriteField("GEREKCE", QString());
        if (approval_.clearDuzeltmeAciklama)
            WriteField("DUZELTMEBEYANACIK", QString());
        if (storesMask)
            WriteField("CEZAIISLEMTUR", approval_.Mask());
    }

    TXQuery& xqBeyannameKayit = AddQuery("xqBeyannameKayit", "BEYANNAMEEKR", {"BEYANNAMENO"});
    TDataSource& dsBeyannameKayit = AddDataSource("dsBeyannameKayit", xqBeyannameKayit);
    std::optional<TPaketBaglantiBilgileri> payroll_;
    /// A declaration that the record being posted moves to another version of its family.
    struct MovedVersion {
        QString beyannameNo;
        TBeyannameTipi tipi;
        QString from;
        QString to;
    };
    std::optional<MovedVersion> movedVersion_;
    SpecialApproval approval_;
    bool applyingApproval_ = false;

    TDBNEdit& BEYANNAMENO = Add<TDBNEdit>("BEYANNAMENO", dsBeyannameKayit, {.MaxLength = 15, .Width = 16});
    TRehberBtn& rhbBeyannameNo = Add<TRehberBtn>(
        "rhbBeyannameNo", BEYANNAMENO,
        LookupRequest{.Table = "BEYANNAMERHB", .Columns = DeclarationLookupColumns(), .Title = msg::BeyannameNo});
    TKovComboBox& BEYANNAMETIPI_C =
        Add<TKovComboBox>("BEYANNAMETIPI_C", dsBeyannameKayit,
                          TypeList(SupportedBeyannameTypes(GetPrgParamBool("YENIBEYANNAME", "XXX"))));
    TKovComboBox& SURUM_C = Add<TKovComboBox>("SURUM_C", dsBeyannameKayit, {.Width = 6, .DataField = "SURUM"});
    TKovComboBox& DonemTipi_C =
        Add<TKovComboBox>("DonemTipi_C", dsBeyannameKayit, {.Width = 20, .DataField = "DONEMTIPI"});
    /// Not bound: the other families store 0 or -1, which it shows as no period.
    TKovComboBox& Donem_C = Add<TKovComboBox>("Donem_C", PeriodList());
    TKovMaskEdit& BAS_YIL = Add<TKovMaskEdit>("BAS_YIL", EditOptions{.EditMask = kYearMask});
    TKovComboBox& BAS_AY = Add<TKovComboBox>("BAS_AY", dsBeyannameKayit, MonthList("BAS_AY"));
    TKovMaskEdit& BIT_YIL = Add<TKovMaskEdit>("BIT_YIL", EditOptions{.EditMask = kYearMask});
    TKovComboBox& BIT_AY = Add<TKovComboBox>("BIT_AY", dsBeyannameKayit, MonthList("BIT_AY"));
    TDBNEdit& VERGIDAIRENO = Add<TDBNEdit>("VERGIDAIRENO", dsBeyannameKayit, {.Width = 8});
    TRehberBtn& RehberBtn2 = Add<TRehberBtn>(
        "RehberBtn2", VERGIDAIRENO,
        LookupRequest{.Table = "BYNVERGIDAIRE",
                      .Columns = {{"VDKOD", msg::VergiDairesiKodu}, {"VDIL", msg::Il}, {"VDAD", msg::VergiDairesiAdi}},
                      .Title = msg::VergiDairesi,
                      .Restriction = kActiveOfficeCondition});
    TKovEdit& VERGIDAIREAD = Add<TKovEdit>("VERGIDAIREAD", {.MaxLength = 100, .Width = kTaxOfficeNameWidth});
    TKovDbCheckBox& SUBELERDAHIL_CB = Add<TKovDbCheckBox>("SUBELERDAHIL_CB", dsBeyannameKayit, msg::SubelerDahil,
                                                          DBCheckBoxOptions{.DataField = "SUBELERDAHIL"});
    TDBNEdit& PersonelSirketi =
        Add<TDBNEdit>("PersonelSirketi", dsBeyannameKayit, {.DataField = spare::beyanname::PersonelSirketleri});
    TRehberBtn& rhbPersonel = Add<TRehberBtn>("rhbPersonel");
    TMemo& memACIKLAMA =
        Add<TMemo>("memACIKLAMA", dsBeyannameKayit, {.Lines = 3, .MaxLength = kLongText, .DataField = "ACIKLAMA"});
    TDBNEdit& txtDurum = Add<TDBNEdit>("txtDurum", dsBeyannameKayit, {.DataField = "CLC_DURUM", .ReadOnly = true});
    TDBNEdit& txtGibDurum =
        Add<TDBNEdit>("txtGibDurum", dsBeyannameKayit, {.DataField = "GIB_DURUM", .ReadOnly = true});

    TGroupBox& gbOzelOnay = Add<TGroupBox>("gbOzelOnay", msg::OzelOnay);
    TGroupBox& gbOzelOnaySecim = Add<TGroupBox>("gbOzelOnaySecim", msg::OzelOnaySecim);
    TKovDbCheckBox& cbKanSurGec = Add<TKovDbCheckBox>("cbKanSurGec", dsBeyannameKayit, msg::KanuniSuresindenSonra,
                                                      DBCheckBoxOptions{.DataField = "KANSURGEC"});
    TKovDbCheckBox& cbPisTal = Add<TKovDbCheckBox>("cbPisTal", dsBeyannameKayit, msg::PismanlikTalebi,
                                                   DBCheckBoxOptions{.DataField = "PISTAL"});
    TKovDbCheckBox& cbIzah =
        Add<TKovDbCheckBox>("cbIzah", dsBeyannameKayit, msg::Izah, DBCheckBoxOptions{.DataField = "IZAH"});
    TKovDbCheckBox& cbIhtiraziKayit =
        Add<TKovDbCheckBox>("cbIhtiraziKayit", dsBeyannameKayit, msg::IhtiraziKayit,
                            DBCheckBoxOptions{.ValueUnchecked = "H;", .DataField = "IHTKAY"});
    TDBCheckListBox& dbclbCezIslTur = Add<TDBCheckListBox>(
        "dbclbCezIslTur", dsBeyannameKayit,
        ListOptions{.Items = Choices(QStringList(kCezaiIslemAdlari.begin(), kCezaiIslemAdlari.end())),
                    .Lines = 8,
                    .Width = 20,
                    .DataField = "CEZAIISLEMTUR"});
    TKovDbCheckBox& cbDuzeltmeBeyannamesi =
        Add<TKovDbCheckBox>("cbDuzeltmeBeyannamesi", dsBeyannameKayit, msg::DuzeltmeBeyannamesi,
                            DBCheckBoxOptions{.ValueUnchecked = "H;", .DataField = "DUZELTMEBYN"});
    TDBNEdit& txtRefNo = Add<TDBNEdit>("txtRefNo", dsBeyannameKayit, {.DataField = "REFNO", .Width = 20});
    TDBNEdit& dtpTebTarih = Add<TDBNEdit>("dtpTebTarih", dsBeyannameKayit, {.DataField = "TEBLIGTARIH", .Width = 11});
    TMemo& memGerekce =
        Add<TMemo>("memGerekce", dsBeyannameKayit, {.Lines = 3, .MaxLength = kLongText, .DataField = "GEREKCE"});
    TDBNEdit& txtDuzBynAcik =
        Add<TDBNEdit>("txtDuzBynAcik", dsBeyannameKayit, {.DataField = "DUZELTMEBEYANACIK", .MaxLength = kLongText});

    TShadowEdit& golge_text = Add<TShadowEdit>("golge_text");
    TKovBitButton& BynGoruntule = Add<TKovBitButton>("BynGoruntule", msg::BeyannameGoruntule);
    TPopupMenu& pmBeyannameKayit = Add<TPopupMenu>(
        "pmBeyannameKayit", TPopupMenu::Options{{"mniVeriGetirmeOncesiScript", msg::VeriGetirmeOncesiScript,
                                                 [this] { EditScript("VERIONCESISCRIPT"); }},
                                                {"mniVeriGetirmeSonrasiScript", msg::VeriGetirmeSonrasiScript,
                                                 [this] { EditScript("VERISONRASISCRIPT"); }}});
    TKovrelGrid2& grdBeyannameKayit = Add<TKovrelGrid2>("grdBeyannameKayit");
};
REGISTER_FORM(TfBeyannameKayit);

} // namespace tavelmor
