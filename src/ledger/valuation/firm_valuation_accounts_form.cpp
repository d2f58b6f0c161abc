// Program 12/286: the ten accounts of the firm-specific inflation valuation, one record per business unit.

#include "core/db/query.h"
#include "core/lib/standard_lookups.h"
#include "core/session/session.h"
#include "ledger/posting/account_codes.h"
#include "platform/errors.h"
#include "ui/controls/controls.h"
#include "ui/controls/focus_on_page.h"
#include "ui/forms/kov_form.h"

#include <array>

namespace tavelmor {

namespace {

namespace msg {
constexpr Message MuavinHesapDegil{14242};
constexpr Message HesapBosOlamaz{14253};
} // namespace msg

// Ties a column of the parameter record to its caption, which serves both as the row's label and
// in the message for an empty account.
struct AccountField {
    const char* column;
    const char* caption;
};

// clang-format off
constexpr std::array<AccountField, 10> kAccounts{{
    {"STOK_DEGERLEME_HES_KODU",     "Stok Değerleme Hesabı"},
    {"DEMIRBAS_DEGERLEME_HES_KODU", "Demirbaş Değerleme Hesabı"},
    {"DIGER_DEGERLEME_HES_KODU",    "Diğer Değerleme Hesabı"},
    {"VADELIALISLAR_HES_KODU",      "Vadeli Alışlar Hesabı"},
    {"VADELISATISLAR_HES_KODU",     "Vadeli Satışlar Hesabı"},
    {"YONETIMTAV_HES_KODU",         "Yönetim Muhasebesi Karşı Hesabı"},
    {"FAIZGIDERI_HES_KODU",         "Faiz Gideri Hesabı"},
    {"FAIZGELIRI_HES_KODU",         "Faiz Geliri Hesabı"},
    {"FINANSMANGIDERI_HES_KODU",    "Finansman Gideri Hesabı"},
    {"FINANSMANGIDERI_YANS_KODU",   "Finansman Gideri Yansıtma Hesabı"},
}};
// clang-format on

class TfrmDovtavheskod : public TFormChild {
public:
    // Builds the rows from kAccounts, then opens the parameter record and fills in the account
    // names. BeforePost is connected before the query opens, so the check for empty accounts is in
    // place before anything can be posted.
    explicit TfrmDovtavheskod(const ProgramContext& context) : TFormChild(context)
    {
        SetCaption("Zob Döviz/Enflasyona Değerleme Hesap Kodları");
        LayoutItems rows;
        for (size_t index = 0; index < kAccounts.size(); ++index) {
            const QString column = QString(kAccounts[index].column).toLower();
            auto& code = Add<TDBNEdit>(
                column, Source, DBEditOptions{.DataField = kAccounts[index].column, .MaxLength = 35, .Width = 16});
            auto& name = Add<TKovEdit>(column + "_adi", EditOptions{.Width = 30, .ReadOnly = true});
            auto& lookup = Add<TRehberBtn>(QString("rhb%1").arg(index + 1), code, AccountLookup("AGM = 'M'"));
            // Leaving the edit and using the lookup button run the same check, so a code is tested
            // and its name refreshed either way. The captured references stand for the controls,
            // not for variables of the loop.
            code.OnExit += [this, &code, &name] { HesapAdiGoster(code, name); };
            lookup.OnClick += [this, &code, &name] { HesapAdiGoster(code, name); };
            codes_[index] = &code;
            names_[index] = &name;
            rows.push_back(Field{kAccounts[index].caption, code, lookup, name});
        }
        rows.push_back(OkCancel{"BitBtn1", [this] { BitBtn1Click(); }, "BitBtn2", [this] { Close(); }});
        Form{std::move(rows)}.AttachTo(*this);

        ParamQ.BeforePost += [this] { ParamQBeforePost(); };
        ParamQ.AfterOpenOpr = aoFirst;
        ParamQ.AfterInsertOpr = aiFirst;
        ParamQ.AfterUpdateOpr = auFirst;
        ParamQ.Open();
        // A unit without a record starts on a new one that already carries its unit code, so the
        // same form serves for the first entry and for later changes.
        if (ParamQ.IsEmpty()) {
            ParamQ.Insert();
            ParamQ["ISLETME_KODU"] = Session().Isletme_Kodu;
        }
        // Runs after the query is open, because the names are looked up from the codes that the
        // edits then show.
        for (size_t index = 0; index < kAccounts.size(); ++index)
            ShowName(*codes_[index], *names_[index]);
        BindNavigator(Source, NavigatorUse::Parameters);
    }

private:
    // Shows the name without judging the code: a stored code that is no longer accepted keeps its
    // text and gets a blank name, where HesapAdiGoster would empty it and refuse.
    static void ShowName(TDBNEdit& code, TKovEdit& name)
    {
        QString account = code.Text().trimmed();
        QString text;
        name.SetText(!account.isEmpty() && HesapKoduKontrol(account, text) ? text : QString());
    }

    /// A detail account of the chart, written back in its form; anything else empties the edit and keeps the focus.
    void HesapAdiGoster(TDBNEdit& code, TKovEdit& name)
    {
        QString account = code.Text().trimmed();
        // An empty edit may be left freely here; that it must be filled is checked on saving.
        if (account.isEmpty()) {
            name.Clear();
            return;
        }
        QString text;
        if (!HesapKoduKontrol(account, text)) {
            // Both edits are emptied before the refusal, which has to leave the method: going on
            // would write the refused code back below.
            name.Clear();
            code.SetText({});
            RefuseAt(code, msg::MuavinHesapDegil.Format(account));
        }
        if (account != code.Text())
            code.SetText(account);
        name.SetText(text);
    }

    /// Every account is needed: the first empty one takes the focus, and nothing is saved.
    void ParamQBeforePost()
    {
        for (size_t index = 0; index < kAccounts.size(); ++index) {
            // Blanks alone count as empty, in line with the valuation run, which trims the codes
            // when it reads them.
            if (codes_[index]->Text().trimmed().isEmpty())
                RefuseAt(*codes_[index], msg::HesapBosOlamaz.Format(kAccounts[index].caption));
        }
        ParamQ["ISLETME_KODU"] = Session().Isletme_Kodu;
    }

    void BitBtn1Click()
    {
        // Posting runs ParamQBeforePost first. A refusal there has to leave this method too, so
        // the form stays open with what was typed.
        ParamQ.Post();
        Close(ModalResult::Ok);
    }

    // Declared before Source, which is built from it; members are initialized in the order of
    // their declaration.
    TXQuery& ParamQ = AddQuery("ParamQ", "ZOBTAVAPRM", {"ISLETME_KODU"});
    TDataSource& Source = AddDataSource("dsBaglan", ParamQ);
    // Filled by the constructor in the order of kAccounts, so one index gives the column, the
    // caption and both edits.
    std::array<TDBNEdit*, kAccounts.size()> codes_{};
    std::array<TKovEdit*, kAccounts.size()> names_{};
};
REGISTER_FORM(TfrmDovtavheskod);

} // namespace

} // namespace tavelmor
