/*
 * Asks the user for one value, or for a start and an end value, in a modal box built from the
 * request. Each row pairs a control with a function that reads it, so the rest of the box need not
 * know the input type. `Confirm` joins the answers of the rows, lets the request's `Validate`
 * judge them, and only then fills `RetVal` and closes. `ShowInputBox` hands out `RetVal` after an
 * OK and an empty list otherwise.
 */
#include "ui/controls/input_box.h"

#include "platform/formats.h"
#include "ui/controls/controls.h"
#include "ui/controls/date_picker.h"
#include "ui/forms/kov_form.h"

namespace tavelmor {
namespace {

constexpr int kTextWidth = 36;

/// One row of the box: its control, and what that control answers.
struct Editor {
    Control* control;
    std::function<InputValues()> read;
};

class TfrmInputBox : public TKovForm {
public:
    explicit TfrmInputBox(const InputRequest& request) : request_(request)
    {
        SetCaption(request.Caption);
        SetCanDoSaveFormLayout(false);
        lblUyari.SetTone(Tone::Error);
        lblUyari.SetWordWrap(true);
        lblUyari.setAlignment(Qt::AlignCenter);
        lblUyari.SetVisible(!request.Warning.IsEmpty());

        LayoutItems rows{lblUyari, AddRow(1, "lblBaslangic", "Başlangıç Değeri")};
        if (request.Multiple)
            rows.push_back(AddRow(2, "lblBitis", "Bitiş Değeri"));
        rows.push_back(OkCancel{[this] { Confirm(); }});
        Form(rows).AttachTo(*this);

        // The comparison relies on `iString` and `iInteger` standing first in `TInputType`; a type
        // put before or between them would get the exit handler too.
        if (Control* first = editors_.front().control; request.OnExit && request.Type <= iInteger)
            first->OnExit += [this, first] { request_.OnExit(*first); };
    }

    InputValues RetVal;

protected:
    /// With one value, Enter confirms.
    bool EnterMovesOn() const override { return request_.Multiple && TKovForm::EnterMovesOn(); }

private:
    LayoutItem AddRow(int row, const QString& labelName, const QString& caption)
    {
        editors_.push_back(AddEditor(row));
        // This refers to the control itself and not to its entry in `editors_`, so the handler
        // below stays valid when the second row makes the vector move its entries.
        Control& control = *editors_.back().control;
        LayoutItem button;
        if (request_.Lookup) {
            auto& lookup = Add<TRehberBtn>("rhb" + QString::number(row));
            lookup.OnClick += [this, &control] {
                // The handler has to run first, because it leaves the choice that the next line
                // reads.
                request_.Lookup();
                SetControlText(&control, LookupResultText());
            };
            button = lookup;
        }
        if (!request_.Multiple && request_.Prompt.IsEmpty())
            return Row{Grow{control.Widget()}, button};
        if (!request_.Multiple)
            return Field{Add<TLabel>("lblPrompt", request_.Prompt), control.Widget(), button};
        return Field{Add<TLabel>(labelName, caption), control.Widget(), button};
    }

    Editor AddEditor(int row)
    {
        // The first row's control has the plain name and the second's ends in 2: `edtString`,
        // `edtString2`.
        const QString suffix = row == 1 ? QString() : QString::number(row);
        const QString& initial = request_.InitialValue;
        switch (request_.Type) {
        case iString: {
            auto& edit = Add<TKovEdit>("edtString" + suffix,
                                       {.MaxLength = request_.MaxLength, .Width = kTextWidth, .Text = initial});
            return {&edit, [&edit] { return InputValues{edit.Text()}; }};
        }
        case iInteger: {
            // Nine digits give at most 999,999,999, which fits a 32-bit integer.
            auto& edit = Add<TKovEdit>("edtInteger" + suffix, {.TypeOfField = taInteger, .MaxLength = 9, .Width = 16});
            bool isInteger = false;
            // Only the start value is filled in. An initial text that is no whole number, an empty
            // one included, leaves the edit blank.
            if (const int number = initial.toInt(&isInteger); isInteger && row == 1)
                edit.SetValue(number);
            return {&edit, [&edit] {
                        return InputValues{edit.Text().trimmed().isEmpty() ? Variant() : Variant(edit.AsInteger())};
                    }};
        }
        case iFloat: {
            auto& edit = Add<TKovEdit>("edtFloat" + suffix, {.TypeOfField = taDouble, .Decimals = 2, .Comma = true});
            return {&edit, [&edit] { return InputValues{edit.AsDecimal()}; }};
        }
        case iDate: {
            auto& edit = Add<TDateEdit>("edtDateTime" + suffix, ParseDateTime(initial).date());
            return {&edit, [&edit] { return InputValues{edit.AsDate()}; }};
        }
        case iDateTime:
        case iTime: {
            const bool time = request_.Type == iTime;
            auto& picker = Add<TDateTimePicker>((time ? "edtTime" : "edtDateTime") + suffix,
                                                {.Kind = time ? dtkTime : dtkDateTime});
            picker.SetText(initial);
            if (const QDateTime moment = ParseDateTime(initial); moment.isValid())
                picker.SetValue(moment);
            return {&picker, [&picker] { return InputValues{picker.AsDateTime()}; }};
        }
        // The list type is handled after the switch, so that the function ends in a return for
        // each type.
        case iCombo: break;
        }
        bool placed = false;
        const int place = initial.toInt(&placed);
        // "2" chooses the third item and "-1" none; a text that is not a number, such as the empty
        // one, chooses the first.
        auto& combo = Add<TKovComboBox>("edtCombo" + suffix, {.Items = request_.List, .ItemIndex = placed ? place : 0});
        return {&combo, [&combo] { return InputValues{QString::number(combo.ItemIndex()), combo.Text()}; }};
    }

    void Confirm()
    {
        InputValues values;
        // The lists are joined in row order. Two rows of `iCombo` therefore give four entries:
        // index, text, index, text.
        for (const Editor& editor : editors_)
            values += editor.read();
        if (request_.Validate && !request_.Validate(values))
            return;
        RetVal = values;
        Close(ModalResult::Ok);
    }

    // Must stay declared before `lblUyari`, whose initializer reads it. As a reference it also
    // needs the request to outlive the box, which holds in `ShowInputBox` because the box is local
    // there.
    const InputRequest& request_;
    std::vector<Editor> editors_;
    TLabel& lblUyari = Add<TLabel>("lblUyari", request_.Warning);
};

} // namespace

InputValues ShowInputBox(const InputRequest& request)
{
    TfrmInputBox box(request);
    return box.ShowModal() == ModalResult::Ok ? box.RetVal : InputValues();
}

std::optional<QString> AskText(const Caption& caption, const QString& proposed, int maxLength)
{
    const InputValues values = ShowInputBox({.Caption = caption, .InitialValue = proposed, .MaxLength = maxLength});
    // A confirmed text box gives one entry even when the text is empty, so no result means that
    // the user did not confirm.
    return values.isEmpty() ? std::nullopt : std::optional(values.front().AsString());
}

} // namespace tavelmor
