/*
 * Checks a typed or chosen tax office code against the offices' table and keeps the shown name and
 * the window's office in step with it. Leaving the code field and choosing from the list both end
 * in the same handler. An unknown code is remembered when it is told, so that the check made on
 * leaving the tab does not tell it again.
 */
#include "declarations/pages/tax_office.h"

#include "core/db/sql.h"
#include "core/lib/lookup.h"
#include "declarations/lookups/tax_office_table.h"
#include "declarations/pages/declaration_page_form.h"
#include "declarations/pages/page_messages.h"
#include "platform/message_box.h"
#include "ui/controls/controls.h"
#include "ui/controls/lookup_button.h"

namespace tavelmor::pages {

std::optional<QString> TaxOfficeName(const QString& code)
{
    // An office whose name is empty is still found; only a missing row gives none.
    const DbRows found = Select("SELECT VDAD FROM TBLBYNVERGIDAIRE WHERE VDKOD = :kod", {{"kod", code.trimmed()}});
    if (found.IsEmpty())
        return std::nullopt;
    return found[0]["VDAD"].AsString();
}

QString ChooseTaxOffice()
{
    EnsureTaxOffices();
    return RehberCagir({.Table = "BYNVERGIDAIRE",
                        .Columns = {{"VDKOD", msg::Kodu}, {"VDAD", msg::Adi}, {"VDIL", msg::Il}},
                        .Title = msg::VergiDairesiRehberi});
}

TaxOfficeChoice::TaxOfficeChoice(TFrmBeyanHtml& window)
    : window_(window),
      code_(window.Add<TKovEdit>("txtVdKod", {.MaxLength = 10, .Width = 12})),
      list_(window.Add<TRehberBtn>("NRtxtVdKod", msg::VergiDairesiRehberi)),
      name_(window.Add<TKovEdit>("txtVDAd", {.Width = kTaxOfficeNameWidth, .ReadOnly = true}))
{
    // Done before any code can be checked, since the lookup by code does not do it itself.
    EnsureTaxOffices();
    // The list is the code's own, so that F2 in the code opens it as the button does, not the accounts' list.
    list_.LUCustomEdit = &code_;
    // The handlers keep this object's address, so it must stay where it was built for as long as
    // the controls can raise these events.
    code_.OnExit += [this] { txtVdKodExit(); };
    list_.OnClick += [this] { NRtxtVdKodClick(); };
}

LayoutItem TaxOfficeChoice::Row(Caption caption)
{
    return Field{std::move(caption), code_, list_, name_};
}

void TaxOfficeChoice::SetVisible(bool visible)
{
    for (Control* control : std::initializer_list<Control*>{&code_, &list_, &name_})
        control->SetVisible(visible);
}

QString TaxOfficeChoice::Name() const
{
    return name_.Text();
}

void TaxOfficeChoice::txtVdKodExit()
{
    const QString code = code_.Text().trimmed();
    if (code.isEmpty()) {
        window_.SetVDKod({});
        name_.SetText({});
        return;
    }
    const std::optional<QString> name = TaxOfficeName(code);
    if (!name) {
        Refuse(code);
        return;
    }
    // Forgotten once a code is accepted, so that the same wrong code typed later is told anew.
    told_.clear();
    window_.SetVDKod(code);
    name_.SetText(*name);
}

bool TaxOfficeChoice::Given() const
{
    // A hidden code field counts as given, since the user could not fill it.
    if (!code_.Visible() || !code_.Text().trimmed().isEmpty())
        return true;
    Warn(msg::VergiDairesiBos);
    if (code_.Enabled())
        code_.SetFocus();
    return false;
}

bool TaxOfficeChoice::RefusesCode()
{
    const QString code = code_.Text().trimmed();
    if (!code_.Visible() || code.isEmpty() || TaxOfficeName(code))
        return false;
    // With an unknown "999", leaving the field has already told it, so the tab change that follows
    // only puts the cursor back; the answer still holds the user on the tab.
    if (told_ != code)
        Refuse(code);
    else if (code_.Enabled())
        code_.SetFocus();
    return true;
}

void TaxOfficeChoice::Refuse(const QString& code)
{
    // The office's name and the window's office stay as they were: the code is corrected or emptied.
    told_ = code;
    Warn(msg::VergiDairesiYok.Format(code));
    if (code_.Visible() && code_.Enabled()) {
        code_.SetFocus();
        code_.SelectAll();
    }
}

void TaxOfficeChoice::NRtxtVdKodClick()
{
    const QString office = ChooseTaxOffice();
    if (office.isEmpty()) {
        code_.SetFocus();
        return;
    }
    code_.SetText(office);
    // Run directly, so that a chosen code gets the same check, name and window office as a typed
    // one.
    txtVdKodExit();
}

} // namespace tavelmor::pages
