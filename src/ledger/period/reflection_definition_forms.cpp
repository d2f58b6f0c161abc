// The lists that pair an account with the account that takes over its balance.

#include "core/db/sql.h"
#include "core/lib/standard_lookups.h"
#include "core/session/session.h"
#include "ledger/period/reflection_group.h"
#include "ledger/posting/account_codes.h"
#include "platform/message_box.h"
#include "ui/controls/controls.h"
#include "ui/controls/focus_on_page.h"
#include "ui/forms/kov_form.h"
#include "ui/grid/query_grid.h"

namespace tavelmor {

namespace {

namespace msg {
constexpr Message Borc{514};
constexpr Message Alacak{515};
constexpr Message HesapKodu{604};
constexpr Message YansitmaKodu{605};
constexpr Message UstHesapTanimli{1714};
constexpr Message MuavinHesapDegil{14242};
constexpr Message TicariHesapSilinmez{14257};
} // namespace msg

const ReflectionGroup& GroupOf(const ProgramContext& context)
{
    return ReflectionGroup::Of(context.argument.toInt());
}

/// Customers and suppliers, which are always checked for a reverse balance.
const QString kTradeAccounts = "LEFT(HESAP_KODU, 3) IN ('120', '320')";

QString AccountName(const Variant& code)
{
    return SelectValue("SELECT HS_ADI FROM MUPLAN WHERE HESAP_KODU = :kod", {{"kod", code.AsString()}}).AsString();
}

/// The name of an account chosen from the lookup shows at once, as it does once a typed code is left.
TRehberBtn& ShowingChosenName(TRehberBtn& button, TKovEdit& name)
{
    button.OnClick += [&button, &name] {
        if (!button.ResultStr.isEmpty())
            name.SetText(AccountName(button.ResultStr));
    };
    return button;
}

/// The module's own marks in KONTROL ("E", "1", "0") are none of these, so a sub-account may differ from its parent.
bool ReadsTrue(const Variant& mark)
{
    const QString first = mark.AsString().left(1).toUpper();
    return first == "T" || first == "Y";
}

/// What the two lists share: the pair of accounts above a grid, and a reflection account that spreads downwards.
class AccountPairsForm : public TFormChild {
protected:
    /// `targets` is the condition that a reflection account meets.
    AccountPairsForm(const ProgramContext& context, const QString& table, const QString& targets)
        : TFormChild(context), table_(table), targets_(targets)
    {
        SetDesignedSize(84, 26);
        tavelmor_adi.SetEnabled(false);
        yansitma_adi.SetEnabled(false);
        Yans_Grid.SetColumns({{"TAVELMOR_KODU", msg::HesapKodu}, {"YANSITMA_KODU", msg::YansitmaKodu}});
        Yans_Grid.SetSourceQuery(&Yans_Inq);
        BindNavigator(Yans_ds);

        yansitma_kodu.OnExit += [this] { CheckTarget(); };
        golge_text.OnEnter += [this] {
            // A row that holds nothing typed has nothing to save, and passing it must not tell a user who may not
            // add one that he may not.
            if (Yans_Inq.Editing() && Yans_Inq.Modified())
                Yans_Inq.Post();
        };
        Yans_ds.OnDataChange += [this](TField* field) {
            if (!field && Yans_Inq.Active()) {
                tavelmor_adi.SetText(AccountName(Yans_Inq["TAVELMOR_KODU"].AsString()));
                yansitma_adi.SetText(AccountName(Yans_Inq["YANSITMA_KODU"].AsString()));
            }
        };
        Yans_Inq.BeforePost += [this] { CheckRow(); };
    }

    /// Opens on the first row, as a list that is read and corrected more than it is added to.
    void FormCreate() override
    {
        Yans_Inq.Open();
        Yans_Inq.First();
    }

    /// Gives each of these accounts of the chart a row, unless it has one.
    void AddMissingAccounts(const QString& accounts) const
    {
        Execute(QString(R"(INSERT INTO TBL%1 (TAVELMOR_KODU, KONTROL, ISLETME_KODU)
                           SELECT HESAP_KODU, 'E', :isletme FROM MUPLAN
                           WHERE (%2) AND NOT EXISTS (SELECT 1 FROM %1 WHERE TAVELMOR_KODU = HESAP_KODU)
                           ON CONFLICT DO NOTHING)")
                    .arg(table_, accounts),
                {{"isletme", Session().Isletme_Kodu}});
    }

    /// Hands the current row's reflection account, or the lack of one, to it and to all the accounts below it: 780-10
    /// is not below 780-1.
    void SpreadTarget()
    {
        const QString account = Yans_Inq["TAVELMOR_KODU"].AsString();
        const QString target = Yans_Inq["YANSITMA_KODU"].AsString().trimmed();
        Execute("UPDATE " + table_ +
                    " SET YANSITMA_KODU = :hedef, KONTROL = :kontrol"
                    " WHERE TAVELMOR_KODU = :kod OR starts_with(TAVELMOR_KODU, :kod || '-')",
                {{"hedef", target}, {"kontrol", target.isEmpty() ? "0" : "1"}, {"kod", account}});
        // The rows that the query holds are out of date now.
        Yans_Inq.Close();
        Yans_Inq.Open();
        Yans_Inq.FindKey({account});
        Yans_Grid.Refresh();
    }

    TRehberBtn& TargetLookup(const QString& name)
    {
        return ShowingChosenName(Add<TRehberBtn>(name, yansitma_kodu, AccountLookup(targets_)), yansitma_adi);
    }

    const QString table_;
    const QString targets_;
    TXQuery& Yans_Inq = AddQuery("Yans_Inq", table_, {"TAVELMOR_KODU"});
    TDataSource& Yans_ds = AddDataSource("Yans_ds", Yans_Inq);
    TDBNEdit& tavelmor_kodu = Add<TDBNEdit>("tavelmor_kodu", Yans_ds, {.Width = 18});
    TKovEdit& tavelmor_adi = Add<TKovEdit>("tavelmor_adi", {.Width = 40});
    TDBNEdit& yansitma_kodu = Add<TDBNEdit>("yansitma_kodu", Yans_ds, {.Width = 18});
    TKovEdit& yansitma_adi = Add<TKovEdit>("yansitma_adi", {.Width = 40});
    TShadowEdit& golge_text = Add<TShadowEdit>("golge_text");
    TKovrelGrid2& Yans_Grid = Add<TKovrelGrid2>("Yans_Grid");

private:
    /// Keeps the focus on a reflection account that may not be one.
    bool CheckTarget()
    {
        const QString code = yansitma_kodu.Text().trimmed();
        const DbRow account =
            SelectRow("SELECT HS_ADI FROM MUPLAN WHERE HESAP_KODU = :kod AND " + targets_, {{"kod", code}});
        yansitma_adi.SetText(account ? account["HS_ADI"].AsString() : QString());
        if (account || code.isEmpty())
            return true;
        yansitma_kodu.SetFocus();
        yansitma_kodu.SelectAll();
        return false;
    }

    void CheckRow()
    {
        const QString account = Yans_Inq["TAVELMOR_KODU"].AsString().trimmed();
        if (account.isEmpty()) {
            yansitma_kodu.SetFocus();
            Abort();
        }
        if (!CheckTarget())
            Abort();
        if (ReadsTrue(Yans_Inq["KONTROL"].AsString()) &&
            ReadsTrue(SelectValue("SELECT KONTROL FROM " + table_ + " WHERE TAVELMOR_KODU = :kod",
                                  {{"kod", ParentAccountCode(account)}})))
            TellAndAbort(msg::UstHesapTanimli);
    }
};

} // namespace

/// The reflection accounts of the group that the program's argument names.
class TYanGirisForm : public AccountPairsForm {
public:
    explicit TYanGirisForm(const ProgramContext& context)
        : AccountPairsForm(context, GroupOf(context).Table(), "AGM IN ('M', 'G')"), group_(GroupOf(context))
    {
        SetCaption(group_.definitionsCaption);
        Form{
            Row{Column{Field{msg::HesapKodu, tavelmor_kodu},
                       Field{msg::YansitmaKodu, yansitma_kodu, TargetLookup("SpeedButton1")}},
                Column{tavelmor_adi, yansitma_adi}},
            golge_text,
            Yans_Grid,
        }
            .AttachTo(*this);
        tavelmor_kodu.SetEnabled(false);
        Yans_Grid.OnCellClick += [this](int, int) { yansitma_kodu.SetFocus(); };
        Yans_Inq.AfterDelete += [this] { yansitma_kodu.SetFocus(); };
        Yans_Inq.AfterPost += [this] {
            SpreadTarget();
            yansitma_kodu.SetFocus();
        };
        AddMissingAccounts(group_.accounts);
    }

private:
    const ReflectionGroup& group_;
};
REGISTER_FORM(TYanGirisForm);

/// The accounts that are checked for a balance on the wrong side, and where such a balance is carried.
class TTersBakHesYnGrs : public AccountPairsForm {
public:
    explicit TTersBakHesYnGrs(const ProgramContext& context)
        : AccountPairsForm(context, "YANSKONTROLHESAP", "AGM = 'M' AND NOT " + kTradeAccounts)
    {
        Form{
            Row{Column{Field{msg::HesapKodu, tavelmor_kodu,
                             ShowingChosenName(
                                 Add<TRehberBtn>("TavelmorReh", tavelmor_kodu, AccountLookup("NOT " + kTradeAccounts)),
                                 tavelmor_adi)},
                       Field{msg::YansitmaKodu, yansitma_kodu, TargetLookup("YansitmaRhbr")}},
                Column{tavelmor_adi, yansitma_adi}, RGBakiyeTip},
            golge_text,
            Yans_Grid,
        }
            .AttachTo(*this);
        tavelmor_kodu.OnExit += [this] { FindOrStartRow(); };
        Yans_Inq.AfterInsert += [this] { Yans_Inq["BAKIYETIP"] = "B"; };
        Yans_Inq.BeforePost += [this] { RequireCheckedCode(); };
        Yans_Inq.AfterPost += [this] {
            constexpr int detailLevels = 3;
            if (Yans_Inq["TAVELMOR_KODU"].AsString().count(u'-') + 1 != detailLevels)
                SpreadTarget();
            tavelmor_kodu.SetFocus();
        };
        Yans_Inq.BeforeDelete += [this] {
            const QString account = Yans_Inq["TAVELMOR_KODU"].AsString();
            if (const QString main = account.left(3); main == "120" || main == "320")
                TellAndAbort(msg::TicariHesapSilinmez.Format(account), MessageKind::Warning);
        };
        Yans_Inq.AfterDelete += [this] { tavelmor_kodu.SetFocus(); };

        AddMissingAccounts(kTradeAccounts);
        Execute(R"(UPDATE YANSKONTROLHESAP Y SET BAKIYETIP = P.CALIS_TIP FROM MUPLAN P
                   WHERE P.HESAP_KODU = Y.TAVELMOR_KODU AND Y.BAKIYETIP IS NULL AND Y.ISLETME_KODU = :isletme)",
                {{"isletme", Session().Isletme_Kodu}});
    }

private:
    /// A code that was typed and never left must neither rename a row nor start one for an unknown account.
    void RequireCheckedCode()
    {
        const TField& code = Yans_Inq["TAVELMOR_KODU"];
        if (Yans_Inq.State() == dsInsert ? !IsDetailAccount(code.AsString())
                                         : code.AsString() != code.OldValue().AsString())
            AbortAt(tavelmor_kodu);
    }

    void FindOrStartRow()
    {
        QString code = tavelmor_kodu.Text().trimmed();
        QString name;
        if (code.isEmpty())
            return;
        const bool isDetail = HesapKoduKontrol(code, name);
        // What was typed into the row shown is kept before another account shows its row or begins one.
        if (!SaveChangedRow(Yans_Inq, "TAVELMOR_KODU", tavelmor_kodu))
            return;
        if (Yans_Inq.FindKey({code}))
            return;
        if (!isDetail) {
            Warn(msg::MuavinHesapDegil.Format(tavelmor_kodu.Text().trimmed()));
            tavelmor_kodu.SetFocus();
            Abort();
        }
        if (Yans_Inq.State() != dsInsert)
            Yans_Inq.Insert();
        Yans_Inq["TAVELMOR_KODU"] = code;
        Yans_Inq["BAKIYETIP"] = SelectValue("SELECT CALIS_TIP FROM MUPLAN WHERE HESAP_KODU = :kod", {{"kod", code}});
        tavelmor_adi.SetText(name);
    }

    TRadioGroup& RGBakiyeTip = Add<TRadioGroup>(
        "RGBakiyeTip", Yans_ds,
        {.Caption = "Bakiye Tipi", .Items = {msg::Borc, msg::Alacak}, .Values = {"B", "A"}, .DataField = "BAKIYETIP"});
};
REGISTER_FORM(TTersBakHesYnGrs);

} // namespace tavelmor
