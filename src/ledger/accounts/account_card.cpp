/*
 * Runs the account card: it opens or starts an account from a typed code, keeps dependent fields
 * in step, and checks a row before it is saved or deleted. Leaving the code field leads to
 * HESAP_KODUExit, which finds the row or calls StartAccount; the data source's events then refresh
 * what is shown. Save only posts, while the checks sit in the query's BeforePost and BeforeDelete
 * handlers. OldKod links these steps: StartAccount sets it once a new code has passed, CheckCode
 * compares the row with it, and AfterWrite clears it after the approval has finished.
 */
#include "ledger/accounts/account_card.h"

#include "core/db/spare_columns.h"
#include "core/db/sql.h"
#include "core/lib/special_parameters.h"
#include "core/lib/text_helpers.h"
#include "core/session/session.h"
#include "ledger/accounts/account_group_form.h"
#include "ledger/accounts/account_rules.h"
#include "ledger/posting/account_codes.h"
#include "platform/message_box.h"
#include "ui/controls/focus_on_page.h"

#include <QScopedValueRollback>

namespace tavelmor {

namespace {

constexpr int kGroupCodeLength = 2;

/// Culture 6 has a chart whose groups do not follow from the code.
bool GroupFollowsCode()
{
    constexpr int cultureWithOwnGroups = 6;
    return Session().KulturNo != cultureWithOwnGroups;
}

} // namespace

void TTavHesapForm::ConnectEvents()
{
    HESAP_KODU.OnExit += [this] { HESAP_KODUExit(); };
    agm.OnExit += [this] { agmExit(); };
    HS_ADI.OnExit += [this] { HS_ADIExit(); };
    HS_GRKOD.OnExit += [this] { HS_GRKODExit(); };
    DOVIZ_TIPI.OnExit += [this] { DOVIZ_TIPIExit(); };
    EnfFHesKod.OnExit += [this] { EnfFHesKodExit(); };
    Calis_Bag.OnExit += [this] { RefreshDependentFields(); };
    yedek5.OnClick += [this] { RefreshDependentFields(); };
    // Focus arriving here means that the main page's fields are done. The card goes on to the
    // currency page or, when the session's flag is T, saves and returns to the code for the next
    // account.
    golge_text.OnEnter += [this] {
        if (ImportDataFlag())
            return;
        if (Session().DovizliTavelmorVar != u'T') {
            HesapPageControl.SelectPage(tsDoviz);
            yedek5.SetFocus();
        } else {
            Save();
            HESAP_KODU.SetFocus();
        }
    };
    golge_text2.OnEnter += [this] {
        if (!ImportDataFlag())
            Save();
    };
    // Tabbing past the user's last field writes them for the account on show that they changed; those of a new account
    // wait for its save.
    edtGolgeEk.OnEnter += [this] {
        if (!ImportDataFlag() && Muplan_inq.State() == dsEdit && !Code().isEmpty() && EkSahalar.Visible() &&
            EkSahalar.Fields.Visible())
            EkSahalar.Write();
    };

    // Only the main page holds the user back, and only while the code is empty, since the other
    // pages show details of the account it names.
    HesapPageControl.OnChanging +=
        [this](bool& allow) { allow = HesapPageControl.ActivePage() != &tsHesap || !HESAP_KODU.Text().isEmpty(); };
    HesapPageControl.OnChange += [this] {
        ShowPage();
        if (HesapPageControl.ActivePage() == &tsHesap)
            HS_ADI.SetFocus();
    };

    muplan_ds.OnDataChange += [this](TField* field) {
        if (!field && Muplan_inq.Active())
            ShowAccount();
    };
    // A new row opens the choice of kind whatever the setting; StartAccount may then close it
    // again for the code that was typed.
    muplan_ds.OnStateChange +=
        [this] { agm.SetEnabled(Muplan_inq.State() == dsInsert || !Session().TavRec.HesSevSab); };
    Muplan_inq.AfterInsert += [this] { Muplan_inqAfterInsert(); };
    Muplan_inq.BeforePost += [this] { Muplan_inqBeforePost(); };
    Muplan_inq.AfterPost += [this] {
        AfterWrite();
        EkSahalar.AfterPost();
    };
    Muplan_inq.AfterCancel += [this] { HESAP_KODU.SetFocus(); };
    Muplan_inq.BeforeDelete += [this] { Muplan_inqBeforeDelete(); };
    Muplan_inq.AfterDelete += [this] { AfterWrite(); };
}

void TTavHesapForm::FormCreate()
{
    EkSahalar.Attach();
    Muplan_inq.Open();
}

void TTavHesapForm::DoFormReady()
{
    TFormChild::DoFormReady();
    if (!Context().argument.isEmpty())
        SetCode(Context().argument);
}

void TTavHesapForm::SetCode(const QString& code)
{
    BringToFront();
    FocusOnItsPage(HESAP_KODU);
    // The code field must have the focus before this, because moving on to the name is what
    // triggers its exit handler, and that handler does the lookup.
    HESAP_KODU.Input(code);
    HS_ADI.SetFocus();
}

QString TTavHesapForm::Code() const
{
    return Muplan_inq["HESAP_KODU"].AsString();
}

QString TTavHesapForm::Level() const
{
    // Trimmed, so that a padded value still compares equal to "A", "G" or "M".
    return Muplan_inq["AGM"].AsString().trimmed();
}

void TTavHesapForm::HESAP_KODUExit()
{
    const QString typed = HESAP_KODU.Text();
    if (ActiveControl() == &list_ || typed.isEmpty())
        return;
    // An account opened before the levels were changed keeps its code, which the levels may no longer write: a code
    // with its "-" is looked up as it stands, and a new one must still fit the levels' mask below.
    QString code = typed;
    // The code may be rewritten here into the form the chart keeps; `typed` stays as entered,
    // because StartAccount needs it for the default account type.
    if (!AccountCodeAsKept(code))
        return RefuseCode();

    // The order of the cases matters. The row on show is settled first. A new account whose code
    // is left a second time is then recognised by OldKod, so its defaults are not filled in again
    // over the user's entries. Next a stored account is opened, and only an unknown code has to
    // pass the mask and the check of its place.
    if (!SaveChangedRow(Muplan_inq, "HESAP_KODU", HESAP_KODU)) {
        MoveOnFromCode(HS_ADI);
    } else if (Muplan_inq.State() == dsInsert && code == OldKod) {
        Muplan_inq["HESAP_KODU"] = code;
    } else if (Muplan_inq.FindKey({code})) {
        MoveOnFromCode(HS_ADI);
    } else if (!HesapKoduAyracUyumlu(code, SessionLevelMask())) {
        RefuseCode();
    } else if (const std::optional<Message> refusal = PlaceRefusal(code)) {
        // An import gets the refusal as an exception rather than as a message to the user.
        if (ImportDataFlag())
            RaiseWarning(*refusal);
        Tell(*refusal);
        RefuseCode();
    } else {
        StartAccount(code, typed);
    }
    RefreshDependentFields();
}

/// A user who is turning the page is not held back.
void TTavHesapForm::MoveOnFromCode(Control& next)
{
    if (ActiveControl() != &HesapPageControl)
        next.SetFocus();
}

void TTavHesapForm::RefuseCode()
{
    FocusOnItsPage(HESAP_KODU);
    HESAP_KODU.SelectAll();
}

void TTavHesapForm::StartAccount(const QString& code, const QString& typed)
{
    const QString level = DefaultAccountLevel(code);
    {
        // Insert runs Muplan_inqAfterInsert, which would otherwise send the focus back to the
        // code. The rollback resets the flag even if Insert throws.
        const QScopedValueRollback starting(startingAccount_, true);
        Muplan_inq.Insert();
    }
    // These values come after Insert because they replace the general defaults written by its
    // handler. That handler also clears OldKod, which is therefore set only below.
    Muplan_inq["HESAP_KODU"] = code;
    Muplan_inq["AGM"] = level;
    Muplan_inq["CALIS_TIP"] = DefaultWorkingSide(code);
    Muplan_inq["HS_BLKZ"] = DefaultAccountType(code, typed);
    // Code 120-01 gets group 12.
    if (GroupFollowsCode())
        Muplan_inq["HS_GRKOD"] = code.left(kGroupCodeLength);
    if (level != "A" && tsDoviz.Visible())
        CopyCurrencySettings(MainAccountCode(code));
    GrupIsmi.SetText(GroupName().value_or(QString()));
    OldKod = code;

    // Kind G can be changed, M only while HesSevSab is off, and A not at all.
    const bool levelIsFree = level == "G" || (level == "M" && !Session().TavRec.HesSevSab);
    // A disabled control cannot take the focus, so agm is enabled before the move and gets its
    // final state afterwards.
    agm.SetEnabled(true);
    MoveOnFromCode(levelIsFree ? static_cast<Control&>(agm) : HS_ADI);
    agm.SetEnabled(levelIsFree);
}

void TTavHesapForm::CopyCurrencySettings(const QString& mainAccount)
{
    const DbRow settings =
        SelectRow(QString("SELECT %1, %2, DOVIZ_TIPI, HESAPLAMATURU FROM MUPLAN WHERE HESAP_KODU = :kod")
                      .arg(spare::muplan::Duzeltilecek, spare::muplan::Parasal),
                  {{"kod", mainAccount}});
    if (!settings)
        return;
    // Copied by column name, so a setting added to the SELECT is carried over without further
    // code. If the main account is not found, the defaults stay.
    for (const DbColumn& column : settings.Columns())
        Muplan_inq[column.Name] = settings[column.Name];
}

void TTavHesapForm::TakeHighestCodeWithPrefix()
{
    const QString prefix = HESAP_KODU.Text();
    // The comparison is of text: with 120 typed, 120-02 wins over 120-01, but 120-9 would also win
    // over 120-10.
    const Variant highest = SelectValue("SELECT MAX(HESAP_KODU) FROM MUPLAN WHERE SUBSTR(HESAP_KODU, 1, :boy) = :onek",
                                        {{"boy", prefix.size()}, {"onek", prefix}});
    HESAP_KODU.SetFocus();
    if (!highest.IsNull())
        HESAP_KODU.Input(highest.AsString());
}

void TTavHesapForm::agmExit()
{
    // Kind A is kept only for a code of depth 1; a deeper one becomes G, and the user is brought
    // back to the choice.
    if (Level() == "A" && AccountDepth(Code()) > 1) {
        Muplan_inq["AGM"] = "G";
        agm.SetFocus();
    }
    RefreshDependentFields();
}

void TTavHesapForm::HS_ADIExit()
{
    if (GetPrgParamBool("TAVELMOR", "HESAPADIKOPYALANMASIN") || HS_ADI.Text().isEmpty())
        return;
    // Only selected text is copied to the clipboard, so the selection has to come first.
    HS_ADI.SelectAll();
    HS_ADI.copy();
}

void TTavHesapForm::HS_GRKODExit()
{
    // For account 120-01 an unknown group 99 is replaced by 12. If 12 itself is unknown it is left
    // standing, and OfferMissingGroup deals with it at the save.
    if (!GroupName(Reading::Checked) && GroupFollowsCode() && HS_GRKOD.Text() != Code().left(kGroupCodeLength))
        Muplan_inq["HS_GRKOD"] = Code().left(kGroupCodeLength);
    GrupIsmi.SetText(GroupName().value_or(QString()));
}

void TTavHesapForm::DOVIZ_TIPIExit()
{
    const int currency = DOVIZ_TIPI.AsInteger();
    // An empty name and no name differ here: a currency of 0 shows nothing and is accepted, while
    // a positive number that is not known has no name and is reset to 0.
    const std::optional<QString> name = currency > 0 ? CurrencyName(currency) : QString();
    if (!name)
        Muplan_inq["DOVIZ_TIPI"] = 0;
    DovizIsmi.SetText(name.value_or(QString()));
}

void TTavHesapForm::EnfFHesKodExit()
{
    if (!EnfFHesKod.Text().isEmpty() && !IsInflationDifferenceAccount(EnfFHesKod.Text()))
        EnfFHesKod.SetFocus();
}

std::optional<QString> TTavHesapForm::GroupName(Reading reading) const
{
    const QString group = Muplan_inq["HS_GRKOD"].AsString();
    // A shown name may come from the cache, which also remembers groups that were not found. A
    // checked one goes past it to the database and renews the entry.
    if (reading == Reading::Shown && groupNames_ && groupNames_->contains(group))
        return groupNames_->value(group);
    const DbRow row = SelectRow("SELECT GRUP_ISIM FROM MUGRUP WHERE GRUP_KOD = :kod", {{"kod", group}});
    const std::optional<QString> name = row ? std::optional(row[0].AsString()) : std::nullopt;
    if (groupNames_)
        groupNames_->insert(group, name);
    return name;
}

void TTavHesapForm::ShowAccount()
{
    GrupIsmi.SetText(GroupName().value_or(QString()));
    ShowPage();
}

void TTavHesapForm::ShowPage()
{
    RefreshDependentFields();
    // The balances are read only while their page is open, so browsing accounts on the other pages
    // does not cost that query.
    if (HesapPageControl.ActivePage() == &tsToplamlar) {
        Toplamlar.ShowAccount(Code());
    } else if (HesapPageControl.ActivePage() == &tsDoviz) {
        const int currency = Muplan_inq["DOVIZ_TIPI"].AsInteger();
        DovizIsmi.SetText(currency > 0 ? CurrencyName(currency).value_or(QString()) : QString());
    }
}

void TTavHesapForm::RefreshDependentFields()
{
    if (!Muplan_inq.Active())
        return;
    const bool adjusted = yedek5.Checked();
    // An account of kind G, or one whose link is F, has no difference account even when it is
    // marked for adjustment.
    const bool hasDifferenceAccount =
        adjusted && Session().DovizliTavelmorVar != u'F' && Level() != "G" && Muplan_inq["CALIS_BAG"].AsString() != "F";
    Offer(EnfFHesKod, hasDifferenceAccount, "ENF_FARK_HESKOD", {});
    EnfFHesKodRhb.SetEnabled(hasDifferenceAccount);
    Offer(yedek6, adjusted && CanBeMonetary(Code()), spare::muplan::Parasal, "H");
    Offer(chkEnvanterDefterindeRaporlansin, CanBeInInventoryBook(Code(), Level()), "ENVANTERDEFTER_DAHIL", "H");
}

/// A field that does not apply is disabled and reset; merely looking at an account changes nothing.
void TTavHesapForm::Offer(Control& control, bool possible, const char* field, const QString& otherwise)
{
    control.SetEnabled(possible);
    if (!possible && Muplan_inq.AnyFieldEdited() && Muplan_inq.Editing() && Muplan_inq[field].AsString() != otherwise)
        Muplan_inq[field] = otherwise;
}

void TTavHesapForm::Save()
{
    // A card that holds nothing typed has nothing to save, and passing it must not tell a user who may only look that
    // he may not add one.
    if (Muplan_inq.Editing() && Muplan_inq.Modified())
        Muplan_inq.Post();
}

void TTavHesapForm::Muplan_inqAfterInsert()
{
    for (const char* flag : {"CALIS_BAG", "DOVIZLIMI", "DOVIZKONTROL", spare::muplan::Duzeltilecek,
                             spare::muplan::Parasal, "ENVANTERDEFTER_DAHIL"})
        Muplan_inq[flag] = "H";
    Muplan_inq["HS_BLKZ"] = "A";
    Muplan_inq["CALIS_TIP"] = "B";
    Muplan_inq["DOVIZ_TIPI"] = 0;
    Muplan_inq["HESAPLAMATURU"] = "K";
    DovizIsmi.Clear();
    // The empty row has no checked code yet, so CheckCode refuses it until StartAccount has run.
    OldKod.clear();
    if (!startingAccount_)
        FocusOnItsPage(HESAP_KODU);
}

void TTavHesapForm::Muplan_inqBeforePost()
{
    CheckCode();
    CheckKindChange();
    OfferMissingGroup();
    Muplan_inq["HESAPLAMATURU"] = QString(FirstChar(Muplan_inq["HESAPLAMATURU"].AsString(), u'K'));
    Muplan_inq["UPDATE_KODU"] = "X";
    CheckInflationAccount();
    // The same rules as in RefreshDependentFields, applied again because a row can be posted
    // without its fields having been refreshed on screen.
    if (Muplan_inq[spare::muplan::Duzeltilecek].AsString() != "E" || !CanBeMonetary(Code()))
        Muplan_inq[spare::muplan::Parasal] = "H";
    if (!CanBeInInventoryBook(Code(), Level()))
        Muplan_inq["ENVANTERDEFTER_DAHIL"] = "H";
    EkSahalar.BeforePost();
    // Stays last: it opens the transaction that AfterWrite finishes, so a check that aborted after
    // it would leave that transaction open.
    approval_.BeforePost();
}

/// A code that was typed but never left has passed no check: it would make an orphan, or rename the account on show.
/// A new account must fit the levels; one that the chart holds keeps the code it was opened with.
void TTavHesapForm::CheckCode()
{
    const bool inserting = Muplan_inq.State() == dsInsert;
    // A row being added is compared with OldKod, a stored one with the code it was read with. If
    // 120-01 is on show and its code is overwritten with 120-02, the save is refused.
    const QString checked = inserting ? OldKod : Muplan_inq["HESAP_KODU"].OldValue().AsString();
    if (Code().isEmpty() || Code() != checked || (inserting && !HesapKoduAyracUyumlu(Code(), SessionLevelMask()))) {
        RefuseCode();
        Abort();
    }
}

/// A detail account's lines would stand on a group account, or sub-accounts below a detail account.
void TTavHesapForm::CheckKindChange()
{
    if (Muplan_inq.State() != dsEdit)
        return;
    const QString stored = Muplan_inq["AGM"].OldValue().AsString().trimmed();
    if (const std::optional<Message> refusal = KindChangeRefusal(Code(), stored, Level())) {
        if (ImportDataFlag())
            RaiseWarning(*refusal);
        Tell(*refusal);
        // With HesSevSab on, agm is disabled for a stored account and cannot take the focus, so
        // the code field gets it instead.
        FocusOnItsPage(agm.Enabled() ? static_cast<Control&>(agm) : HESAP_KODU);
        Abort();
    }
}

void TTavHesapForm::OfferMissingGroup()
{
    if (GroupName(Reading::Checked))
        return;
    // The group is offered, not demanded: the save goes on however the dialog ends. The approval
    // transaction is not yet open while the user is busy there.
    Ttavgrupform groups(OwnedContext());
    groups.StartGroup(Muplan_inq["HS_GRKOD"].AsString());
    groups.ShowModal();
}

void TTavHesapForm::CheckInflationAccount()
{
    // Clearing the account first lets a row that is not adjusted pass the check below, whatever
    // was entered before.
    if (FirstChar(Muplan_inq[spare::muplan::Duzeltilecek].AsString(), u'H') == u'H')
        Muplan_inq["ENF_FARK_HESKOD"] = QString();
    const QString account = Muplan_inq["ENF_FARK_HESKOD"].AsString();
    if (!account.isEmpty() && !IsInflationDifferenceAccount(account)) {
        // The currency page may be hidden by the settings, and the user must be able to reach the
        // field that is refused.
        tsDoviz.SetVisible(true);
        AbortAt(EnfFHesKod);
    }
}

void TTavHesapForm::Muplan_inqBeforeDelete()
{
    // Asked before the approval step, which opens the transaction.
    if (const std::optional<Message> refusal = DeletionRefusal(Code()))
        TellAndAbort(*refusal);
    approval_.BeforeDelete();
}

void TTavHesapForm::AfterWrite()
{
    approval_.Finish();
    OldKod.clear();
    FocusOnItsPage(HESAP_KODU);
}

} // namespace tavelmor
