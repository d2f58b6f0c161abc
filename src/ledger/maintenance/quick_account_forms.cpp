// Four small dialogs that change the chart of accounts without its card.

#include "core/db/internal_log.h"
#include "core/db/query.h"
#include "core/db/sql.h"
#include "core/lib/other_company_rights.h"
#include "core/lib/standard_lookups.h"
#include "core/lib/version.h"
#include "core/session/modules.h"
#include "core/session/session.h"
#include "ledger/maintenance/chart_edits.h"
#include "ledger/posting/account_codes.h"
#include "platform/errors.h"
#include "platform/message_box.h"
#include "platform/turkish_text.h"
#include "ui/controls/controls.h"
#include "ui/controls/link_label.h"
#include "ui/forms/kov_form.h"
#include "ui/links/form_link.h"
#include "ui/services/window_run.h"

#include <algorithm>
#include <optional>

namespace tavelmor {

namespace {

namespace msg {
constexpr Message HizliHesapAcma{73};
constexpr Message SonKodMuavinOlmali{453};
constexpr Message IslemBasladi{454};
constexpr Message KaynakHesap{459};
constexpr Message HedefHesap{460};
constexpr Message IlkHesap{461};
constexpr Message SonHesap{462};
constexpr Message HesapKodu{503};
constexpr Message HesapAdi{504};
constexpr Message BazHesapKodu{565};
constexpr Message YeniHesapKodu{566};
constexpr Message SirketAdi{568};
constexpr Message IslemTamamlandi{657};
constexpr Message BaskaSirkette{663};
constexpr Message OlcuBirimi{728};
constexpr Message UstHesapMuavin{921};
constexpr Message GrupKoduYok{947};
constexpr Message HesaplarDegismedi{1729};
constexpr Message SirketteKiSifreniz{1820};
constexpr Message HedefteYetkiYok{1821};
constexpr Message SirketYok{14752};
constexpr Message BazHesapOSirketteYok{14993};
constexpr Message YeniHesapSeviyesi{15061};
} // namespace msg

/// The quick account opening, whose right to add in the other company lets it add accounts there.
constexpr int kQuickAccountProgram = 10;

const EditOptions kCodeEdit{.MaxLength = 35, .Width = 22};

/// AGM; empty for an unknown account.
QString LevelOf(const QString& code)
{
    return SelectValue("SELECT AGM FROM MUPLAN WHERE HESAP_KODU = :kod", {{"kod", code}}).AsString();
}

/// 1 for a main account.
int LevelNumber(const QString& code)
{
    return static_cast<int>(code.count(u'-')) + 1;
}

/// Whether accounts stand below the code, as a copy of its tree takes them.
bool HasSubAccounts(const QString& code)
{
    return Exists("SELECT 1 FROM MUPLAN WHERE starts_with(HESAP_KODU, CAST(:kod AS text) || '-')", {{"kod", code}});
}

/// Whether a sub-account of the base, copied into the existing new code, would come below a detail account: the new
/// code itself or one below it.
bool CopyComesBelowDetail(const QString& base, const QString& code)
{
    return Exists(R"(SELECT 1 FROM MUPLAN d, MUPLAN s
                     WHERE d.AGM = 'M' AND starts_with(d.HESAP_KODU || '-', CAST(:yeni AS text) || '-')
                       AND starts_with(s.HESAP_KODU, CAST(:eski AS text) || '-')
                       AND starts_with(CAST(:yeni AS text) || substr(s.HESAP_KODU, :devam), d.HESAP_KODU || '-'))",
                  {{"eski", base}, {"yeni", code}, {"devam", static_cast<int>(base.size()) + 1}});
}

/// Gives the typed code its dashes; false when `fits` refuses it.
bool FormatCode(TKovEdit& edit, bool (*fits)(QString&))
{
    QString code = edit.Text();
    if (code.isEmpty() || !fits(code))
        return false;
    edit.SetText(code);
    return true;
}

/// A new code must fit the levels.
bool FormatNewCode(TKovEdit& edit)
{
    return FormatCode(edit, HesapKoduFormatla);
}

/// A code that names an account of the chart may be one that the levels no longer write, opened before they changed.
bool FormatAccountCode(TKovEdit& edit)
{
    return FormatCode(edit, AccountCodeAsKept);
}

[[noreturn]] void RefuseAt(TKovEdit& edit)
{
    edit.SetFocus();
    edit.SelectAll();
    Abort();
}

void RequireAccount(TKovEdit& edit)
{
    if (!FormatAccountCode(edit) || LevelOf(edit.Text()).isEmpty())
        RefuseAt(edit);
}

void Log(const QStringList& words)
{
    WriteInternalLog("Tavelmor", words.join(u' '));
}

class QuickAccountForm : public TKovForm {
protected:
    using TKovForm::TKovForm;

    /// A code with its lookup and a label that leads to its card. `check` runs when it is left, except to cancel.
    LayoutItem CodeField(const Caption& caption, TKovEdit& edit, const QString& name,
                         const std::function<void(TKovEdit&)>& check = RequireAccount)
    {
        auto& label = Add<TKovLabel>(name + "_L", caption);
        LinkLabel(label, ActMuplan, {&edit});
        edit.OnExit += [this, &edit, check] {
            if (ActiveControl() != Find<Control>("iptalbtn"))
                check(edit);
        };
        return Field{label, edit, LookupButton{edit, AccountLookup()}};
    }

    /// Logs the change, makes it, and tells how it went.
    static bool Perform(const QStringList& subject, const std::function<void()>& change)
    {
        return WindowRun::RunHere({.subject = subject, .run = change, .failureSeparator = kFailureSeparator});
    }

    /// As `Perform`, on a thread of its own in one transaction: the window answers and shows where the change is, and
    /// `iptalbtn` or closing the window stops it within a second, which undoes it whole. `after` runs on the window's
    /// thread once the change has worked or failed, with whether it worked.
    void PerformInBackground(const QStringList& subject, std::function<void()> change,
                             std::function<void(bool worked)> after)
    {
        run_.Start({.subject = subject,
                    .run = std::move(change),
                    .stopped = msg::HesaplarDegismedi,
                    .after = std::move(after),
                    .failureSeparator = kFailureSeparator});
    }

    bool Running() const { return run_.Running(); }
    /// From the change: shows the account at hand, and stops there once the change is stopped.
    void Progress(const QString& account) { run_.Progress(account); }
    /// From the change: the call on the window's thread.
    void OnWindowThread(const std::function<void()>& call) { run_.OnWindowThread(call); }

    /// For `iptalbtn`.
    void StopOrClose() { run_.StopOrClose(); }

    /// Where a change in the background is; only windows that place it show it.
    TLabel& StatusBarInfo = Add<TLabel>("StatusBarInfo");

private:
    static constexpr const char* kFailureSeparator = " Hata Mesajı  : ";
    WindowRun run_{*this, StatusBarInfo};
};

/// Works on the accounts between two codes, which may be given in either order.
class AccountRangeForm : public QuickAccountForm {
protected:
    using QuickAccountForm::QuickAccountForm;
    using Change = std::function<void(const QString& first, const QString& last)>;

    void Build(const Caption& caption, LayoutItems more, std::function<void()> run)
    {
        SetCaption(caption);
        LayoutItems fields{CodeField("Başlangıç Hesap Kodu", baskod, "baskod"),
                           CodeField("Bitiş Hesap Kodu", sonkod, "sonkod")};
        std::ranges::move(more, std::back_inserter(fields));
        Form{Column(fields), OkCancel{"tamambtn", std::move(run), "iptalbtn", [this] { StopOrClose(); }}}.AttachTo(
            *this);
    }

    /// Refuses an unknown code.
    TKovEdit& EndOfRange()
    {
        RequireAccount(baskod);
        RequireAccount(sonkod);
        return baskod.Text() > sonkod.Text() ? baskod : sonkod;
    }

    void ChangeRange(const Change& change)
    {
        const QString last = EndOfRange().Text();
        const QString first = std::min(baskod.Text(), sonkod.Text());
        if (!Perform({msg::IlkHesap.Text(), first, msg::SonHesap.Text(), last}, [&] { change(first, last); }))
            baskod.SetFocus();
    }

    /// As `ChangeRange`, on a thread of its own (see `PerformInBackground`).
    void ChangeRangeInBackground(Change change)
    {
        const QString last = EndOfRange().Text();
        const QString first = std::min(baskod.Text(), sonkod.Text());
        PerformInBackground(
            {msg::IlkHesap.Text(), first, msg::SonHesap.Text(), last},
            [change = std::move(change), first, last] { change(first, last); },
            [this](bool worked) {
                if (!worked)
                    baskod.SetFocus();
            });
    }

private:
    TKovEdit& baskod = Add<TKovEdit>("baskod", kCodeEdit);
    TKovEdit& sonkod = Add<TKovEdit>("sonkod", kCodeEdit);
};

} // namespace

/// Opens a new code as a copy of an account and all below it.
class TTavHiz3Form : public QuickAccountForm {
public:
    explicit TTavHiz3Form(const ProgramContext& context) : QuickAccountForm(context)
    {
        SetCaption(msg::HizliHesapAcma);
        Form{
            Digersirketcheck,
            Field{msg::SirketAdi, digersirketedit},
            Field{msg::SirketteKiSifreniz, digersirketsifre},
            CodeField(msg::BazHesapKodu, hesapkodu, "hesapkodu"),
            CodeField(msg::YeniHesapKodu, yenihesap, "yenihesap", [this](TKovEdit&) { CheckNewCode(); }),
            StatusBarInfo,
            OkCancel{"tamambtn", [this] { tamambtnClick(); }, "iptalbtn", [this] { StopOrClose(); }},
        }
            .AttachTo(*this);
        digersirketedit.SetEnabled(false);
        digersirketsifre.SetEnabled(false);
        Digersirketcheck.OnClick += [this] {
            for (TKovEdit* edit : {&digersirketedit, &digersirketsifre}) {
                edit->SetEnabled(Digersirketcheck.Checked());
                edit->SetText({});
            }
        };
    }

private:
    enum class NewCode { Accepted, Refused, BelowDetail, OtherLevel, BaseElsewhere };

    /// The other company's books, when one is chosen.
    QString ChosenCompany() const
    {
        const QString company = AsciiUpper(digersirketedit.Text().trimmed());
        return Digersirketcheck.Checked() && company != Session().CompanyKey() ? company : QString();
    }

    /// The other company's chart is its own: it takes accounts from a user there who may add them, proven by the
    /// password there, and the name must be that of a company of the installation.
    void RequireRightsInChosenCompany()
    {
        if (Digersirketcheck.Checked() && digersirketedit.Text().trimmed().isEmpty())
            RefuseAt(digersirketedit);
        const QString company = ChosenCompany();
        if (company.isEmpty() || (company == proven_.company && digersirketsifre.Text() == proven_.password))
            return;
        if (!IsCompanyOfInstallation(company)) {
            Tell(msg::SirketYok.Format(company));
            RefuseAt(digersirketedit);
        }
        if (!MayAddInOtherCompany(company, digersirketsifre.Text(), nmTavelmor, kQuickAccountProgram)) {
            Warn(msg::HedefteYetkiYok.Format(company));
            digersirketsifre.SetText({});
            RefuseAt(digersirketsifre);
        }
        proven_ = {company, digersirketsifre.Text()};
    }

    template <typename Work>
    static auto InCompany(const QString& company, Work work)
    {
        std::optional<ConnectionScope> other;
        if (!company.isEmpty())
            other.emplace(company);
        return work();
    }

    void CheckNewCode()
    {
        if (!FormatNewCode(yenihesap))
            RefuseAt(yenihesap);
        RequireRightsInChosenCompany();
        const QString baseLevel = LevelOf(hesapkodu.Text());
        const QString company = ChosenCompany();
        // Each copy keeps its account's kind and its code's part below the base: only a new code of the base's level
        // gives accounts whose kinds and codes fit the chart's levels.
        const bool otherLevel =
            !hesapkodu.Text().isEmpty() && LevelNumber(yenihesap.Text()) != LevelNumber(hesapkodu.Text());
        const NewCode verdict = InCompany(company, [&] {
            // The copy takes the base's tree from the company that it opens the accounts in.
            if (!company.isEmpty() && LevelOf(hesapkodu.Text()).isEmpty())
                return NewCode::BaseElsewhere;
            if (const QString level = LevelOf(yenihesap.Text()); !level.isEmpty()) {
                if (!IsVersionAtLeast(9, 0, 19))
                    return NewCode::Refused;
                if (!HasSubAccounts(hesapkodu.Text()))
                    return NewCode::Accepted;
                // The base's sub-accounts, read where the copy reads them, would come below an existing detail
                // account.
                if (CopyComesBelowDetail(hesapkodu.Text(), yenihesap.Text()))
                    return NewCode::BelowDetail;
                return otherLevel ? NewCode::OtherLevel : NewCode::Accepted;
            }
            const QString upper = LevelOf(ParentAccountCode(yenihesap.Text()));
            if (upper == "M")
                return NewCode::BelowDetail;
            if (otherLevel)
                return NewCode::OtherLevel;
            // A group or a detail account needs its account above it, as the card asks.
            return baseLevel == "A" || !upper.isEmpty() ? NewCode::Accepted : NewCode::Refused;
        });
        if (verdict == NewCode::BaseElsewhere) {
            Tell(msg::BazHesapOSirketteYok.Format(hesapkodu.Text(), company));
            RefuseAt(hesapkodu);
        }
        if (verdict == NewCode::BelowDetail)
            Tell(msg::UstHesapMuavin);
        if (verdict == NewCode::OtherLevel)
            Tell(msg::YeniHesapSeviyesi.Format(yenihesap.Text(), QString::number(LevelNumber(yenihesap.Text())),
                                               hesapkodu.Text(), QString::number(LevelNumber(hesapkodu.Text()))));
        if (verdict != NewCode::Accepted)
            RefuseAt(yenihesap);
    }

    void tamambtnClick()
    {
        if (Running())
            return;
        RequireAccount(hesapkodu);
        CheckNewCode();
        const QString base = hesapkodu.Text();
        const QString code = yenihesap.Text();
        const auto copy = [this, base, code, company = ChosenCompany()] {
            const auto progress = [this](const QString& account) { Progress("Kopyalanan hesap: " + account); };
            if (!InCompany(company, [&] { return CopyAccountTree(base, code, progress); }))
                OnWindowThread([] { Tell(msg::GrupKoduYok); });
        };
        PerformInBackground({msg::KaynakHesap.Text(), base, msg::HedefHesap.Text(), code}, copy, [this](bool worked) {
            if (!worked)
                return;
            hesapkodu.SetFocus();
            hesapkodu.SetText({});
            yenihesap.SetText({});
        });
    }

    TKovCheckBox& Digersirketcheck = Add<TKovCheckBox>("Digersirketcheck", msg::BaskaSirkette);
    TKovEdit& digersirketedit = Add<TKovEdit>("digersirketedit", {.Width = 22});
    TKovEdit& digersirketsifre = Add<TKovEdit>("digersirketsifre", {.MaxLength = 100, .Width = 22, .Password = true});
    TKovEdit& hesapkodu = Add<TKovEdit>("hesapkodu", kCodeEdit);
    TKovEdit& yenihesap = Add<TKovEdit>("yenihesap", kCodeEdit);
    /// The company and password last proven, so that the run does not ask again what leaving the new code asked.
    struct {
        QString company;
        QString password;
    } proven_;
};
REGISTER_FORM(TTavHiz3Form);

/// Deletes a range of accounts.
class TTavHiz4Form : public AccountRangeForm {
public:
    explicit TTavHiz4Form(const ProgramContext& context) : AccountRangeForm(context)
    {
        Build("Hızlı Hesap Kodu İptali", {StatusBarInfo}, [this] {
            if (Running())
                return;
            if (TKovEdit& last = EndOfRange(); LevelOf(last.Text()) != "M") {
                Tell(msg::SonKodMuavinOlmali);
                RefuseAt(last);
            }
            ChangeRangeInBackground([this](const QString& first, const QString& last) {
                DeleteAccountRange(first, last,
                                   [this](const QString& account) { Progress("Silinen hesap: " + account); });
            });
        });
    }
};
REGISTER_FORM(TTavHiz4Form);

/// Changes one account's name, unit and type.
class TTavHiz5Form : public QuickAccountForm {
public:
    explicit TTavHiz5Form(const ProgramContext& context) : QuickAccountForm(context)
    {
        SetCaption("Hızlı İsim Değiştirme");
        Form{
            CodeField(msg::HesapKodu, hesapkodu, "hesapkodu", [this](TKovEdit&) { ShowAccount(); }),
            Field{msg::HesapAdi, hesapismi},
            Field{msg::OlcuBirimi, birim},
            Field{"Hesap Tipi", tip},
            OkCancel{"tamambtn", [this] { tamambtnClick(); }, "iptalbtn"},
        }
            .AttachTo(*this);
        TavamasQuery.Open();
    }

private:
    void ShowAccount()
    {
        if (!FormatAccountCode(hesapkodu))
            RefuseAt(hesapkodu);
        // Finding an account shows it as stored: the one being changed stays as the user is changing it, and another
        // code saves that change first, as OK would, rather than drop it without a word.
        if (TavamasQuery.State() == dsEdit) {
            const QString changing = TavamasQuery["HESAP_KODU"].AsString();
            if (hesapkodu.Text() == changing)
                return;
            Save(changing);
        }
        if (!TavamasQuery.FindKey({hesapkodu.Text()}))
            RefuseAt(hesapkodu);
    }

    void tamambtnClick()
    {
        if (TavamasQuery.State() != dsEdit)
            return;
        Save(hesapkodu.Text());
        hesapkodu.SetFocus();
    }

    void Save(const QString& account)
    {
        Log({msg::IslemBasladi.Text(), msg::HesapKodu.Text(), account});
        TavamasQuery.Post();
        Log({msg::IslemTamamlandi.Text()});
    }

    TXQuery& TavamasQuery = AddQuery("TavamasQuery", "MUPLAN", {"HESAP_KODU"});
    TDataSource& muplan_ds = AddDataSource("muplan_ds", TavamasQuery);
    // Not bound, so that typing a code finds an account and never gives one a new code.
    TKovEdit& hesapkodu = Add<TKovEdit>("hesapkodu", kCodeEdit);
    TDBNEdit& hesapismi = Add<TDBNEdit>("hesapismi", muplan_ds, "HS_ADI");
    TDBNEdit& birim = Add<TDBNEdit>("birim", muplan_ds, "OLCU_BIRIM");
    TKovComboBox& tip = Add<TKovComboBox>(
        "tip", muplan_ds,
        {.Items = {556, 557, 558, 559, 560}, .Values = {"A", "P", "G", "I", "N"}, .DataField = "HS_BLKZ"});
};
REGISTER_FORM(TTavHiz5Form);

/// Ties a range of accounts to the current accounts, or frees it.
class TTavHiz8Form : public AccountRangeForm {
public:
    explicit TTavHiz8Form(const ProgramContext& context) : AccountRangeForm(context)
    {
        Build("Tav.Hes. Cari Bağ. Tanımlama", {caribaglanti}, [this] {
            ChangeRange([this](const QString& first, const QString& last) {
                LinkAccountRange(first, last, caribaglanti.Checked());
            });
        });
    }

private:
    TKovCheckBox& caribaglanti = Add<TKovCheckBox>("caribaglanti", "Cari Bağlantılı");
};
REGISTER_FORM(TTavHiz8Form);

} // namespace tavelmor
