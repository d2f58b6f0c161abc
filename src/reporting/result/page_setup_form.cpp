/*
 * Runs a modal dialog that edits the page setup of the open result in place. The controls are
 * members, created before the constructor body lays them out and fills them through `ShowSetup`;
 * `OKBtnClick` copies their contents back. Both directions walk the same tables of control and
 * setting pairs, so the two cannot drift apart. Header and footer sections are shown with readable
 * tokens and held with codes, and the sections that changed are also stored under the report's id.
 */
#include "reporting/result/page_setup_form.h"

#include "platform/services.h"
#include "reporting/result/result_form.h"
#include "reporting/result/result_output.h"
#include "reporting/result/result_services.h"
#include "ui/controls/controls.h"
#include "ui/controls/memo.h"

#include <QFontDialog>

namespace tavelmor {
namespace {

/// What the user sees in place of a code of the header.
constexpr struct {
    const char* token;
    const char* code;
} kEntries[] = {{"{SayfaNo}", "&P"},     {"{ToplamSayfa}", "&N"}, {"{Tarih}", "&D"}, {"{Saat}", "&T"},
                {"{WorkBookAdı}", "&F"}, {"{SayfaAdı}", "&A"},    {"{Kalın}", "&B"}, {"{İtalik}", "&I"},
                {"{AltıÇizili}", "&U"},  {"{ÜstüÇizili}", "&S"}};

QString WithTokens(const QString& section)
{
    // A doubled ampersand is cut out first so that its second half is not taken for the start of a
    // code: "A&&P" stays as it is, while a bare "&P" becomes {SayfaNo}. Joining puts the doubled
    // ones back.
    QStringList parts = section.split("&&");
    for (const auto& [token, code] : kEntries)
        parts.replaceInStrings(code, token);
    return parts.join("&&");
}

// The inverse of `WithTokens`. Codes typed by hand pass through unchanged, so both spellings can
// be mixed in one section.
QString WithCodes(QString text)
{
    for (const auto& [token, code] : kEntries)
        text.replace(token, code);
    return text;
}

class TPrinterForm : public TKovForm {
public:
    explicit TPrinterForm(TRaporForm& result) : TKovForm({.owner = &result}), result_(result)
    {
        SetCaption(-103);
        Form{
            Tabs{
                Page{-104,
                     Row{Group{"Kenar Boşlukları (inç)", Field{"Yukarıdan", TopM}, Field{"Aşağıdan", BottomM},
                               Field{"Soldan", LeftM}, Field{"Sağdan", RightM}},
                         Column{Group{"Sayfa İçinde Ortalama", YatayOrt, DuseyOrt}, Yonelim}},
                     Group{"Ölçek", Sigdir, Field{"Basma Oranı", PrintScale}}, Stretch{}},
                Page{-110, Group{-111, Sections(header_)}, Group{-113, Sections(footer_)},
                     Field{"Seçenekler", OptionsCB, Ekle, Font}},
                Page{-117, Group{"Basım Başlıkları", Sat1Bas, Sut1Bas},
                     Group{"Basım Seçenekleri", GridLines, BlackWhite, SatNo, SutNo}, SayfaSiraGB, Stretch{}},
            },
            Row{YazBtn, YazAyarBtn, OkCancel{"OKBtn", [this] { OKBtnClick(); }, "CancelBtn"}},
        }
            .AttachTo(*this);

        QStringList tokens;
        for (const auto& entry : kEntries)
            tokens << entry.token;
        OptionsCB.SetItems(tokens);
        OptionsCB.SetItemIndex(0);
        // The token goes to the cursor of the section entered last. Clicking the button takes the
        // focus away from the memo, which is why the form remembers it in `section_`.
        Ekle.OnClick += [this] { section_->insertPlainText(OptionsCB.Text()); };
        Font.OnClick += [this] { FontClick(); };
        Sigdir.OnClick += [this] { PrintScale.SetEnabled(!Sigdir.Checked()); };
        YazAyarBtn.OnClick += [this] { FilePrintSetupDlg(*this); };
        // The settings are written back first, so that the print already uses what was just
        // entered; this also closes the dialog as OK does.
        YazBtn.OnClick += [this] {
            OKBtnClick();
            YaziciyaGonder(result_);
        };
        ShowSetup();
    }

private:
    using Band = std::array<TMemo*, 3>;

    Band AddBand(const QString& name)
    {
        Band band;
        for (size_t i = 0; i < band.size(); ++i) {
            TMemo* memo = band[i] = &Add<TMemo>(name + QString::number(i + 1), {.Lines = 4, .Width = 22});
            // The pointer is captured by value, because `band` is a local that is gone by the time
            // the memo is entered.
            memo->OnEnter += [this, memo] { section_ = memo; };
        }
        return band;
    }

    static LayoutItem Sections(const Band& band)
    {
        return Row{Above{"Sol", *band[0]}, Above{"Orta", *band[1]}, Above{"Sağ", *band[2]}};
    }

    TKovEdit& AddMargin(const QString& name)
    {
        return Add<TKovEdit>(name, {.TypeOfField = taDouble, .MaxLength = 16, .Decimals = 2, .Width = 8});
    }

    // Pairs each control with the setting it edits; a new margin needs one more pair here and no
    // change in `ShowSetup` or `OKBtnClick`. The pointers are writable although the method is
    // const, since the members are references. With its deduced return type, it has to stand above
    // the methods that call it, as do the next two.
    auto Margins() const
    {
        return std::array{std::pair{&TopM, &page_.PrintTopMargin}, std::pair{&BottomM, &page_.PrintBottomMargin},
                          std::pair{&LeftM, &page_.PrintLeftMargin}, std::pair{&RightM, &page_.PrintRightMargin}};
    }

    auto Flags() const
    {
        return std::array{std::pair{&YatayOrt, &page_.PrintHCenter},     std::pair{&DuseyOrt, &page_.PrintVCenter},
                          std::pair{&GridLines, &page_.PrintGridLines},  std::pair{&BlackWhite, &page_.PrintNoColor},
                          std::pair{&SatNo, &page_.PrintRowHeading},     std::pair{&SutNo, &page_.PrintColHeading},
                          std::pair{&Sigdir, &page_.PrintScaleFitToPage}};
    }

    auto Texts() const
    {
        // The index within a band is its place on the page: 0 left, 1 centre, 2 right, the order
        // in which `Sections` lays them out.
        return std::array{
            std::pair{header_[0], &page_.PrintHeader.Left},   std::pair{header_[1], &page_.PrintHeader.Center},
            std::pair{header_[2], &page_.PrintHeader.Right},  std::pair{footer_[0], &page_.PrintFooter.Left},
            std::pair{footer_[1], &page_.PrintFooter.Center}, std::pair{footer_[2], &page_.PrintFooter.Right}};
    }

    void ShowSetup()
    {
        for (const auto& [edit, margin] : Margins())
            edit->SetValue(Decimal::FromDouble(*margin));
        for (const auto& [box, flag] : Flags())
            box->SetChecked(*flag);
        for (const auto& [memo, section] : Texts())
            memo->SetText(WithTokens(*section));
        PrintScale.SetValue(page_.PrintScale);
        // The flag serves as the index: false picks the first item, true the second. `OKBtnClick`
        // relies on the same order.
        Yonelim.SetItemIndex(page_.PrintLandscape);
        SayfaSiraGB.SetItemIndex(page_.PrintLeftToRight);
        // The box tells just whether rows are repeated, not how many, so the count has to be
        // preserved on the way back.
        Sat1Bas.SetChecked(page_.PrintTitleRows > 0);
        Sut1Bas.SetChecked(page_.PrintTitleCols > 0);
    }

    void OKBtnClick()
    {
        // Copied before the loops below overwrite the page, as the comparison at the end needs the
        // old texts.
        const auto bands = std::pair(page_.PrintHeader, page_.PrintFooter);
        for (const auto& [edit, margin] : Margins())
            // As typed: one that leaves the cells no room is told by the print.
            *margin = std::max(edit->AsDecimal().ToDouble(), 0.0);
        for (const auto& [box, flag] : Flags())
            *flag = box->Checked();
        for (const auto& [memo, section] : Texts())
            *section = WithCodes(memo->Text());
        // A scale left empty keeps the page's own, as an empty size of the cell format does.
        if (!PrintScale.Text().trimmed().isEmpty())
            page_.PrintScale = std::clamp(PrintScale.AsInteger(), 10, 400);
        page_.PrintLandscape = Yonelim.ItemIndex() == 1;
        page_.PrintLeftToRight = SayfaSiraGB.ItemIndex() == 1;
        // A count that the report set survives: 3 rows stay 3 while the box is checked, and 0
        // becomes 1. Unchecking drops the count, so checking it in a later dialog starts again
        // from 1.
        page_.PrintTitleRows = Sat1Bas.Checked() ? std::max(page_.PrintTitleRows, 1) : 0;
        page_.PrintTitleCols = Sut1Bas.Checked() ? std::max(page_.PrintTitleCols, 1) : 0;

        if (bands != std::pair(page_.PrintHeader, page_.PrintFooter))
            KeepChangedSections(bands.first, bands.second);
        Close(ModalResult::Ok);
    }

    /// A report's own sections name its period: only those that the user changed are kept, beside those he changed
    /// before, so that the others take each run's own. One that he emptied is kept as a blank, which the next run
    /// does not fill.
    void KeepChangedSections(const PageBand& header, const PageBand& footer)
    {
        // Without the service or an id there is nowhere to store the sections; the open result has
        // its new ones all the same.
        auto* stored = FindService<ReportExtensionService>();
        if (!stored || result_.ReportUnqId().isEmpty())
            return;
        PageSetup kept;
        // What was stored before is read first, since the whole setup is written back below. If
        // the left header was changed last time and the centre one now, both are kept.
        stored->SayfaDuzeniOku(result_.ReportUnqId(), kept);
        const auto keep = [](PageBand& band, const PageBand& before, const PageBand& now) {
            for (const auto section : {&PageBand::Left, &PageBand::Center, &PageBand::Right}) {
                // An unchanged section leaves the stored one alone, so a period text supplied by
                // this run is not frozen into the next.
                if (now.*section != before.*section)
                    band.*section = (now.*section).isEmpty() ? QString(' ') : now.*section;
            }
        };
        keep(kept.PrintHeader, header, page_.PrintHeader);
        keep(kept.PrintFooter, footer, page_.PrintFooter);
        stored->SayfaDuzeniSakla(result_.ReportUnqId(), kept);
    }

    // Inserts the chosen font as codes at the cursor of the current section. Arial at 12 points in
    // bold gives &12&"Arial"{Kalın}: size and family have no token and stay as codes, while the
    // styles are shown as tokens. The size is held to two digits.
    void FontClick()
    {
        bool chosen = false;
        const QFont font = QFontDialog::getFont(&chosen, this);
        if (!chosen)
            return;
        // The size comes first, so that a text which begins with a digit does not join it.
        section_->insertPlainText(QString("&%1&\"%2\"").arg(std::min(font.pointSize(), 99)).arg(font.family()) +
                                  WithTokens(QString(font.bold() ? "&B" : "") + (font.italic() ? "&I" : "") +
                                             (font.underline() ? "&U" : "") + (font.strikeOut() ? "&S" : "")));
    }

    TRaporForm& result_;
    // A reference into the open workbook, so each assignment changes the result itself. It is
    // initialised from `result_`, which must therefore be declared before it.
    PageSetup& page_ = result_.Report.Book.Page;
    TKovEdit& TopM = AddMargin("TopM");
    TKovEdit& BottomM = AddMargin("BottomM");
    TKovEdit& LeftM = AddMargin("LeftM");
    TKovEdit& RightM = AddMargin("RightM");
    TKovCheckBox& YatayOrt = Add<TKovCheckBox>("YatayOrt", "Yatay");
    TKovCheckBox& DuseyOrt = Add<TKovCheckBox>("DuseyOrt", "Düşey");
    TRadioGroup& Yonelim = Add<TRadioGroup>("Yonelim", {.Caption = "Kâğıt Yönü", .Items = {"Dikey", "Yatay"}});
    TKovCheckBox& Sigdir = Add<TKovCheckBox>("Sigdir", "Sayfa genişliğine sığdırılsın");
    TKovEdit& PrintScale = Add<TKovEdit>("PrintScale", {.TypeOfField = taInteger, .MaxLength = 3});
    Band header_ = AddBand("Header_List");
    Band footer_ = AddBand("Footer_List");
    // Starts at the centre of the header, so that inserting works before any memo was entered. It
    // must be declared after `header_`, whose memos it points to.
    TMemo* section_ = header_[1];
    TKovComboBox& OptionsCB = Add<TKovComboBox>("OptionsCB");
    TKovBitButton& Ekle = Add<TKovBitButton>("ButtonYeni", "Ekle");
    TKovBitButton& Font = Add<TKovBitButton>("Font", "Yazı Tipi...");
    TKovCheckBox& Sat1Bas = Add<TKovCheckBox>("Sat1Bas", "1.Satır Başlık");
    TKovCheckBox& Sut1Bas = Add<TKovCheckBox>("Sut1Bas", "1.Sütun Başlık");
    TKovCheckBox& GridLines = Add<TKovCheckBox>("GridLines", "Kılavuz Çizgileri");
    TKovCheckBox& BlackWhite = Add<TKovCheckBox>("BlackWhite", "Siyah Beyaz");
    TKovCheckBox& SatNo = Add<TKovCheckBox>("SatNo", "Satır Numaraları");
    TKovCheckBox& SutNo = Add<TKovCheckBox>("SutNo", "Sütun Numaraları");
    TRadioGroup& SayfaSiraGB = Add<TRadioGroup>("SayfaSiraGB", {.Caption = "Sayfa Sırası", .Items = {-128, -129}});
    TKovBitButton& YazBtn = Add<TKovBitButton>("YazBtn", -132);
    TKovBitButton& YazAyarBtn = Add<TKovBitButton>("YazAyarBtn", -134);
};

} // namespace

void ShowPageSetup(TRaporForm& result)
{
    // The form lives until the modal loop ends. Its outcome needs no look here, because
    // `OKBtnClick` has already written the fields back.
    TPrinterForm(result).ShowModal();
}

} // namespace tavelmor
