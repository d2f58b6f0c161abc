// The provisional tax declaration: its period is a quarter of the calendar year or of a special accounting period,
// chosen with the tax office, which is checked and named; its annexes read the books up to the period's end.

#include "declarations/pages/declaration_page_form.h"
#include "declarations/pages/page_messages.h"
#include "declarations/pages/tax_office.h"
#include "platform/message_box.h"
#include "ui/controls/controls.h"
#include "ui/html/dom_bridge.h"

#include <QDate>

#include <optional>

namespace tavelmor::pages {

namespace {

class ProvisionalPeriodRules : public PageFormRules {
public:
    LayoutItems PeriodControls(TFrmBeyanHtml& window) override
    {
        taxOffice_.emplace(window);
        txtVdKod_ = &taxOffice_->Code();
        cmbDonemTip_ = &window.Add<TKovComboBox>(
            "cmbDonemTip",
            {.Items = {msg::GeciciNormalDonem, msg::GeciciOzelHesapDonemi}, .ItemIndex = -1, .Width = 42});
        cbDonem_ = &window.Add<TKovComboBox>(
            "cbDonem", {.Items = {msg::Donem1, msg::Donem2, msg::Donem3, msg::Donem4}, .ItemIndex = -1});
        txtYil_ = &window.Add<TKovEdit>("txtYil", {.TypeOfField = taInteger, .MaxLength = 4});
        Choices months;
        for (int month = 0; month < 12; ++month)
            months << Message(msg::Ocak.number + month).Text();
        cbDonemBitis_ = &window.Add<TKovComboBox>("cbDonemBitis", {.Items = months, .ItemIndex = -1});
        cmbDonemTip_->OnChange += [this] { cmbDonemTipChange(); };
        return {taxOffice_->Row(msg::VergiDairesiKodu), Field{msg::DonemTipi, *cmbDonemTip_},
                Field{msg::Donem, *cbDonem_}, Field{msg::Yil, *txtYil_}, Field{msg::DonemBitisAyi, *cbDonemBitis_}};
    }

    void Created(TFrmBeyanHtml&) override
    {
        for (Control* hidden : std::initializer_list<Control*>{cbDonem_, txtYil_, cbDonemBitis_})
            hidden->SetVisible(false);
    }

    bool MayCopyParameters(TFrmBeyanHtml& window) override
    {
        const int type = cmbDonemTip_->ItemIndex();
        if (type < 0)
            return Refuse(msg::DonemTipiSeciniz, *cmbDonemTip_);
        if (cbDonem_->ItemIndex() < 0)
            return Refuse(msg::DonemSeciniz, *cbDonem_);
        if (txtYil_->Text().isEmpty())
            return Refuse(msg::YilGiriniz, *txtYil_);
        if (type == 1 && cbDonemBitis_->ItemIndex() < 0)
            return Refuse(msg::DonemBitisAyiSeciniz, *cbDonemBitis_);
        // The parameters go to the period that the tab shows, as checked above: the one that the page was last
        // entered with would lose its own to the copy.
        SetPeriod(window);
        return true;
    }

    bool MayLeavePeriod(TFrmBeyanHtml& window) override
    {
        const int type = cmbDonemTip_->ItemIndex();
        if (!taxOffice_->Given())
            return false;
        // The period's values are kept under the office's code: one that names no office is corrected first.
        if (taxOffice_->RefusesCode())
            return false;
        if (type < 0)
            return Refuse(msg::DonemTipiBos, *cmbDonemTip_);
        if (type == 0 && cbDonem_->ItemIndex() < 0)
            return Refuse(msg::DonemBos, *cbDonem_);
        if (type == 1 && cbDonemBitis_->ItemIndex() < 0)
            return Refuse(msg::DonemBitisAyiBos, *cbDonemBitis_);
        const QString year = txtYil_->Text().trimmed();
        if (year.isEmpty())
            return Refuse(msg::YilBos, *txtYil_);
        bool number = false;
        if (!QDate(year.toInt(&number), 1, 1).isValid() || !number || year.toInt() < 1)
            return Refuse(msg::YilGecersiz, *txtYil_);

        SetPeriod(window);
        return true;
    }

    void PageEntered(TFrmBeyanHtml&, DomPage& page) override { ShowPeriod(page); }
    void ParameterPageEntered(TFrmBeyanHtml&, DomPage& page) override { ShowPeriod(page); }

private:
    /// The page names the period as the tab chose it: the office, the kind of period and the quarter.
    void ShowPeriod(DomPage& page)
    {
        const auto show = [&](const char* id, const QString& text) {
            if (page.Has(id))
                page.SetValue(id, text);
        };
        if (!taxOffice_->Name().isEmpty())
            show("txtVDAdi", taxOffice_->Name());
        show("txtDonemTipi", cmbDonemTip_->Text());
        show("txtDonem", cbDonem_->Text());
    }

    static bool Refuse(Message text, Control& control)
    {
        MesajGoster(text, MessageKind::Warning);
        if (control.Visible() && control.Enabled())
            control.SetFocus();
        return false;
    }

    void SetPeriod(TFrmBeyanHtml& window)
    {
        const int type = cmbDonemTip_->ItemIndex();
        const QString year = txtYil_->Text().trimmed();
        // The quarter of the calendar year ends with its third month; a special accounting period's with the month
        // chosen, whatever its quarter.
        const int quarter = cbDonem_->ItemIndex() + 1;
        const int last = type == 0 ? quarter * 3 : cbDonemBitis_->ItemIndex() + 1;
        window.FGeciciDonemTip = type == 0 ? QString("gecici") : QString("ozelgecici/%1").arg(quarter);
        QList<int> months;
        for (int month = last - 2; month <= last; ++month)
            months << (month + 11) % 12 + 1;
        window.SetPeriod(year, months, txtVdKod_->Text().trimmed());
    }

    void cmbDonemTipChange()
    {
        const bool normal = cmbDonemTip_->ItemIndex() == 0;
        cbDonem_->SetVisible(true);
        txtYil_->SetVisible(true);
        txtYil_->SetText("");
        cbDonemBitis_->SetVisible(!normal);
        if (QWidget* label = txtYil_->parentWidget()->findChild<QWidget*>("txtYil_L"))
            label->setProperty("text", (normal ? msg::YiliEtiketi : msg::BitisYili).Text());
    }

    std::optional<TaxOfficeChoice> taxOffice_;
    TKovEdit* txtVdKod_ = nullptr;
    TKovComboBox* cmbDonemTip_ = nullptr;
    TKovComboBox* cbDonem_ = nullptr;
    TKovEdit* txtYil_ = nullptr;
    TKovComboBox* cbDonemBitis_ = nullptr;
};

const PageForm kGeciciBeyan{.resName = "GeciciByn",
                            .pages = 2,
                            .parameterProgram = 251,
                            .declarationProgram = 250,
                            .firstInput = "txt1",
                            .caption = msg::GeciciBeyannamesi,
                            .parameterCaption = msg::GeciciParametreleri,
                            .quarterly = true,
                            .ownPeriod = true,
                            .rules = [] { return std::unique_ptr<PageFormRules>(new ProvisionalPeriodRules); }};

} // namespace

REGISTER_PAGE_FORM(TFrmGeciciBeyan, kGeciciBeyan);

} // namespace tavelmor::pages
