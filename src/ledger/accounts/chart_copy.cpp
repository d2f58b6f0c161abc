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

    QString Company() const { return AsciiUpper(Sirket.Text()); }

private:
    void btnTamamClick()
    {
        Sirket.SetText(Sirket.Text().trimmed());
        if (Company() == Session().CompanyKey() || !IsCompanyOfInstallation(Company())) {
            Sirket.SetFocus();
            return;
        }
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
        log(msg::KopyalamaBasarisiz);
        throw;
    }
    Tell(msg::IslemTamamlandi);
    // The copy leaves out what would come below a detail account there, or be a detail account above accounts there.
    const QStringList leftOut = SelectTexts(QString(R"(SELECT s.HESAP_KODU FROM MUPLAN s
                               WHERE NOT EXISTS (SELECT 1 FROM %1 t WHERE t.HESAP_KODU = s.HESAP_KODU) ORDER BY 1)")
                                                .arg(GetDBTableName(target, "TBLMUPLAN")));
    if (!leftOut.isEmpty())
        Tell(msg::KopyalanmayanHesaplar.Format(target, leftOut.join(", ")));
    log(msg::KopyalamaBitti);
}

} // namespace tavelmor
