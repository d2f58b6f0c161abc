/*
 * Asks for a source company and declaration whose field parameters are to be copied, and hands
 * both back only after checking them. The company list starts on the session's own company;
 * another one needs a password and a query right there. Both the lookup button and OK pass through
 * the same permission check before they read that company's tables. OK then confirms in the
 * database that the number exists with the right type, since it may have been typed by hand.
 * Callers reach the dialog through the interface registered at the end, which returns nothing when
 * the user cancels.
 */
#include "declarations/framework/parameters/parameter_copy_dialog.h"

#include "core/db/sql.h"
#include "core/lib/database_checks.h"
#include "core/lib/lookup.h"
#include "core/lib/other_company_rights.h"
#include "core/lib/sql_text.h"
#include "core/session/session.h"
#include "declarations/framework/declaration_form.h"
#include "declarations/framework/declaration_types.h"
#include "declarations/framework/register/register_rules.h"
#include "platform/message_box.h"
#include "platform/services.h"

namespace tavelmor {

namespace msg {
constexpr Message ParametreKopyalama{3180};
constexpr Message KaynakSirket{3181};
constexpr Message KaynakBeyanname{3182};
constexpr Message BeyannameRehberi{3179};
constexpr Message OSirkettekiSifreniz{1820};
constexpr Message KaynaktaYetkiYok{3598};
} // namespace msg

/// The declarations belong to the accounting module.
constexpr int kDeclarationModule = 12;

TParamCopyForm::TParamCopyForm(const ProgramContext& context, QString beyannameNo, int beyannameTipi)
    : TKovForm(context), beyannameNo_(std::move(beyannameNo)), beyannameTipi_(beyannameTipi)
{
    SetCaption(msg::ParametreKopyalama);
    Form{
        Field{msg::KaynakSirket, cbKaynakSirket},
        Field{msg::OSirkettekiSifreniz, Sifre},
        Field{msg::KaynakBeyanname, txtKaynakBeyanname, rhbKaynakBeyanname},
        Buttons{btnTamam},
    }
        .AttachTo(*this);
    rhbKaynakBeyanname.OnClick += [this] { rhbKaynakBeyannameClick(); };
    btnTamam.OnClick += [this] { btnTamamClick(); };

    // The installation's companies, the session's own chosen.
    const QString own = Session().CompanyKey();
    // The first company stays chosen when the session's own is not in the list.
    int chosen = 0;
    const QStringList companies =
        SelectTexts(QString("SELECT SIRKET FROM %1 ORDER BY SIRKET").arg(SystemDbTableName("SIRKETLER30")));
    for (int i = 0; i < companies.size(); ++i) {
        cbKaynakSirket.AddItem(companies[i]);
        if (companies[i] == own)
            chosen = i;
    }
    // An empty list leaves nothing chosen; GetKaynakSirket then returns an empty text, which both
    // click handlers check for.
    cbKaynakSirket.SetItemIndex(companies.isEmpty() ? -1 : chosen);
}

QString TParamCopyForm::GetKaynakSirket() const
{
    return cbKaynakSirket.ItemIndex() < 0 ? QString() : cbKaynakSirket.Items().value(cbKaynakSirket.ItemIndex());
}

QString TParamCopyForm::GetKaynakBeyannameNo() const
{
    return txtKaynakBeyanname.Text().trimmed();
}

// Reads the company and password as they stand now, so it has to be called again before each use:
// the user may have changed the company since the last check. The session's own company passes
// without a password, its key compared without regard to case.
bool TParamCopyForm::SourceAllowed()
{
    const QString company = GetKaynakSirket();
    if (company.compare(Session().CompanyKey(), Qt::CaseInsensitive) == 0)
        return true;
    // Another company's definitions and scripts are its own: they are read there under the rights of its user.
    const std::optional<TBeyannameTipi> tipi = BeyannameTipiOf(beyannameTipi_);
    // A type number that matches no known declaration type is refused like a wrong password,
    // because no program is known whose right could be checked.
    if (tipi && MayWorkInOtherCompany(company, Sifre.Text(), kDeclarationModule, BeyannameTipiBilgisi(*tipi).program,
                                      Access::Query))
        return true;
    Sifre.SetText({});
    Sifre.SetFocus();
    Warn(msg::KaynaktaYetkiYok.Format(company));
    return false;
}

void TParamCopyForm::rhbKaynakBeyannameClick()
{
    const QString company = GetKaynakSirket();
    // The permission comes before the lookup, so no list of another company's declarations opens
    // without it.
    if (company.isEmpty() || !SourceAllowed())
        return;
    // Only declarations of the same type, and never the open one, from the register's list of the company's
    // declarations with their texts.
    const QString chosen =
        RehberCagir({.Table = GetDBTableName(company, "BEYANNAMEEKR"),
                     .Columns = DeclarationLookupColumns(),
                     .Title = msg::BeyannameRehberi,
                     .Restriction = "BEYANNAMENO <> :hedef AND BEYANNAMETIPI = :tip",
                     .Parameters = {{"hedef", beyannameNo_}, {"tip", beyannameTipi_}},
                     // Another company's books, which its user there has let this one read.
                     .OtherBooks = company.compare(Session().CompanyKey(), Qt::CaseInsensitive) != 0});
    // Leaving the lookup without a choice keeps the number already typed.
    if (!chosen.isEmpty())
        txtKaynakBeyanname.SetText(chosen);
}

void TParamCopyForm::btnTamamClick()
{
    const QString company = GetKaynakSirket();
    // SourceAllowed has already warned and put the focus on the password, so the focus is not
    // moved to the number here.
    if (!company.isEmpty() && !SourceAllowed())
        return;
    // Repeats the lookup's restriction for numbers typed by hand. The table name is put into the
    // text because SQL cannot bind it; the values are bound as parameters. Without a company the
    // query is skipped and the number counts as not found.
    const bool found = !company.isEmpty() &&
                       Exists(QString(R"(SELECT BEYANNAMENO FROM %1
                          WHERE BEYANNAMETIPI = :tip AND BEYANNAMENO = :kaynak AND BEYANNAMENO <> :hedef)")
                                  .arg(GetDBTableName(company, "BEYANNAME")),
                              {{"tip", beyannameTipi_}, {"kaynak", GetKaynakBeyannameNo()}, {"hedef", beyannameNo_}});
    if (!found) {
        txtKaynakBeyanname.SetFocus();
        return;
    }
    Close(ModalResult::Ok);
}

namespace {

// Shows the form modally and turns its outcome into a value, so callers depend on neither the form
// nor its controls.
class ParameterCopyDialog : public IParameterCopyDialog {
public:
    std::optional<ParameterCopyChoice> Ask(TBasisKovForm& owner, const QString& beyannameNo,
                                           TBeyannameTipi tipi) override
    {
        ProgramContext context;
        context.owner = &owner;
        TParamCopyForm dialog(context, beyannameNo, static_cast<int>(tipi));
        if (dialog.ShowModal() != ModalResult::Ok)
            return std::nullopt;
        // Read while the dialog still exists; its controls go when this method returns.
        return ParameterCopyChoice{dialog.GetKaynakSirket(), dialog.GetKaynakBeyannameNo()};
    }
};

// Made with the program's static objects, it ties the interface to this implementation.
const Provide<IParameterCopyDialog, ParameterCopyDialog> provide;

} // namespace

} // namespace tavelmor
