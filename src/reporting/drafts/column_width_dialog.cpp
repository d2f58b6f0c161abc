/*
 * Gives the selected rows one height, or the selected columns one width, in a report result.
 * ShowHWDlg() opens a modal dialog whose OK button checks the number and hands it to
 * SetSelectionSize(), which does the work and needs no dialog. Sizes come in as twips and are
 * converted for the sheet.
 */
#include "reporting/drafts/column_width_dialog.h"

#include "core/session/session.h"
#include "reporting/result/result_form.h"
#include "reporting/result/sheet_view.h"
#include "ui/controls/controls.h"
#include "ui/forms/kov_form.h"
#include "ui/workbook/sheet_metrics.h"
#include "ui/workbook/worksheet.h"

namespace tavelmor {

namespace msg {
constexpr Message TamSayiDegil{14783};
} // namespace msg
namespace {

constexpr int kProgram = 913;
constexpr double kTwipsPerPoint = 20;

class THWDlg : public TKovForm {
public:
    THWDlg(const ProgramContext& context, TRaporForm& result, bool heights)
        : TKovForm(context), result_(result), GYukseklikmi(heights)
    {
        SetCaption(heights ? "Satır Yüksekliği" : "Sütun Genişliği");
        Form{Row{Field{"Sütun Genişliği : ", SayiEdit}, twips_, Stretch{}}, Buttons{OKBtn, CancelBtn}}.AttachTo(*this);
        OKBtn.OnClick += [this] { OKBtnClick(); };
        CancelBtn.OnClick += [this] { Close(ModalResult::Cancel); };
    }

protected:
    void FormActivate() override
    {
        TKovForm::FormActivate();
        Session().SetProgramNo(kProgram);
    }

private:
    void OKBtnClick()
    {
        bool whole = false;
        // An empty text, a fraction or a number too large for an int clears `whole`; 0 is
        // accepted. The lines below rely on RaiseWarning() not returning.
        const int value = SayiEdit.Text().trimmed().toInt(&whole);
        if (!whole || value < 0)
            RaiseWarning(msg::TamSayiDegil.Format(SayiEdit.Text()));
        SetSelectionSize(result_, GYukseklikmi, value);
        Close(ModalResult::Ok);
    }

    // Only a reference, so the result form has to outlive the dialog.
    TRaporForm& result_;
    const bool GYukseklikmi;
    TKovEdit& SayiEdit = Add<TKovEdit>("SayiEdit", {.TypeOfField = taInteger, .MaxLength = 7});
    TLabel& twips_ = Add<TLabel>("twips_L", "twips");
    TKovBitButton& OKBtn = Add<TKovBitButton>("OKBtn", "Tamam", nbtnOk);
    TKovBitButton& CancelBtn = Add<TKovBitButton>("CancelBtn", "İptal", nbtnCancel);
};

} // namespace

void SetSelectionSize(TRaporForm& result, bool heights, int twips)
{
    Worksheet* sheet = result.View().Sheet();
    const CellRange selection = result.View().Selection();
    if (!sheet || selection.IsEmpty())
        return;
    // The divisor is a double, so fractions survive: 255 twips are 12.75 points.
    const double points = twips / kTwipsPerPoint;
    if (heights) {
        for (int row = selection.Row1; row <= selection.Row2; ++row)
            sheet->SetRowHeight(row, points);
    } else {
        for (int col = selection.Col1; col <= selection.Col2; ++col)
            sheet->SetColWidth(col, SheetMetrics::ColumnCharacters(points));
    }
    // Hands the view the sheet it already shows, now with the new sizes.
    result.View().SetSheet(sheet);
}

void ShowHWDlg(TRaporForm& result, bool heights)
{
    THWDlg(result.OwnedContext(), result, heights).ShowModal();
}

} // namespace tavelmor
