#include "core/db/connection.h"
#include "core/db/procedure_call.h"
#include "core/db/sql.h"
#include "core/lib/special_parameters.h"
#include "core/lib/version.h"
#include "core/session/session.h"
#include "ledger/accounts/reference_hierarchy.h"
#include "platform/message_box.h"
#include "ui/controls/focus_on_page.h"
#include "ui/forms/data_import.h"
#include "ui/forms/group_form.h"

#include <QScopeGuard>

namespace tavelmor {

namespace {

namespace msg {
constexpr Message ReferansKayitlari{40};
constexpr Message FislerdeKullaniliyor{46};
constexpr Message ReferansKodu{539};
constexpr Message ReferansIsmi{540};
constexpr Message RefKodu{630};
constexpr Message ReferansRehberi{650};
constexpr Message Referans{1244};
constexpr Message ReferansTipi{3011};
constexpr Message AltlariVarTipDegismez{3016};
constexpr Message AltlariVarSilinemez{3017};
constexpr Message BagliReferansKodu{3018};
constexpr Message BagliReferansIsmi{3019};
constexpr Message KodBosOlamaz{3273};
} // namespace msg

struct TTavRefExcelData : TFormExcelData {
    QString GRUP_KOD;
    QString GRUP_ISIM;
    QString AGM;

    static ImportColumns Columns()
    {
        using Data = TTavRefExcelData;
        return {{"FGRUP_KOD", &Data::GRUP_KOD, msg::RefKodu, "GRUP_KOD"},
                {"FGRUP_ISIM", &Data::GRUP_ISIM, msg::ReferansIsmi, "GRUP_ISIM", OptionalColumn},
                {"FAGM", &Data::AGM, msg::ReferansTipi, {}, OptionalColumn}};
    }
};

LookupRequest ReferenceLookup(const QString& restriction = {})
{
    return {.Table = "TAVAREFBASE",
            .Columns = {{"GRUP_KOD", msg::Referans}, {"GRUP_ISIM", msg::ReferansIsmi}},
            .Title = msg::ReferansRehberi,
            .Restriction = restriction};
}

/// Which references may be the parent of one of this kind.
QString ParentFilter(TReferenceCodeType type)
{
    if (type == rctLedger)
        return "1 = 1";
    QString filter = type == rctGroup ? "AGM IN ('A', 'G')" : "AGM = 'G'";
    if (!Session().HoldingMi()) {
        filter += QString(" AND ISLETME_KODU IN (%1, -1)").arg(Session().Isletme_Kodu);
        if (!Session().MerkezMi)
            filter += QString(" AND SUBE_KODU IN (%1, -1)").arg(Session().GetSubeKodu());
    }
    return filter;
}

bool HasChildren(const QString& code)
{
    return Exists("SELECT 1 FROM TBLTAVAREF WHERE BAGLIREFKOD = :kod", {{"kod", code}});
}

/// Keeps the reference codes. In a hierarchy a main reference owns a business unit and a branch, and the references
/// below it follow.
class TTavRefForm : public TGrup1Form, public DataImportTarget {
public:
    explicit TTavRefForm(const ProgramContext& context)
        : TGrup1Form(context), DataImportTarget(static_cast<TBasisKovForm&>(*this))
    {
        Tavaref_Inq.OprTableName = "TAVAREFBASE";
        // Before the owner panel's own check, which must see the parent's owner.
        Tavaref_Inq.BeforePost += [this] { Tavaref_InqBeforePost(); };
        ShowGrup_Form(tavaref_ds,
                      {.caption = msg::ReferansKayitlari,
                       .codeLabel = msg::ReferansKodu,
                       .nameLabel = msg::ReferansIsmi,
                       .afterCode = LookupButton{grup_kod, ReferenceLookup()},
                       .more = Panel{PnlReferans, Field{msg::ReferansTipi, dbrgReferansTip},
                                     Field{msg::BagliReferansKodu, dbnBagliRefKod, rbBagliRefKod, dbnBagliRefKodAck}}});
        OfferHierarchy();
        SetEnableDragDropExcelImport(IsVersionAtLeast(9, 0, 30));

        grup_kod.OnExit += [this] { grup_kodExit(); };
        dbrgReferansTip.OnExit += [this] { dbrgReferansTipExit(); };
        dbnBagliRefKod.OnExit += [this] { dbnBagliRefKodExit(); };
        GrupGrid.OnDblClick += [this] { grup_kod.SetFocus(); };
        tavaref_ds.OnDataChange += [this](TField*) { RefreshKindFields(); };
        Tavaref_Inq.AfterInsert += [this] {
            Tavaref_Inq["AGM"] = "M";
            begun_.clear();
        };
        Tavaref_Inq.BeforePost += [this] { BeginOwnerChange(); };
        Tavaref_Inq.AfterPost += [this] { Tavaref_InqAfterPost(); };
        // A saved row comes back to the list as the window holds it, with the name of the parent that it had when
        // shown: the list reads it again, with the name of the parent that it has now.
        Tavaref_Inq.OnDataChanged += [this](DataChange change, const QList<Variant>&, const QList<Variant>&) {
            if (change == DataChange::Update)
                GrupGrid.Refresh();
        };
        Tavaref_Inq.BeforeDelete += [this] { Tavaref_InqBeforeDelete(); };
        Tavaref_Inq.AfterDelete += [this] { grup_kod.SetFocus(); };
    }

    void DataImportWizardShow(const QString& fileName) override { ShowExcelImport<TTavRefExcelData>(fileName); }

    void DataImportValidation(TBaseExcel& row) override
    {
        DataImportTarget::DataImportValidation(row);
        const auto& reference = dynamic_cast<TTavRefExcelData&>(row);
        if (reference.GRUP_KOD.isEmpty())
            row.SetStatus(dsFail, msg::KodBosOlamaz);
        else if (!QStringList{"A", "G", "M"}.contains(reference.AGM.left(1)))
            row.SetStatus(dsFail, "Referans Tipi Geçersiz");
    }

    void DataImportProgress(ImportRows& rows, const TOnImportProgressDone& done) override
    {
        ImportEachRow<TTavRefExcelData>(rows, done, [this](TTavRefExcelData& row) {
            if (Tavaref_Inq.State() != dsInsert)
                Tavaref_Inq.Insert();
            SetControlValues(row.JsonData(), false);
            // Without the hierarchy only detail references exist: lines may carry no other, and the kind cannot be
            // chosen here to put it right.
            Tavaref_Inq["AGM"] = hierarchy_ ? row.AGM.left(1) : QString("M");
            Tavaref_Inq.Post();
        });
    }

private:
    void OfferHierarchy()
    {
        PnlReferans.SetVisible(IsVersionAtLeast(9, 0, 41));
        if (PnlReferans.Visible())
            AddColumn(msg::ReferansTipi, "CLC_AGM");
        dbrgReferansTip.SetEnabled(hierarchy_);
        for (Control* part : std::initializer_list<Control*>{&dbnBagliRefKod, &rbBagliRefKod, &dbnBagliRefKodAck})
            part->SetVisible(hierarchy_);
        if (hierarchy_) {
            AddColumn(msg::BagliReferansKodu, "BAGLIREFKOD");
            AddColumn(msg::BagliReferansIsmi, "CLC_BAGLIREFISIM");
        }
    }

    QString Code() const { return Tavaref_Inq["GRUP_KOD"].AsString(); }
    TReferenceCodeType Type() const { return ReferenceCodeType(Tavaref_Inq["AGM"].AsString()); }

    void RefreshKindFields()
    {
        if (!hierarchy_ || !Tavaref_Inq.Active())
            return;
        const bool hasParent = Type() != rctLedger;
        dbnBagliRefKod.SetEnabled(hasParent);
        rbBagliRefKod.SetEnabled(hasParent);
        SubeIsl.SetEnabled(!hasParent);
    }

    void grup_kodExit()
    {
        const QString code = grup_kod.Text();
        if (code.isEmpty())
            return;
        if (SaveChangedRow(Tavaref_Inq, "GRUP_KOD", grup_kod)) {
            // A new reference begun is kept under its code. What the user types counts: its name, its parent and a
            // kind other than the detail reference that it began as.
            QStringList typed{"GRUP_ISIM", "BAGLIREFKOD"};
            if (Tavaref_Inq["AGM"].AsString() != "M")
                typed << "AGM";
            SaveTypedBegunRow(Tavaref_Inq, "GRUP_KOD", begun_, code, typed);
            if (!Tavaref_Inq.FindKey({code})) {
                if (Tavaref_Inq.State() != dsInsert)
                    Tavaref_Inq.Insert();
                Tavaref_Inq["GRUP_KOD"] = code;
                begun_ = code;
                if (ActiveControl() != &grup_kod)
                    grup_isim.SetFocus();
            }
        }
        if (!GetPrgParamBool("TAVELMOR", "REFADIKOPYALANMASIN")) {
            grup_kod.SelectAll();
            grup_kod.copy();
        }
    }

    /// False, with the kind put back, when a reference that has children was given another.
    bool KindMayChange()
    {
        TField& kind = Tavaref_Inq["AGM"];
        const TReferenceCodeType stored = ReferenceCodeType(kind.OldValue().AsString());
        if (Tavaref_Inq.State() != dsEdit || stored == Type() || stored == rctSubsidiary || !HasChildren(Code()))
            return true;
        Tell(msg::AltlariVarTipDegismez);
        kind = kind.OldValue();
        return false;
    }

    void dbrgReferansTipExit()
    {
        KindMayChange();
        RefreshKindFields();
    }

    /// No row for a code that cannot be this reference's parent, as one below it cannot.
    DbRow Parent() const
    {
        return SelectRow(R"(SELECT GRUP_ISIM, ISLETME_KODU, SUBE_KODU FROM TAVAREFBASE
                            WHERE GRUP_KOD = :ust AND GRUP_KOD NOT IN (SELECT REF_KOD FROM KSF_ALTREFKODGETIR(:kod)) AND )" +
                             ParentFilter(Type()),
                         {{"ust", dbnBagliRefKod.Text()}, {"kod", Code()}});
    }

    void dbnBagliRefKodExit()
    {
        if (dbnBagliRefKod.Text().trimmed().isEmpty())
            return;
        const DbRow parent = Parent();
        if (Tavaref_Inq.Editing()) {
            // A column of the read view, which the query writes only as its own: the save leaves it alone.
            Tavaref_Inq.EnabledInternalEdit();
            const auto written = qScopeGuard([this] { Tavaref_Inq.DisableInternalEdit(); });
            Tavaref_Inq["CLC_BAGLIREFISIM"] = parent["GRUP_ISIM"];
        }
        if (!parent)
            dbnBagliRefKod.SetFocus();
    }

    void Tavaref_InqBeforePost()
    {
        // A code that was typed over the reference on show, and never left, must not rename it.
        const bool renamed = Tavaref_Inq.State() == dsEdit && Code() != Tavaref_Inq["GRUP_KOD"].OldValue().AsString();
        if (grup_kod.Text().trimmed().isEmpty() || renamed)
            AbortAt(grup_kod);
        if (!KindMayChange())
            Abort();
        if (!hierarchy_)
            return;
        if (Type() == rctLedger) {
            Tavaref_Inq["BAGLIREFKOD"] = QString();
            return;
        }
        const DbRow parent = Parent();
        if (!parent)
            AbortAt(dbnBagliRefKod);
        Tavaref_Inq["ISLETME_KODU"] = parent["ISLETME_KODU"];
        Tavaref_Inq["SUBE_KODU"] = parent["SUBE_KODU"];
    }

    /// A changed main or group reference and those below it move together: a group given a parent of another
    /// business unit or branch takes its references along, which would otherwise stay with the old owner.
    void BeginOwnerChange()
    {
        Tavaref_Inq.KovTransac = Type() != rctSubsidiary && Tavaref_Inq.State() == dsEdit && DBBeginTrans();
    }

    void Tavaref_InqAfterPost()
    {
        if (std::exchange(Tavaref_Inq.KovTransac, false)) {
            try {
                TKSPCall("KSP_REFKODISLETMESUBEGUNCELLE")
                    .Run({Code(), Tavaref_Inq["ISLETME_KODU"].Value(), Tavaref_Inq["SUBE_KODU"].Value()});
            } catch (...) {
                DBRollBackTrans();
                throw;
            }
            DBCommitTrans();
        }
        grup_kod.SetFocus();
        GrupGrid.Refresh();
    }

    void Tavaref_InqBeforeDelete()
    {
        Tavaref_Inq.KovTransac = false;
        if (Exists("SELECT 1 FROM TBLTAVFIS WHERE REF_KOD = :kod", {{"kod", Code()}}))
            TellAndAbort(msg::FislerdeKullaniliyor);
        if (Type() != rctSubsidiary && HasChildren(Code())) {
            grup_kod.SetFocus();
            TellAndAbort(msg::AltlariVarSilinemez);
        }
    }

    const bool hierarchy_ = RefHiyerarsiKullanilsin();
    /// The code that began the new reference.
    QString begun_;
    TXQuery& Tavaref_Inq = AddQuery("Tavaref_Inq", "TAVAREFEKR", {"GRUP_KOD"});
    TDataSource& tavaref_ds = AddDataSource("tavaref_ds", Tavaref_Inq);
    TPanel& PnlReferans = Add<TPanel>("PnlReferans");
    TRadioGroup& dbrgReferansTip = Add<TRadioGroup>(
        "dbrgReferansTip", tavaref_ds, {.Items = {510, 511, 512}, .Values = {"A", "G", "M"}, .DataField = "AGM"});
    TDBNEdit& dbnBagliRefKod = Add<TDBNEdit>("dbnBagliRefKod", tavaref_ds, {.DataField = "BAGLIREFKOD", .Width = 16});
    TRehberBtn& rbBagliRefKod =
        Add<TRehberBtn>("rbBagliRefKod", dbnBagliRefKod, [this] { return ReferenceLookup(ParentFilter(Type())); });
    TDBNEdit& dbnBagliRefKodAck =
        Add<TDBNEdit>("dbnBagliRefKodAck", tavaref_ds, {.DataField = "CLC_BAGLIREFISIM", .ReadOnly = true});
};

} // namespace

REGISTER_FORM(TTavRefForm);

} // namespace tavelmor
