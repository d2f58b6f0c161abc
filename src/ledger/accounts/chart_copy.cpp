/*
 * Copies the chart of accounts into another company of the installation and reports what could not
 * go along. A dialog settles the target and the right to add there; after that come the right in
 * the own company and a confirmation. The start, the end and a failure of the copy are logged with
 * the target's code. The left-out accounts are found afterwards by comparing the two charts, so
 * those queries only make sense once the copy has run.
 */
#include "ledger/accounts/chart_copy.h"

#include "core/db/internal_log.h"
#include "core/db/sql.h"
#include "core/lib/other_company_rights.h"
#include "core/lib/rights.h"
#include "core/lib/sql_text.h"
#include "core/session/modules.h"
#include "core/session/session.h"
#include "ledger/posting/account_codes.h"
#include "platform/message_box.h"
#include "platform/turkish_text.h"
#include "ui/controls/controls.h"
#include "ui/forms/kov_form.h"

namespace tavelmor {

namespace {

namespace msg {
constexpr Message HesapPlani{500};
constexpr Message IslemTamamlandi{657};
constexpr Message KopyalanmayanHesaplar{15062};
constexpr Message SubesiOlmayanHesaplar{15083};
constexpr Message SirketineKopyalanacak{1815};
constexpr Message MevcutHesaplarDegismez{1816};
constexpr Message KopyalamaBasladi{1817};
constexpr Message KopyalamaBitti{1818};
constexpr Message KopyalamaBasarisiz{1819};
constexpr Message EminMisiniz{-603};
constexpr Message Sirket{-784};
constexpr Message SirketKodu{574, 22};
constexpr Message SirketteKiSifreniz{1820};
constexpr Message HedefteYetkiYok{1821};
} // namespace msg

constexpr int kChartProgram = 2;

/// Chooses the company that the chart is copied to. A code that will not do keeps the focus, without a message.
class TfrmHesPlanKop : public TKovForm {
public:
    explicit TfrmHesPlanKop(const ProgramContext& context) : TKovForm(context)
    {
        SetCaption("Hesap Planı Kopyalama");
        Form{Field{msg::Sirket, Sirket, NRSirket}, Field{msg::SirketteKiSifreniz, Sifre},
             OkCancel{[this] { btnTamamClick(); }}}
            .AttachTo(*this);
    }

    // Upper case by ASCII rules makes a code typed in small letters match the company key. It is
    // computed from the edit on each call, so the caller must read it while the dialog object
    // still exists.
    QString Company() const { return AsciiUpper(Sirket.Text()); }

private:
    void btnTamamClick()
    {
        // The trimmed text is written back first, because Company() reads the edit again for each
        // check and later for the caller.
        Sirket.SetText(Sirket.Text().trimmed());
        // The own company is refused as a target, and so is a code that the installation does not
        // know: the code later becomes part of table names.
        if (Company() == Session().CompanyKey() || !IsCompanyOfInstallation(Company())) {
            Sirket.SetFocus();
            return;
        }
        // The right is checked in the target company, with the password typed for it. On refusal
        // only the password is cleared, and the dialog stays open for another try.
        if (!MayAddInOtherCompany(Company(), Sifre.Text(), nmTavelmor, kChartProgram)) {
            Sifre.SetText({});
            Sifre.SetFocus();
            Warn(msg::HedefteYetkiYok.Format(Company()));
            return;
        }
        Close(ModalResult::Ok);
    }

    TKovEdit& Sirket = Add<TKovEdit>("Sirket", {.Width = 28});
    TKovEdit& Sifre = Add<TKovEdit>("Sifre", {.Width = 28, .Password = true});
    TRehberBtn& NRSirket = Add<TRehberBtn>("NRSirket", Sirket,
                                           {.Table = "SIRKETLER30",
                                            .Columns = {{"SIRKET", msg::SirketKodu}},
                                            .Title = msg::Sirket,
                                            .Restriction = "SIRKET <> :sirket",
                                            .Parameters = {{"sirket", Session().CompanyKey()}}});
};

} // namespace

void CopyChartToAnotherCompany(const ProgramContext& context)
{
    TfrmHesPlanKop dialog(context);
    // A cancelled dialog returns before the rights check is made.
    if (dialog.ShowModal() != ModalResult::Ok || !HakVeTarihKilidiKontrol(12, 2, Access::Add))
        return;
    const QString target = dialog.Company();
    const QString question = QString("%1 %2 %3\n%4\n%5")
                                 .arg(msg::HesapPlani.Text(), target, msg::SirketineKopyalanacak.Text(),
                                      msg::MevcutHesaplarDegismez.Text(), msg::EminMisiniz.Text());
    if (MesajGoster(question, MessageKind::Question) != Answer::Yes)
        return;

    const auto log = [&](Message event) { WriteInternalLog("TAVELMOR", event.Text() + " " + target); };
    log(msg::KopyalamaBasladi);
    try {
        HesapPlaniKopyala(target);
    } catch (...) {
        // The failure is logged and the exception passed on, so neither the success message nor
        // the lists of left-out accounts follow.
        log(msg::KopyalamaBasarisiz);
        throw;
    }
    Tell(msg::IslemTamamlandi);
    // The copy leaves out what would come below a detail account there, or be a detail account above accounts there,
    // and, told apart, what belongs to a branch or business unit that the company there lacks, with what lies below it.
    const auto leftOut = [&](bool ofLackingOwner) {
        // Table names cannot be bound as parameters, so they are put into the text. An owner code
        // of -1 is never looked up in the target. The dash keeps the match to real sub-accounts:
        // with 120 homeless, 120-01 counts as below it but 1201 does not. The optional NOT splits
        // the left-out accounts into two lists that share no account and together hold them all.
        return SelectTexts(QString(R"(WITH left_out AS (
            SELECT s.HESAP_KODU, s.SUBE_KODU, s.ISLETME_KODU FROM MUPLAN s
            WHERE NOT EXISTS (SELECT 1 FROM %1 t WHERE t.HESAP_KODU = s.HESAP_KODU)),
        homeless AS (
            SELECT o.HESAP_KODU FROM left_out o
            WHERE (o.SUBE_KODU <> -1 AND NOT EXISTS (SELECT 1 FROM %2 b WHERE b.SUBE_KODU = o.SUBE_KODU))
               OR (o.ISLETME_KODU <> -1 AND NOT EXISTS (SELECT 1 FROM %3 u WHERE u.ISLETME_KODU = o.ISLETME_KODU)))
        SELECT l.HESAP_KODU FROM left_out l
        WHERE %4 EXISTS (SELECT 1 FROM homeless h
                         WHERE l.HESAP_KODU = h.HESAP_KODU OR starts_with(l.HESAP_KODU, h.HESAP_KODU || '-'))
        ORDER BY 1)")
                               .arg(GetDBTableName(target, "TBLMUPLAN"), GetDBTableName(target, "TBLSUBELER"),
                                    GetDBTableName(target, "TBLISLETMELER"), ofLackingOwner ? "" : "NOT"));
    };
    // Accounts left out because of their place in the target's chart come first; those whose
    // branch or unit is lacking follow in a message of their own. An empty list shows nothing.
    const QStringList notFitting = leftOut(false);
    if (!notFitting.isEmpty())
        Tell(msg::KopyalanmayanHesaplar.Format(target, notFitting.join(", ")));
    const QStringList homeless = leftOut(true);
    if (!homeless.isEmpty())
        Tell(msg::SubesiOlmayanHesaplar.Format(target, homeless.join(", ")));
    log(msg::KopyalamaBitti);
}

} // namespace tavelmor
