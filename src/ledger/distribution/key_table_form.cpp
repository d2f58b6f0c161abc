// The distribution key table: which target and credit accounts share the balance of a source account, and how.

#include "core/db/query.h"
#include "core/db/spare_columns.h"
#include "core/db/sql.h"
#include "core/lib/accounting_settings.h"
#include "core/lib/rights.h"
#include "core/lib/special_parameters.h"
#include "core/lib/standard_lookups.h"
#include "core/session/session.h"
#include "ledger/distribution/quantity_query.h"
#include "ledger/posting/account_codes.h"
#include "ledger/posting/voucher_numbers.h"
#include "ledger/vouchers/line_rules.h"
#include "platform/formats.h"
#include "platform/message_box.h"
#include "platform/turkish_text.h"
#include "ui/controls/controls.h"
#include "ui/controls/focus_on_page.h"
#include "ui/excel/import_row.h"
#include "ui/forms/data_import.h"
#include "ui/forms/kov_form.h"
#include "ui/grid/query_grid.h"
#include "ui/links/form_link.h"
#include "ui/services/window_run.h"

#include <atomic>

namespace tavelmor {

namespace {

namespace msg {
constexpr Message KaynakKodu{428};
constexpr Message FisNo{532};
constexpr Message ReferansKodu{539};
constexpr Message ReferansIsmi{540};
constexpr Message Aciklama{541};
constexpr Message IslemSiraNo{606};
constexpr Message DagitimKodu{607};
constexpr Message Oran{608};
constexpr Message Miktar{609};
constexpr Message AlacakKodu{611};
constexpr Message ReferansRehberi{650};
constexpr Message KaynakRef{1252};
constexpr Message KaynakProje{1253};
constexpr Message DagitimRef{1254};
constexpr Message DagitimProje{1255};
constexpr Message AlacakRef{1256};
constexpr Message AlacakProje{1257};
constexpr Message HepsiGetirilsinMi{1684};
constexpr Message Getirildi{1537};
constexpr Message GetirilemeyenSatirlar{1695};
constexpr Message AlanGecersiz{3233};
constexpr Message GetirmeDurduruldu{1727};
constexpr Message Getiriliyor{1728};
constexpr Message OranYuzuAsar{15071};
constexpr Message SorguYoneticinin{15072};
} // namespace msg

constexpr int kNumberLength = 15;
constexpr int kBranchPrefix = 5;

/// The letters of the reference classes, in the order of the parameters CREF1 to CREF5.
constexpr QStringView kReferenceClasses = u"APGIN";

/// A typed number of the key table: in fifteen digits, behind the branch where numbers are kept per branch.
QString KeyVoucherNumber(const QString& typed)
{
    const QString text = typed.trimmed();
    const bool perBranch = TavSettings().TavParam[spare::tavaprm::SubeBazindaFisNo].AsString().left(1).toUpper() == "E";
    // A full number, typed again or imported, keeps the prefix it has.
    if (!Session().SubeliTavelmor || !perBranch || text.size() > kNumberLength - kBranchPrefix)
        return text.rightJustified(kNumberLength, u'0');
    return QString::number(Session().GetSubeKodu()).rightJustified(kBranchPrefix, u'0') +
           text.rightJustified(kNumberLength - kBranchPrefix, u'0');
}

bool KeyVoucherNumberFits(const QString& number)
{
    const bool perBranch = TavSettings().TavParam[spare::tavaprm::SubeBazindaFisNo].AsString().left(1).toUpper() == "E";
    return !Session().SubeliTavelmor || FisNoSubeKontrol(number, perBranch);
}

/// Whether an account takes reference codes: its class is one that the parameters keep.
bool TakesReferences(const QString& account)
{
    if (!Session().RefKullanim)
        return false;
    const QString kind = SelectValue("SELECT HS_BLKZ FROM MUPLAN WHERE HESAP_KODU = :kod", {{"kod", account}})
                             .AsString()
                             .left(1)
                             .toUpper();
    const qsizetype place = kind.isEmpty() ? -1 : kReferenceClasses.indexOf(kind.front());
    return place >= 0 && TavSettings().TavParam[QString("CREF%1").arg(place + 1)].AsString().left(1).toUpper() == kind;
}

bool AccountExists(const QString& code)
{
    QString formatted = code;
    QString name;
    return HesapAdiGetir(formatted, name);
}

/// A whole number typed with or without thousands' separators.
std::optional<int> OperationNumber(const QString& text)
{
    bool isNumber = false;
    const int number = QString(text).remove('.').trimmed().toInt(&isNumber);
    return isNumber ? std::optional(number) : std::nullopt;
}

struct TDagitimExcelData : TFormExcelData {
    int ExIslemSiraNo = 0;
    QString ExFisNo;
    QString ExKaynakKodu;
    QString ExKaynakRefKodu;
    QString ExKaynakPKod;
    QString ExDagitimKodu;
    QString ExDagitimRefKod;
    QString ExDagitimPKodu;
    double ExOran = 0;
    QString ExAlacakKodu;
    QString ExAlacakRefKod;
    QString ExAlacakPKod;
    double ExMiktar = 0;
    QString ExAciklama;

    static ImportColumns Columns()
    {
        using Row = TDagitimExcelData;
        return {{"FExIslemSiraNo", &Row::ExIslemSiraNo, msg::IslemSiraNo, "ISLEMSIRANO"},
                {"FExFisNo", &Row::ExFisNo, msg::FisNo, "FISNO", OptionalColumn},
                {"FExKaynakKodu", &Row::ExKaynakKodu, msg::KaynakKodu, "KAYNAKKODU"},
                {"FExKaynakRefKodu", &Row::ExKaynakRefKodu, msg::KaynakRef, "KAYNAKREFKOD", OptionalColumn},
                {"FExKaynakPKod", &Row::ExKaynakPKod, msg::KaynakProje, "KAYNAKPROJE", OptionalColumn},
                {"FExDagitimKodu", &Row::ExDagitimKodu, msg::DagitimKodu, "DAGITIMKODU"},
                {"FExDagitimRefKod", &Row::ExDagitimRefKod, msg::DagitimRef, "DAGITIMREFKOD", OptionalColumn},
                {"FExDagitimPKodu", &Row::ExDagitimPKodu, msg::DagitimProje, "DAGITIMPROJE", OptionalColumn},
                {"FExOran", &Row::ExOran, msg::Oran, "ORAN", OptionalColumn, ndstOran},
                {"FExAlacakKodu", &Row::ExAlacakKodu, msg::AlacakKodu, "ALACAKKODU"},
                {"FExAlacakRefKod", &Row::ExAlacakRefKod, msg::AlacakRef, "ALACAKREFKOD", OptionalColumn},
                {"FExAlacakPKod", &Row::ExAlacakPKod, msg::AlacakProje, "ALACAKPROJE", OptionalColumn},
                {"FExMiktar", &Row::ExMiktar, msg::Miktar, "MIKTAR", OptionalColumn, ndstMiktar},
                {"FExAciklama", &Row::ExAciklama, msg::Aciklama, "ACIKLAMA", OptionalColumn}};
    }
};

LookupRequest ReferenceLookup()
{
    return {.Table = "TAVAREF",
            .Columns = {{"GRUP_KOD", msg::ReferansKodu}, {"GRUP_ISIM", msg::ReferansIsmi}},
            .Title = msg::ReferansRehberi};
}

} // namespace

class TdagitimForm : public TFormChild, public DataImportTarget {
public:
    explicit TdagitimForm(const ProgramContext& context)
        : TFormChild(context), DataImportTarget(static_cast<TBasisKovForm&>(*this))
    {
        SetCaption("Dağıtım Tablosu");
        SetDesignedSize(130, 30);
        Dagitim_Inq.SetSQL("SELECT * FROM DAGITIM WHERE ISLEMSIRANO > -1 ORDER BY ISLEMSIRANO");
        LayOut();
        for (Side* side : {&source_, &target_, &credit_}) {
            side->reference.SetEnabled(Session().RefKullanim);
            side->referenceButton.SetEnabled(Session().RefKullanim);
            side->referenceLabel.SetEnabled(Session().RefKullanim);
            side->project.SetEnabled(Session().ProjeUygulamasi);
            side->projectButton.SetEnabled(Session().ProjeUygulamasi);
            LinkLabel(side->accountLabel, ActMuplan, {&side->account});
            LinkLabel(side->referenceLabel, ActReferans, {&side->reference});
            LinkLabel(side->projectLabel, ActProje, {&side->project});
            side->reference.OnExit +=
                [this, side] { CodeExit(*side, side->reference, ReferenceExists, "ALACAKREFKOD"); };
            side->project.OnExit += [this, side] { CodeExit(*side, side->project, ProjectExists, "ALACAKPROJE"); };
        }
        TOPLAMORAN.SetEnabled(false);
        for (TKovEdit* name : {&KAYNAKISIM, &DAGITIMISIM, &ALACAKISIM})
            name->SetEnabled(false);

        // A chosen account shows its name at once.
        for (auto [button, side] :
             {std::pair{&KAYNAKREHBER, &source_}, {&DAGITIMREHBER, &target_}, {&alacakrehber, &credit_}}) {
            button->OnClick += [button, side] {
                QString code = side->account.Text().trimmed();
                QString name;
                if (!button->ResultStr.isEmpty() && HesapAdiGetir(code, name))
                    side->name->SetText(name);
            };
        }
        ISLEMSIRANO.OnExit += [this] { OperationExit(); };
        FISNO.OnExit += [this] { VoucherNumberExit(); };
        KAYNAKKODU.OnExit += [this] { SourceExit(); };
        DAGITIMKODU.OnExit += [this] { DetailAccountExit(target_); };
        ALACAKKODU.OnExit += [this] { DetailAccountExit(credit_); };
        ORAN.OnExit += [this] { PercentageExit(); };
        MIKTAR.OnExit += [this] { QuantityExit(); };
        golge_text.OnEnter += [this] {
            if (Dagitim_Inq.Editing() && !ImportDataFlag())
                Dagitim_Inq.Post();
        };
        Dagitim_ds.OnDataChange += [this](TField* field) {
            if (!field && Dagitim_Inq.Active())
                ShowRecord();
        };
        Dagitim_Inq.AfterInsert += [this] { begun_.clear(); };
        Dagitim_Inq.BeforePost += [this] { CheckRow(); };
        Dagitim_Inq.AfterPost += [this] { ISLEMSIRANO.SetFocus(); };
        Dagitim_Inq.AfterDelete += [this] { ISLEMSIRANO.SetFocus(); };

        miktarPopup.OnPopup += [this] { miktarPopup.Item("miSQLGirisi").SetVisible(Session().GetAdminKullanici()); };
        SetPopupMenu(&miktarPopup);
        btnDurdur.OnClick += [this] { run_.Stop(); };
        StatusBarInfo.SetVisible(false);
        btnDurdur.SetVisible(false);
        BindNavigator(Dagitim_ds);
        SetEnableDragDropExcelImport(true);
    }

    void DataImportWizardShow(const QString& fileName) override { ShowExcelImport<TDagitimExcelData>(fileName); }

    void DataImportAttriubteChange(TKovFieldProperties& column) override
    {
        DataImportTarget::DataImportAttriubteChange(column);
        for (const auto& [name, project] : {std::pair{"FExKaynakPKod", &KAYNAKPROJE},
                                            {"FExDagitimPKodu", &DAGITIMPROJE},
                                            {"FExAlacakPKod", &ALACAKPROJE}}) {
            if (SameText(column.Name, name) && !project->Enabled())
                column.Optional = column.Hidden = true;
        }
    }

    void DataImportValidation(TBaseExcel& row) override
    {
        DataImportTarget::DataImportValidation(row);
        const auto& data = dynamic_cast<const TDagitimExcelData&>(row);
        const auto fail = [&row](Message field) {
            row.SetStatus(dsFail, msg::AlanGecersiz.Format("\"" + field.Text() + "\""));
        };
        // Every rule is tried, so the last one that fails is the one that shows.
        if (data.ExIslemSiraNo < 1)
            fail(msg::IslemSiraNo);
        if (!AccountExists(data.ExKaynakKodu))
            fail(msg::KaynakKodu);
        const auto checkCodes = [&](const QString& reference, Message referenceTitle, const QString& project,
                                    Message projectTitle) {
            if (!reference.isEmpty() && !ReferenceExists(reference))
                fail(referenceTitle);
            if (!project.isEmpty() && !ProjectExists(project))
                fail(projectTitle);
        };
        checkCodes(data.ExKaynakRefKodu, msg::KaynakRef, data.ExKaynakPKod, msg::KaynakProje);
        if (!data.ExDagitimKodu.isEmpty() && !AccountExists(data.ExDagitimKodu))
            fail(msg::DagitimKodu);
        checkCodes(data.ExDagitimRefKod, msg::DagitimRef, data.ExDagitimPKodu, msg::DagitimProje);
        if (!data.ExAlacakKodu.isEmpty() && !AccountExists(data.ExAlacakKodu))
            fail(msg::AlacakKodu);
        checkCodes(data.ExAlacakRefKod, msg::AlacakRef, data.ExAlacakPKod, msg::AlacakProje);
        if (!data.ExFisNo.isEmpty() && !KeyVoucherNumberFits(KeyVoucherNumber(data.ExFisNo)))
            fail(msg::FisNo);
    }

    void DataImportProgress(ImportRows& rows, const TOnImportProgressDone& done) override
    {
        ImportEachRow<TDagitimExcelData>(rows, done, [this](TDagitimExcelData& row) {
            SetControlValues(row.JsonData(), false);
            Dagitim_Inq.Post();
        });
        Dagitim_Inq.Close();
        Dagitim_Inq.Open();
        Dagitim_Grid.Refresh();
    }

protected:
    void FormCreate() override { Dagitim_Inq.Open(); }

private:
    /// The edits of the source, the target or the credit account.
    struct Side {
        TDBNEdit& account;
        TKovEdit* name;
        TDBNEdit& reference;
        TDBNEdit& project;
        TKovLabel& accountLabel;
        TKovLabel& referenceLabel;
        TKovLabel& projectLabel;
        TRehberBtn& referenceButton;
        TRehberBtn& projectButton;
    };

    void LayOut()
    {
        const auto side = [](const Side& s, TRehberBtn& accountButton, LayoutItem more) {
            return Column{Field{s.accountLabel, s.account, accountButton}, *s.name,
                          Field{s.referenceLabel, s.reference, s.referenceButton},
                          Field{s.projectLabel, s.project, s.projectButton}, more};
        };
        Form{
            Row{Field{msg::IslemSiraNo, ISLEMSIRANO}, Field{msg::FisNo, FISNO}, Stretch{}},
            Row{side(source_, KAYNAKREHBER, Field{"Toplam Oran", TOPLAMORAN}),
                side(target_, DAGITIMREHBER, Field{msg::Oran, ORAN}),
                side(credit_, alacakrehber, Field{msg::Miktar, MIKTAR})},
            Field{msg::Aciklama, ACIKLAMA},
            golge_text,
            Dagitim_Grid,
            Row{StatusBarInfo, Stretch{}, btnDurdur},
        }
            .AttachTo(*this);
        Dagitim_Grid.SetColumns({{"ISLEMSIRANO", msg::IslemSiraNo},
                                 {"FISNO", msg::FisNo},
                                 {"KAYNAKKODU", KAYNAKKODU_L.GetCaption()},
                                 {"KAYNAKREFKOD", KAYNAKREFKOD_L.GetCaption()},
                                 {"KAYNAKPROJE", KAYNAKPROJE_L.GetCaption()},
                                 {"DAGITIMKODU", DAGITIMKODU_L.GetCaption()},
                                 {"DAGITIMREFKOD", DAGITIMREFKOD_L.GetCaption()},
                                 {"DAGITIMPROJE", DAGITIMPROJE_L.GetCaption()},
                                 {"ORAN", msg::Oran, ndstOran},
                                 {"ALACAKKODU", ALACAKKODU_L.GetCaption()},
                                 {"ALACAKREFKOD", ALACAKREFKOD_L.GetCaption()},
                                 {"ALACAKPROJE", ALACAKPROJE_L.GetCaption()}});
        Dagitim_Grid.SetSourceQuery(&Dagitim_Inq);
    }

    bool Inserting() const { return Dagitim_Inq.State() == dsInsert; }

    static void Refuse(TCustomEdit& edit)
    {
        edit.SetFocus();
        edit.SelectAll();
    }

    [[noreturn]] static void RefuseSave(TCustomEdit& edit)
    {
        Refuse(edit);
        Abort();
    }

    /// A side's account as leaving its field takes it, formatted: the source of any level, or as typed where the
    /// parameter lets a prefix stand that is no account; a target or credit account only where it takes lines.
    std::optional<QString> TakenAccount(const Side& side, const QString& typed) const
    {
        QString code = typed;
        QString name;
        if (&side == &source_) {
            if (HesapAdiGetir(code, name))
                return code;
            return GetPrgParamBool("TAVELMOR", "DAGITIM") ? std::optional(typed) : std::nullopt;
        }
        return HesapKoduKontrol(code, name) ? std::optional(code) : std::nullopt;
    }

    void OperationExit()
    {
        const std::optional<int> number = OperationNumber(ISLEMSIRANO.Text());
        if (!number) {
            ISLEMSIRANO.SetFocus();
            return;
        }
        // What was typed into the row shown is kept before another number shows its row or begins one: a stored row
        // as it is changed, a new one under the number that began it.
        if (!SaveChangedRow(Dagitim_Inq, "ISLEMSIRANO", ISLEMSIRANO))
            return;
        static const QStringList typed{"FISNO",         "KAYNAKKODU",   "KAYNAKREFKOD", "KAYNAKPROJE",   "DAGITIMKODU",
                                       "DAGITIMREFKOD", "DAGITIMPROJE", "ORAN",         "ALACAKKODU",    "ALACAKREFKOD",
                                       "ALACAKPROJE",   "MIKTAR",       "ACIKLAMA",     "MIKTARGETIRSQL"};
        SaveTypedBegunRow(Dagitim_Inq, "ISLEMSIRANO", begun_, QString::number(*number), typed);
        if (Dagitim_Inq.FindKey({*number}))
            return;
        if (!Inserting())
            Dagitim_Inq.Insert();
        Dagitim_Inq["ISLEMSIRANO"] = *number;
        // No row is saved under 0 or a number below it, so none is begun by one.
        if (*number > 0)
            begun_ = QString::number(*number);
    }

    void VoucherNumberExit()
    {
        if (FISNO.Text().trimmed().isEmpty())
            return;
        const QString number = KeyVoucherNumber(FISNO.Text());
        if (!KeyVoucherNumberFits(number)) {
            FISNO.SetFocus();
            Abort();
        }
        Dagitim_Inq["FISNO"] = number;
    }

    void SourceExit()
    {
        KAYNAKISIM.SetText({});
        QString code = KAYNAKKODU.Text().trimmed();
        if (code.isEmpty())
            return;
        QString name;
        if (!HesapAdiGetir(code, name)) {
            // A prefix that is no account of the chart may stand where the parameter allows it.
            if (!GetPrgParamBool("TAVELMOR", "DAGITIM"))
                Refuse(KAYNAKKODU);
            return;
        }
        Dagitim_Inq["KAYNAKKODU"] = code;
        KAYNAKISIM.SetText(name);
        if (Inserting()) {
            Dagitim_Inq["ALACAKKODU"] = code;
            ALACAKISIM.SetText(name);
        }
        SetReferenceState(source_, code);
    }

    void DetailAccountExit(Side& side)
    {
        QString code = side.account.Text().trimmed();
        if (code.isEmpty()) {
            side.name->SetText({});
            return;
        }
        QString name;
        if (!HesapKoduKontrol(code, name)) {
            Refuse(side.account);
            return;
        }
        Dagitim_Inq[side.account.Name()] = code;
        side.name->SetText(name);
        SetReferenceState(side, code);
    }

    /// The reference edit of a side is open to an account of a class that takes reference codes.
    static bool OpenReference(Side& side, const QString& account)
    {
        const bool takes = TakesReferences(account);
        side.reference.SetEnabled(takes);
        side.referenceButton.SetEnabled(takes);
        side.referenceLabel.SetEnabled(takes);
        return takes;
    }

    /// Leaving a side's account. Where reference codes are in use, one that takes none keeps no code, as the voucher
    /// window empties the code of such a line: a code left in the closed edit, as the source's copied into the credit
    /// side, would be booked on the account.
    void SetReferenceState(Side& side, const QString& account)
    {
        if (OpenReference(side, account)) {
            side.reference.SetFocus();
            return;
        }
        const QString column = side.reference.Name();
        if (Session().RefKullanim && !Dagitim_Inq[column].AsString().isEmpty())
            Dagitim_Inq[column] = QString();
        if (side.project.Enabled())
            side.project.SetFocus();
    }

    /// A reference or project code typed for a side must exist; the source's, typed into a new row, is the credit
    /// side's as well.
    void CodeExit(const Side& side, TDBNEdit& edit, bool (*exists)(const QString&), const char* creditField)
    {
        const QString code = edit.Text().trimmed();
        if (code.isEmpty())
            return;
        if (!exists(code)) {
            Refuse(edit);
            return;
        }
        if (&side == &source_ && Inserting())
            Dagitim_Inq[creditField] = code;
    }

    /// The percentages of the source's rows; `others` leaves the current row out.
    Decimal SourcePercentage(bool others) const
    {
        return PercentageOfSource({Dagitim_Inq["KAYNAKKODU"].AsString(), Dagitim_Inq["ISLEMSIRANO"].AsInteger(),
                                   Dagitim_Inq["KAYNAKREFKOD"].AsString(), Dagitim_Inq["KAYNAKPROJE"].AsString()},
                                  others, KAYNAKREFKOD.Enabled());
    }

    /// A row's source as its percentages are summed: its account, with its reference code and its project.
    struct SourceOfRow {
        QString account;
        int operation = 0;
        QString reference;
        QString project;
    };

    /// What the rows of a source hold as they stand now, the row itself left out when `others`; the reference code
    /// counts where `byReference`, the project where projects are kept, a blank code and none being one. The window's
    /// record and the fetch's thread both sum so.
    static Decimal PercentageOfSource(const SourceOfRow& row, bool others, bool byReference)
    {
        QString sql = "SELECT SUM(ORAN) FROM DAGITIM WHERE KAYNAKKODU = :kaynak";
        if (others)
            sql += " AND ISLEMSIRANO <> :islem";
        if (byReference)
            sql += " AND COALESCE(KAYNAKREFKOD, '') = :ref";
        if (Session().ProjeUygulamasi)
            sql += " AND COALESCE(KAYNAKPROJE, '') = :proje";
        return SelectValue(
                   sql,
                   {{"kaynak", row.account}, {"islem", row.operation}, {"ref", row.reference}, {"proje", row.project}})
            .AsDecimal();
    }

    void ShowTotal(Decimal total) { TOPLAMORAN.SetText(FormatNumber(total, 2)); }

    void PercentageExit()
    {
        const Decimal percentage = Dagitim_Inq["ORAN"].AsDecimal();
        if (percentage <= 0)
            return;
        const Decimal others = SourcePercentage(true);
        if (percentage + others > 100) {
            ShowTotal(others);
            ORAN.SetFocus();
            return;
        }
        ShowTotal(percentage + others);
        Dagitim_Inq["MIKTAR"] = 0;
        ALACAKKODU.SetFocus();
    }

    void QuantityExit()
    {
        const Decimal quantity = Dagitim_Inq["MIKTAR"].AsDecimal();
        if (quantity.IsZero() && Dagitim_Inq["ORAN"].AsDecimal().IsZero()) {
            ORAN.SetFocus();
        } else if (quantity > 0) {
            Dagitim_Inq["ORAN"] = 0;
            ACIKLAMA.SetFocus();
        }
    }

    /// A row read or begun takes the reference state of its own accounts, which the save and the source's total
    /// follow: else that of the row before, or of none, would ask a reference code of an account that takes none, and
    /// the save of a row of such accounts would be refused.
    void ShowRecord()
    {
        for (Side* side : {&source_, &target_, &credit_}) {
            QString code = side->account.Text();
            QString name;
            side->name->SetText(!code.isEmpty() && HesapAdiGetir(code, name) ? name : QString());
            OpenReference(*side, side->account.Text().trimmed());
        }
        ShowTotal(SourcePercentage(false));
    }

    void CheckRow()
    {
        const std::optional<int> number = OperationNumber(Dagitim_Inq["ISLEMSIRANO"].AsString());
        // The window lists no row under a number below 1, nor does a distribution take one: saved, it would be lost.
        if (!number || *number < 1)
            AbortAt(ISLEMSIRANO);
        // Leaving a code refuses one that the chart, the reference table or the projects do not take, yet the row may
        // be saved without leaving it, as by the save button: the run would then refuse the whole voucher on a target
        // or credit account that takes no lines, and distribute nothing from a source that is no account.
        for (Side* side : {&source_, &target_, &credit_}) {
            const QString account = side->account.Text().trimmed();
            if (account.isEmpty())
                AbortAt(side->account);
            if (const std::optional<QString> taken = TakenAccount(*side, account))
                Dagitim_Inq[side->account.Name()] = *taken;
            else
                RefuseSave(side->account);
            // A code in a closed edit is never left, so it is not weighed: the row may be saved as it stands.
            if (side->reference.Enabled()) {
                const QString reference = side->reference.Text().trimmed();
                if (reference.isEmpty())
                    AbortAt(side->reference);
                if (!ReferenceExists(reference))
                    RefuseSave(side->reference);
            }
            if (Session().ProjeUygulamasi) {
                const QString project = side->project.Text().trimmed();
                if (project.isEmpty())
                    AbortAt(side->project);
                if (!ProjectExists(project))
                    RefuseSave(side->project);
            }
        }
        if (const QString fisNo = Dagitim_Inq["FISNO"].AsString(); !fisNo.isEmpty() && !KeyVoucherNumberFits(fisNo))
            AbortAt(FISNO);
        // Leaving the percentage refuses one that takes its source past 100 %, yet the row may be saved without
        // leaving it again, or once its source has changed: a source of more than 100 % would distribute more than
        // its balance.
        if (const Decimal percentage = Dagitim_Inq["ORAN"].AsDecimal(); percentage > 0) {
            const Decimal others = SourcePercentage(true);
            if (percentage + others > 100) {
                ShowTotal(others);
                AbortAt(ORAN);
            }
        }
    }

    /// The stored query of the current row; the dialog writes it at once into a row that is saved already. This is the
    /// one way in which the statement is written: the import's rows carry none.
    void EnterQuery()
    {
        // Every user who fetches the row's value runs the statement, so only an administrator stores it, whichever
        // way the command was reached; the menu merely hides it from the others.
        if (!Session().GetAdminKullanici()) {
            Warn(msg::SorguYoneticinin);
            return;
        }
        const int number = OperationNumber(ISLEMSIRANO.Text()).value_or(0);
        const std::optional<QString> query = AskQuantityQuery(OwnedContext(), number);
        if (!query)
            return;
        if (!Inserting()) {
            Execute("UPDATE DAGITIM SET MIKTARGETIRSQL = :sql WHERE ISLEMSIRANO = :islem",
                    {{"sql", *query}, {"islem", number}});
        }
        Dagitim_Inq["MIKTARGETIRSQL"] = *query;
        if (query->trimmed().isEmpty()) {
            // A row without a percentage whose quantity a balance turned to credit left negative is one of quantity
            // too: the value it fetched is cleared, not the percentage it never had.
            const Decimal fetched = Dagitim_Inq["MIKTAR"].AsDecimal();
            const bool quantity = fetched > 0 || (fetched < 0 && Dagitim_Inq["ORAN"].AsDecimal().IsZero());
            Dagitim_Inq[quantity ? "MIKTAR" : "ORAN"] = 0;
            (quantity ? MIKTAR : ORAN).SetFocus();
            return;
        }
        FetchForRow();
    }

    /// Into the quantity where the row has one or no percentage, else into the percentage.
    void FetchForRow()
    {
        const bool intoQuantity =
            IntoQuantity(Dagitim_Inq["ORAN"].AsDecimal(), Dagitim_Inq["MIKTAR"].AsDecimal(), /*forRow=*/true);
        const QString query = Dagitim_Inq["MIKTARGETIRSQL"].AsString();
        Decimal value;
        if (Dagitim_Inq["ISLEMSIRANO"].AsInteger() >= 1 && !query.trimmed().isEmpty())
            value = FetchQuantity(query);
        TDBNumber& edit = intoQuantity ? MIKTAR : ORAN;
        Dagitim_Inq[intoQuantity ? "MIKTAR" : "ORAN"] = value;
        edit.SetEnabled(true);
        edit.SetFocus();
    }

    /// The rows' queries may read many lines, so they run on a thread of their own while the window answers; its
    /// rows cannot be edited meanwhile. `btnDurdur`, or closing the window, stops the run within a moment: each row is
    /// written by itself, so those fetched before the stop keep their new value. It writes the stored rows itself, not
    /// through the window's query that checks the right to change them, so it checks that right first.
    void FetchForAll()
    {
        if (run_.Running() || !HakVeTarihKilidiKontrol(KovMdlNo(), KovPrgNo(), Access::Change) ||
            !Ask(msg::HepsiGetirilsinMi))
            return;
        fetchFailures_.clear();
        fetched_ = 0;
        Dagitim_ds.SetEnabled(false);
        StatusBarInfo.SetCaption({});
        StatusBarInfo.SetVisible(true);
        btnDurdur.SetVisible(true);
        run_.Start({.run = [this] { FetchAllRows(); },
                    .done = [this] { return FetchedText(); },
                    .stoppedText = [this] { return Caption(msg::GetirmeDurduruldu.Format(fetched_.load())); },
                    .ownFailureWords = true,
                    .logged = false,
                    .ended = [this] { EndFetchingAll(); }});
    }

    /// On the run's thread.
    void FetchAllRows()
    {
        for (const DbRow& row :
             Select("SELECT ISLEMSIRANO, KAYNAKKODU, KAYNAKREFKOD, KAYNAKPROJE, ORAN, MIKTAR, MIKTARGETIRSQL "
                    "FROM DAGITIM WHERE MIKTARGETIRSQL <> '' ORDER BY ISLEMSIRANO")) {
            const int number = row["ISLEMSIRANO"].AsInteger();
            run_.Progress(msg::Getiriliyor.Format(number).Text());
            try {
                const Decimal value = FetchQuantity(row["MIKTARGETIRSQL"].AsString());
                const bool intoQuantity =
                    IntoQuantity(row["ORAN"].AsDecimal(), row["MIKTAR"].AsDecimal(), /*forRow=*/false);
                // A fetched percentage may not take its source past 100 % either, as a typed one may not.
                if (!intoQuantity && value > 0) {
                    if (const Decimal others = OtherRowsPercentage(row); value + others > 100)
                        RaiseWarning(msg::OranYuzuAsar.Format(FormatNumber(value, 2), FormatNumber(others, 2)));
                }
                Execute(QString("UPDATE DAGITIM SET %1 = :deger WHERE ISLEMSIRANO = :islem")
                            .arg(intoQuantity ? "MIKTAR" : "ORAN"),
                        {{"deger", value}, {"islem", number}});
                ++fetched_;
            } catch (const EAbort&) {
                throw;
            } catch (const Exception& error) {
                fetchFailures_ << QString::number(number) + ": " + error.Message;
            }
        }
    }

    /// Whether a fetched value is the row's quantity. A row without a percentage is one of quantity, also where the
    /// last value fetched was negative, as a balance turned to credit: else every later fetch would write the balance
    /// as its percentage, and the row take no more share by quantity. The row's own fetch writes the quantity of a
    /// row that has one beside a percentage, as after an import; the fetch for all rows the percentage.
    static bool IntoQuantity(Decimal percentage, Decimal quantity, bool forRow)
    {
        return percentage.IsZero() || (forRow && quantity > 0);
    }

    /// On the run's thread: what the other rows of the stored row's source hold, as they stand now.
    static Decimal OtherRowsPercentage(const DbRow& row)
    {
        return PercentageOfSource({row["KAYNAKKODU"].AsString(), row["ISLEMSIRANO"].AsInteger(),
                                   row["KAYNAKREFKOD"].AsString(), row["KAYNAKPROJE"].AsString()},
                                  true, Session().RefKullanim);
    }

    void EndFetchingAll()
    {
        StatusBarInfo.SetVisible(false);
        btnDurdur.SetVisible(false);
        Dagitim_ds.SetEnabled(true);
        Dagitim_Inq.Close();
        Dagitim_Inq.Open();
        Dagitim_Grid.Refresh();
    }

    /// The rows whose query failed are named in a warning.
    Caption FetchedText() const
    {
        if (fetchFailures_.isEmpty())
            return msg::Getirildi;
        Warn(msg::Getirildi.Text() + "\n" + msg::GetirilemeyenSatirlar.Text() + "\n" + fetchFailures_.join("\n"));
        return {};
    }

    TXQuery& Dagitim_Inq = AddQuery("Dagitim_Inq", "DAGITIM", {"ISLEMSIRANO"});
    TDataSource& Dagitim_ds = AddDataSource("Dagitim_ds", Dagitim_Inq);
    TDBNEdit& ISLEMSIRANO = Add<TDBNEdit>("ISLEMSIRANO", Dagitim_ds, {.Width = 10});
    TDBNEdit& FISNO = Add<TDBNEdit>("FISNO", Dagitim_ds, {.Width = 16});

    TKovLabel& KAYNAKKODU_L = Add<TKovLabel>("KAYNAKKODU_L", msg::KaynakKodu);
    TDBNEdit& KAYNAKKODU = Add<TDBNEdit>("KAYNAKKODU", Dagitim_ds, {.Width = 16});
    TRehberBtn& KAYNAKREHBER = Add<TRehberBtn>("KAYNAKREHBER", KAYNAKKODU, AccountLookup());
    TKovEdit& KAYNAKISIM = Add<TKovEdit>("KAYNAKISIM", {.Width = 30});
    TKovLabel& KAYNAKREFKOD_L = Add<TKovLabel>("KAYNAKREFKOD_L", msg::KaynakRef);
    TDBNEdit& KAYNAKREFKOD = Add<TDBNEdit>("KAYNAKREFKOD", Dagitim_ds, {.Width = 12});
    TRehberBtn& KREFREHBER = Add<TRehberBtn>("KREFREHBER", KAYNAKREFKOD, ReferenceLookup());
    TKovLabel& KAYNAKPROJE_L = Add<TKovLabel>("KAYNAKPROJE_L", msg::KaynakProje);
    TDBNEdit& KAYNAKPROJE = Add<TDBNEdit>("KAYNAKPROJE", Dagitim_ds, {.Width = 12});
    TRehberBtn& KPROJEREHBER = Add<TRehberBtn>("KPROJEREHBER", KAYNAKPROJE, ProjectLookup());
    TKovEdit& TOPLAMORAN = Add<TKovEdit>("TOPLAMORAN", {.Width = 10});

    TKovLabel& DAGITIMKODU_L = Add<TKovLabel>("DAGITIMKODU_L", msg::DagitimKodu);
    TDBNEdit& DAGITIMKODU = Add<TDBNEdit>("DAGITIMKODU", Dagitim_ds, {.Width = 16});
    TRehberBtn& DAGITIMREHBER = Add<TRehberBtn>("DAGITIMREHBER", DAGITIMKODU, AccountLookup("AGM = 'M'"));
    TKovEdit& DAGITIMISIM = Add<TKovEdit>("DAGITIMISIM", {.Width = 30});
    TKovLabel& DAGITIMREFKOD_L = Add<TKovLabel>("DAGITIMREFKOD_L", msg::DagitimRef);
    TDBNEdit& DAGITIMREFKOD = Add<TDBNEdit>("DAGITIMREFKOD", Dagitim_ds, {.Width = 12});
    TRehberBtn& DREFREHBER = Add<TRehberBtn>("DREFREHBER", DAGITIMREFKOD, ReferenceLookup());
    TKovLabel& DAGITIMPROJE_L = Add<TKovLabel>("DAGITIMPROJE_L", msg::DagitimProje);
    TDBNEdit& DAGITIMPROJE = Add<TDBNEdit>("DAGITIMPROJE", Dagitim_ds, {.Width = 12});
    TRehberBtn& DPROJEREHBER = Add<TRehberBtn>("DPROJEREHBER", DAGITIMPROJE, ProjectLookup());
    TDBNumber& ORAN = Add<TDBNumber>("ORAN", Dagitim_ds, {.NDSType = ndstOran, .Width = 10});

    TKovLabel& ALACAKKODU_L = Add<TKovLabel>("ALACAKKODU_L", msg::AlacakKodu);
    TDBNEdit& ALACAKKODU = Add<TDBNEdit>("ALACAKKODU", Dagitim_ds, {.Width = 16});
    TRehberBtn& alacakrehber = Add<TRehberBtn>("alacakrehber", ALACAKKODU, AccountLookup("AGM = 'M'"));
    TKovEdit& ALACAKISIM = Add<TKovEdit>("ALACAKISIM", {.Width = 30});
    TKovLabel& ALACAKREFKOD_L = Add<TKovLabel>("ALACAKREFKOD_L", msg::AlacakRef);
    TDBNEdit& ALACAKREFKOD = Add<TDBNEdit>("ALACAKREFKOD", Dagitim_ds, {.Width = 12});
    TRehberBtn& AREFREHBER = Add<TRehberBtn>("AREFREHBER", ALACAKREFKOD, ReferenceLookup());
    TKovLabel& ALACAKPROJE_L = Add<TKovLabel>("ALACAKPROJE_L", msg::AlacakProje);
    TDBNEdit& ALACAKPROJE = Add<TDBNEdit>("ALACAKPROJE", Dagitim_ds, {.Width = 12});
    TRehberBtn& APROJEREHBER = Add<TRehberBtn>("APROJEREHBER", ALACAKPROJE, ProjectLookup());
    TDBNumber& MIKTAR = Add<TDBNumber>("MIKTAR", Dagitim_ds, {.NDSType = ndstMiktar, .Width = 10});

    TDBNEdit& ACIKLAMA = Add<TDBNEdit>("ACIKLAMA", Dagitim_ds, {.Width = 60});
    TShadowEdit& golge_text = Add<TShadowEdit>("golge_text");
    TKovrelGrid2& Dagitim_Grid = Add<TKovrelGrid2>("Dagitim_Grid");
    TLabel& StatusBarInfo = Add<TLabel>("StatusBarInfo");
    TButton& btnDurdur = Add<TButton>("btnDurdur", "&Durdur", nbtnAbort);
    WindowRun run_{*this, StatusBarInfo};
    /// The number that began the new row.
    QString begun_;
    /// Of the run that fetches for all rows, which writes them on its thread.
    QStringList fetchFailures_;
    std::atomic<int> fetched_ = 0;
    TPopupMenu& miktarPopup = Add<TPopupMenu>(
        "miktarPopup",
        TPopupMenu::Options{{"miSQLGirisi", "Satır İçin SQL Girişi", [this] { EnterQuery(); }},
                            {"miSatirGetir", "Satır İçin Miktar\\Oran Getir", [this] { FetchForRow(); }},
                            {"miTumunuGetir", "Tüm Satırlar İçin Miktar\\Oran Getir", [this] { FetchForAll(); }}});

    Side source_{KAYNAKKODU,     &KAYNAKISIM,   KAYNAKREFKOD, KAYNAKPROJE, KAYNAKKODU_L,
                 KAYNAKREFKOD_L, KAYNAKPROJE_L, KREFREHBER,   KPROJEREHBER};
    Side target_{DAGITIMKODU,     &DAGITIMISIM,   DAGITIMREFKOD, DAGITIMPROJE, DAGITIMKODU_L,
                 DAGITIMREFKOD_L, DAGITIMPROJE_L, DREFREHBER,    DPROJEREHBER};
    Side credit_{ALACAKKODU,     &ALACAKISIM,   ALACAKREFKOD, ALACAKPROJE, ALACAKKODU_L,
                 ALACAKREFKOD_L, ALACAKPROJE_L, AREFREHBER,   APROJEREHBER};
};
REGISTER_FORM(TdagitimForm);

} // namespace tavelmor
