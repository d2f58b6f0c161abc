// The VAT return's page: a return that begins in January reads the VAT carried over from the books of the company
// of the year before; the VAT that the previous period carried forward is offered where the page holds none; the
// totals of the annex of Law 7440 fill their fields.

#include "core/db/sql.h"
#include "core/lib/conversions.h"
#include "core/lib/other_company_rights.h"
#include "core/lib/sql_text.h"
#include "core/session/session.h"
#include "declarations/pages/declaration_page_form.h"
#include "declarations/pages/page_messages.h"
#include "declarations/pages/page_text.h"
#include "platform/message_box.h"
#include "ui/controls/controls.h"
#include "ui/html/dom_bridge.h"
#include "ui/html/web_browser.h"

namespace tavelmor::pages {

namespace {

constexpr Message OSirkettekiSifreniz{1820};
constexpr Message DevirSirketindeYetkiYok{3599};
constexpr Message DevirSirketiDefterleriYok{15098};
/// The VAT return's page, whose right in the company of the year before lets its books be read.
constexpr int kVatPageModule = 12;
constexpr int kVatPageProgram = 240;

class VatPageRules : public PageFormRules {
public:
    LayoutItems PeriodControls(TFrmBeyanHtml& window) override
    {
        cmbdeviryil_ = &window.Add<TKovComboBox>("cmbdeviryil", {.Width = 24});
        txtDevirSifre_ = &window.Add<TKovEdit>("txtDevirSifre", {.MaxLength = 100, .Width = 24, .Password = true});
        return {Field{msg::DevirSirketi, *cmbdeviryil_}, Field{OSirkettekiSifreniz, *txtDevirSifre_}};
    }

    void Created(TFrmBeyanHtml& window) override
    {
        window.FDevirSirket.clear();
        cmbdeviryil_->AddItem("..." + msg::DevirSirketiSeciniz.Text());
        for (const DbRow& row : Select("SELECT SIRKET, SIRKETYILI FROM " + GetDBTableName("KOVREL", "SIRKETLER30") +
                                       " ORDER BY SIRKETYILI, SIRKET"))
            cmbdeviryil_->AddItem(row["SIRKET"].AsString() + "-" + row["SIRKETYILI"].AsString());
        cmbdeviryil_->SetItemIndex(0);
        ShowCompanies(false);
    }

    void MonthClicked(TFrmBeyanHtml& window, int month) override
    {
        if (month == 0)
            ShowCompanies(!window.ParameterForm() && window.MonthChecked(0));
        else
            cmbdeviryil_->SetItemIndex(0);
    }

    bool MayLeavePeriod(TFrmBeyanHtml& window) override
    {
        if (!window.MonthChecked(0)) {
            cmbdeviryil_->SetItemIndex(0);
            return true;
        }
        if (!window.ParameterForm() && cmbdeviryil_->ItemIndex() < 1) {
            window.FDevirSirket.clear();
            Tell(msg::DevirSirketiSecin);
            return false;
        }
        // "SIRKET-2024": the company, and the year of its books.
        const QString item = cmbdeviryil_->Text();
        const qsizetype dash = item.lastIndexOf(u'-');
        window.FDevirSirket = dash < 0 ? QString() : item.left(dash);
        window.FDevirYili = item.mid(dash + 1).toInt();
        const bool other = !window.FDevirSirket.isEmpty() &&
                           window.FDevirSirket.compare(Session().CompanyKey(), Qt::CaseInsensitive) != 0;
        // The list names every company of the suite, also one whose books are not kept here.
        if (other && !IsCompanyOfInstallation(window.FDevirSirket)) {
            Tell(DevirSirketiDefterleriYok.Format(window.FDevirSirket));
            window.FDevirSirket.clear();
            return false;
        }
        // The other company's books are its own: they are read for its user there alone, proven by the password.
        if (other && !MayWorkInOtherCompany(window.FDevirSirket, txtDevirSifre_->Text(), kVatPageModule,
                                            kVatPageProgram, Access::Query)) {
            Tell(DevirSirketindeYetkiYok.Format(window.FDevirSirket));
            window.FDevirSirket.clear();
            txtDevirSifre_->SetText({});
            return false;
        }
        return true;
    }

    void PageEntered(TFrmBeyanHtml& window, DomPage& page) override
    {
        if (page.Has("txt1"))
            page.Focus("txt1");
        if (page.Has("Txt32")) {
            const QString shown = page.Value("Txt32").trimmed();
            if (shown.isEmpty() || shown == "0") {
                if (const auto previous = PreviousCarriedForward(window))
                    page.SetValue("Txt32", FormatAmount(*previous));
            }
        }
        Fill7440(window, page);
        // Only a figure of this period: a saved value is not wiped by an empty one.
        if (page.Has("txt44") && !window.FTxt44Deger.isEmpty())
            page.SetValue("txt44", window.FTxt44Deger);
    }

    void Activated(TFrmBeyanHtml& window, DomPage& page) override { Fill7440(window, page); }

    /// An annex's window closed: the rows of the annex of Law 7440 may have changed. The return's own window, modal,
    /// is not activated anew as the annex's closes. The VAT due this period is the tax before the law's less the
    /// annex's tax, so it follows that tax as it is typed or read back too.
    void PageCommand(TFrmBeyanHtml& window, const QString& address, DomPage& page) override
    {
        if (window.ParameterForm())
            return;
        if (address.contains("EkAlan") ||
            (address.contains("ObjName") && GetNavigateObjName(address).compare("txt39", Qt::CaseInsensitive) == 0))
            Fill7440(window, page);
    }

    /// The edit of another field reaches the window before it asks whether to keep it.
    void Closing(TFrmBeyanHtml& window) override
    {
        DomPage page = window.Browser().Dom().Read();
        if (page.Has("txt1") && page.ActiveId().compare("txt1", Qt::CaseInsensitive) != 0) {
            page.Focus("txt1");
            window.Browser().Dom().Write(page);
        }
    }

private:
    void ShowCompanies(bool shown)
    {
        for (Control* control : {static_cast<Control*>(cmbdeviryil_), static_cast<Control*>(txtDevirSifre_)}) {
            control->SetVisible(shown);
            const QString label = control->Name() + "_L";
            // Both stand on the period's page, with their captions.
            if (auto* caption = dynamic_cast<Control*>(cmbdeviryil_->parentWidget()->findChild<QWidget*>(label)))
                caption->SetVisible(shown);
        }
    }

    /// What the period before carried forward to this one, as that period's page saved it: its "Sonraki Döneme
    /// Devreden", not the VAT that it took over itself, which would hand the same figure on month after month. A
    /// January has no period before it in these books, and is offered what it saved itself.
    static std::optional<Decimal> PreviousCarriedForward(TFrmBeyanHtml& window)
    {
        StoredKey key = window.Key(u'S');
        const QString own = key.beyanKod;
        key.beyanKod = PreviousPeriodKey(own);
        if (key.beyanKod.isEmpty())
            return std::nullopt;
        const QString field = key.beyanKod == own ? "Txt32" : "txt91";
        for (const StoredValue& value : ReadStoredValues(key)) {
            if (value.field.compare(field, Qt::CaseInsensitive) == 0)
                return StoredAmount(value.value);
        }
        return std::nullopt;
    }

    static void Fill7440(TFrmBeyanHtml& window, DomPage& page)
    {
        const StoredKey key = window.Key(u'S');
        const auto write = [&](const char* id, const QString& text) {
            if (page.Has(id))
                page.SetValue(id, text);
        };
        // The annex's totals keep their minus where its returns pass its sales: the VAT due this period is worked
        // out from the signed tax, and beside it the tax without its sign would read as owed.
        const Decimal tax = AnnexTotal(key, "Ek12", "%7440SK_Vergi%");
        write("txt7440_TopVergiTutari", FormatSignedAmount(tax));
        write("txt7440_TopMatrahTutari", FormatSignedAmount(AnnexTotal(key, "Ek12", "%7440SK_Matrah%")));
        write("txt7440_HesapKDV", FormatSignedAmount(tax));
        // What is due cannot fall below nothing: an annex's tax above the tax before the law would else show its
        // excess as VAT to pay.
        if (page.Has("txt39")) {
            const Decimal due = SafeStrToFloat(page.Value("txt39")) - tax;
            write("txt7440_BuDonemGerekenKdv", FormatAmount(due > 0 ? due : Decimal()));
        }
    }

    TKovComboBox* cmbdeviryil_ = nullptr;
    TKovEdit* txtDevirSifre_ = nullptr;
};

const PageForm kKdvBeyan{.resName = "KdvByn",
                         .pages = 2,
                         .parameterProgram = 239,
                         .declarationProgram = 240,
                         .firstInput = "txt1",
                         .caption = msg::KdvBeyannamesi,
                         .parameterCaption = msg::KdvParametreleri,
                         .rules = [] { return std::unique_ptr<PageFormRules>(new VatPageRules); }};

} // namespace

REGISTER_PAGE_FORM(TFrmKdvBeyan, kKdvBeyan);

} // namespace tavelmor::pages
