/*
 * Three modal dialogs work on the sheet of a result window: one finds or replaces text, one sets
 * the view scale and one formats the selected cells. The free functions at the end build a form as
 * a temporary and run it until it closes. A search starts from the view's active cell and moves
 * it, replaced texts go back through the view's Enter, and formats are written to the sheet
 * directly. The find and format forms need a view that already holds a sheet.
 */
#include "reporting/result/sheet_dialogs.h"

#include "platform/message_box.h"
#include "platform/turkish_text.h"
#include "reporting/result/result_form.h"
#include "reporting/result/sheet_view.h"
#include "ui/controls/controls.h"
#include "ui/workbook/formula.h"

namespace tavelmor {

namespace msg {
constexpr Message ArananBulunamadi{14781};
constexpr Message HucreDegistirildi{14782};
} // namespace msg
namespace {

class TBulForm : public TKovForm {
public:
    TBulForm(TRaporForm& result, bool replace) : TKovForm({.owner = &result}), view_(result.View())
    {
        SetCaption(replace ? -345 : -343);
        Form{Field{"Aranan", Aranan}, Field{"Yeni Değer", Yeni}, Buttons{btnBul, btnDegistir, btnKapat}}.AttachTo(
            *this);
        Yeni.SetVisible(replace);
        btnDegistir.SetVisible(replace);
        btnBul.OnClick += [this] { FindNext(); };
        btnDegistir.OnClick += [this] { ReplaceAll(); };
        btnKapat.OnClick += [this] { Close(); };
    }

private:
    /// Row by row from the active cell, and round again from the top.
    void FindNext()
    {
        // Each sum of a long chain is worked out once for the search, not once for each sum that holds it.
        const SumsKept kept;
        const QString wanted = TurkishLower(Aranan.Text());
        const qint64 cols = sheet_.LastCol() + 1;
        const qint64 cells = cols * (sheet_.LastRow() + 1);
        // Cells are numbered from 0, row by row, with one row and one column beyond the last
        // counted in, because MoveTo lets the active cell stand there. With LastCol 3 and LastRow
        // 9, row 2, column 4 gives 7; the first step gives 8, which is row 3, column 1.
        const qint64 start = (view_.ActiveRow() - 1) * cols + view_.ActiveCol() - 1;
        // Steps run from 1 to the full count, so the active cell itself is looked at last. An
        // empty search text goes straight to the message.
        for (qint64 step = 1; !wanted.isEmpty() && step <= cells; ++step) {
            const int row = int((start + step) % cells / cols) + 1;
            const int col = int((start + step) % cols) + 1;
            if (TurkishLower(sheet_.FormattedTextRC(row, col)).contains(wanted))
                return view_.MoveTo(row, col);
        }
        Tell(msg::ArananBulunamadi);
    }

    void ReplaceAll()
    {
        const QString wanted = TurkishLower(Aranan.Text());
        int changed = 0;
        for (int row = 1; !wanted.isEmpty() && row <= sheet_.LastRow(); ++row) {
            for (int col = 1; col <= sheet_.LastCol(); ++col) {
                QString text = sheet_.FormattedTextRC(row, col);
                const QString folded = TurkishLower(text);
                if (!folded.contains(wanted))
                    continue;
                // Matches are taken from the right, so a replacement of another length does not
                // shift the positions still to come. The next search sees only what lies left of
                // the last match, so matches cannot overlap: ab in abab is found at 2, then 0,
                // while aa in aaa is found only at 1. The positions rely on folding keeping the
                // text's length.
                for (qsizetype end = folded.size(), at; (at = folded.left(end).lastIndexOf(wanted)) >= 0; end = at)
                    text.replace(at, wanted.size(), Yeni.Text());
                // Enter treats the text as typed, so it may become a number, date or formula, and
                // an empty one clears the cell.
                view_.Enter(row, col, text);
                ++changed;
            }
        }
        Tell(msg::HucreDegistirildi.Format(changed));
    }

    SheetView& view_;
    Worksheet& sheet_ = *view_.Sheet();
    TKovEdit& Aranan = Add<TKovEdit>("Aranan", {.Width = 32});
    TKovEdit& Yeni = Add<TKovEdit>("Yeni", {.Width = 32});
    TKovBitButton& btnBul = Add<TKovBitButton>("btnBul", "Sonrakini Bul");
    TKovBitButton& btnDegistir = Add<TKovBitButton>("btnDegistir", "Tümünü Değiştir");
    TKovBitButton& btnKapat = Add<TKovBitButton>("btnKapat", "Kapat", nbtnCancel);
};

class TKovFormZoom : public TKovForm {
public:
    explicit TKovFormZoom(TRaporForm& result) : TKovForm({.owner = &result})
    {
        SetCaption(-46);
        const auto apply = [this, &result] {
            // SetViewScale holds the figure within 20 to 400: a typed 5 becomes 20, and 999
            // becomes 400.
            result.View().SetViewScale(IsCustom() ? EditOzel.AsInteger() : Buyultme.Text().toInt());
            Close(ModalResult::Ok);
        };
        Form{Buyultme, Field{-50, EditOzel}, OkCancel{"ButtonTamam", apply, "ButtonVazgec"}}.AttachTo(*this);
        EditOzel.SetEnabled(false);
        Buyultme.OnClick += [this] { EditOzel.SetEnabled(IsCustom()); };
    }

private:
    bool IsCustom() const { return Buyultme.ItemIndex() == 2; }

    // Two columns, filled downwards: 200, 75 and the custom scale on the left, 100 and 50 on the right.
    TRadioGroup& Buyultme = Add<TRadioGroup>(
        "Buyultme", {.Caption = "Büyültme", .Items = {"200", "75", -50, "100", "50"}, .ItemIndex = 3, .Columns = 2});
    TKovEdit& EditOzel = Add<TKovEdit>("EditOzel", {.TypeOfField = taInteger, .MaxLength = 3, .Text = "20"});
};

// The fields start from the active cell's format, and Apply writes to the selection only the
// properties that differ from it. In a selection of mixed formats, cells therefore keep their own
// values wherever the user altered nothing.
class THucreBicimForm : public TKovForm {
public:
    explicit THucreBicimForm(TRaporForm& result) : TKovForm({.owner = &result}), view_(result.View())
    {
        SetCaption(-57);
        Form{Row{Column{Field{"Yazı Boyutu", Boyut}, Field{"Renk", Renk}, Field{"Hizalama", Hizalama},
                        Field{"Sayı Biçimi", SayiBicimi}},
                 Column{Kalin, Italik, AltiCizili, Kenarlik}},
             OkCancel{[this] { Apply(); }}}
            .AttachTo(*this);
        Boyut.SetValue(shown_.FontSize);
        const auto* known = std::ranges::find(kColors, shown_.FontColor);
        Renk.SetItemIndex(known == std::end(kColors) ? -1 : int(known - kColors));
        // List positions are one below the HAlign values: value 3 shows as item 2, and Apply adds
        // the 1 back.
        Hizalama.SetItemIndex(int(shown_.AlignHorizontal) - 1);
        SayiBicimi.SetText(shown_.NumberFormat);
        Kalin.SetChecked(shown_.FontBold);
        Italik.SetChecked(shown_.FontItalic);
        AltiCizili.SetChecked(shown_.FontUnderline);
        Kenarlik.SetChecked(shown_.BorderTop != BorderLine::None);
    }

private:
    // The order must match the items of Renk, since the list index picks the colour: 4 is Kırmızı
    // and Red.
    static constexpr CellColor kColors[] = {color::Black, color::Navy,   color::Blue,  color::Green,
                                            color::Red,   color::Maroon, color::Purple};

    template <class T>
    void Change(T TCellFormat::*property, const T& value)
    {
        if (value != shown_.*property)
            sheet_.ChangeFormat(view_.Selection(), [&](TCellFormat& format) { format.*property = value; });
    }

    void Apply()
    {
        // A size left empty, as an unchosen colour or alignment, keeps the selection's own.
        if (!Boyut.Text().trimmed().isEmpty())
            Change(&TCellFormat::FontSize, std::clamp(Boyut.AsInteger(), 4, 99));
        if (Renk.ItemIndex() >= 0)
            Change(&TCellFormat::FontColor, kColors[Renk.ItemIndex()]);
        if (Hizalama.ItemIndex() >= 0)
            Change(&TCellFormat::AlignHorizontal, HAlign(Hizalama.ItemIndex() + 1));
        Change(&TCellFormat::NumberFormat, SayiBicimi.Text());
        Change(&TCellFormat::FontBold, Kalin.Checked());
        Change(&TCellFormat::FontItalic, Italik.Checked());
        Change(&TCellFormat::FontUnderline, AltiCizili.Checked());
        // The active cell's top border stands for the four sides. Unless the box was switched
        // nothing is written, so borders in another line style survive.
        if (Kenarlik.Checked() != (shown_.BorderTop != BorderLine::None)) {
            const BorderLine line = Kenarlik.Checked() ? BorderLine::Thin : BorderLine::None;
            sheet_.ChangeFormat(view_.Selection(), [line](TCellFormat& format) {
                format.BorderLeft = format.BorderTop = format.BorderRight = format.BorderBottom = line;
            });
        }
        // Passing the same sheet again makes the view build new metrics and refit its scroll bars
        // without moving the active cell.
        view_.SetSheet(&sheet_);
        Close(ModalResult::Ok);
    }

    SheetView& view_;
    Worksheet& sheet_ = *view_.Sheet();
    // A copy from when the form was built, so Apply still compares with the old format after its
    // first change reaches the sheet. Its initialiser uses view_ and sheet_, which must stay
    // declared above it.
    const TCellFormat shown_ = sheet_.Book().ResolvedFormat(sheet_.StyleRC(view_.ActiveRow(), view_.ActiveCol()));
    TKovEdit& Boyut = Add<TKovEdit>("Boyut", {.TypeOfField = taInteger, .MaxLength = 2});
    TKovComboBox& Renk =
        Add<TKovComboBox>("Renk", {.Items = {"Siyah", "Lacivert", "Mavi", "Yeşil", "Kırmızı", "Bordo", "Mor"}});
    TKovComboBox& Hizalama = Add<TKovComboBox>("Hizalama", {.Items = {"Genel", "Sol", "Orta", "Sağ"}});
    TKovEdit& SayiBicimi = Add<TKovEdit>("SayiBicimi", {.Width = 14});
    TKovCheckBox& Kalin = Add<TKovCheckBox>("Kalin", "Kalın");
    TKovCheckBox& Italik = Add<TKovCheckBox>("Italik", "İtalik");
    TKovCheckBox& AltiCizili = Add<TKovCheckBox>("AltiCizili", "Altı Çizili");
    TKovCheckBox& Kenarlik = Add<TKovCheckBox>("Kenarlik", "Kenarlıklı");
};

} // namespace

void FindDlg(TRaporForm& result, bool replace)
{
    TBulForm(result, replace).ShowModal();
}

void ZoomDlg(TRaporForm& result)
{
    TKovFormZoom(result).ShowModal();
}

void HucreBicimle(TRaporForm& result)
{
    THucreBicimForm(result).ShowModal();
}

} // namespace tavelmor
