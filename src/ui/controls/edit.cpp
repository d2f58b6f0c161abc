/*
 * Runs the edits that are bound to no field: typed numbers and texts, masked dates, and an unseen
 * tab stop. `Configure` applies the shared options to both kinds of edit. In `TKovEdit`, the type,
 * decimals, comma and zeros are shared state from which `Numbers` builds the typing rules, so the
 * setters reformat or realign after changing them. Checks wait until the edit is left: a byte is
 * tested for its range and a date is completed and tested.
 */
#include "ui/controls/edit.h"

#include "platform/errors.h"
#include "platform/widgets/focus.h"
#include "platform/widgets/tab_order.h"

namespace tavelmor {
namespace {

namespace msg {
constexpr Message GecersizTarih{-2577};
}

constexpr int kAmountWidth = 17;
constexpr int kLargestByte = 255;

int DefaultLength(TTypeOfField type)
{
    switch (type) {
    case taByte: return 3;
    case taChar: return 1;
    case taDouble: return 24;
    case taInteger: return 7;
    case taString: break;
    }
    // A string has no length of its own; 0 is also what `NaturalWidth` takes for an amount without
    // a limit.
    return 0;
}

void Configure(TCustomEdit& edit, const EditOptions& options)
{
    edit.SetMaxLength(options.MaxLength > 0 ? options.MaxLength : DefaultLength(options.TypeOfField));
    edit.SetEditMask(options.EditMask);
    edit.SetWidth(options.Width);
    edit.SetCharCase(options.CharCase);
    edit.SetReadOnly(options.ReadOnly);
    edit.SetTabStop(!options.ReadOnly);
    if (options.Password)
        edit.setEchoMode(QLineEdit::Password);
    // Comes last, so the text meets the length, mask and case set above.
    edit.SetText(options.Text);
}

} // namespace

EditOptions AmountEdit(TNDSType kind)
{
    return {.TypeOfField = taDouble, .NDSType = kind, .Comma = true};
}

TKovEdit::TKovEdit(const Options& options)
    : ndsType_(options.NDSType), decimals_(options.Decimals), comma_(options.Comma)
{
    // The members above must be set by now, because this asks `Numbers` for the alignment.
    SetTypeOfField(options.TypeOfField);
    Configure(*this, options);
}

void TKovEdit::Loaded()
{
    // The constructor only stores the kind; its decimals are fetched here.
    SetNDSType(ndsType_);
}

TTypeOfField TKovEdit::TypeOfField() const
{
    return type_;
}

void TKovEdit::SetTypeOfField(TTypeOfField type)
{
    type_ = type;
    setAlignment((Numbers() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    UpdateWidth();
}

int TKovEdit::Decimals() const
{
    return decimals_;
}

void TKovEdit::SetDecimals(int decimals)
{
    decimals_ = decimals;
    Reformat();
}

void TKovEdit::SetComma(bool comma)
{
    comma_ = comma;
    Reformat();
}

void TKovEdit::SetNDSType(TNDSType type)
{
    ndsType_ = type;
    // An amount goes on even without a kind, since it still needs the way zeros are shown.
    if (type_ != taDouble && type == ndstNone)
        return;
    const NumberDisplay display = NumberDisplayOf(*this);
    zeros_ = display.kind;
    // A kind replaces the edit's own decimals. Without one they are set to themselves, for the
    // reformatting that brings in the new `zeros_`.
    SetDecimals(type == ndstNone ? decimals_ : display.places[type]);
}

std::optional<NumberTyping> TKovEdit::Numbers() const
{
    if (type_ == taChar || type_ == taString)
        return std::nullopt;
    const bool amount = type_ == taDouble;
    // Without a kind, 0 decimals allow a fraction of any length. With a kind whose setting is 0,
    // no fraction can be typed.
    return NumberTyping{.Fraction = amount && (ndsType_ == ndstNone || decimals_ > 0),
                        .Places = amount && decimals_ > 0 ? decimals_ : -1,
                        .Grouped = comma_ && type_ != taByte,
                        .PlusIsThousand = amount,
                        .Zeros = zeros_};
}

int TKovEdit::NaturalWidth() const
{
    if (type_ == taDouble && (MaxLength() == 0 || MaxLength() > kAmountWidth))
        return kAmountWidth;
    // Room for separators: an integer of 7 characters gets a width of 9.
    return Numbers() && comma_ ? MaxLength() + MaxLength() / 3 : 0;
}

void TKovEdit::DoExit()
{
    ExitStarting();
    RememberText();
    deselect();
    // Three digits reach 999, so the length alone does not keep a byte within 255.
    if (type_ == taByte && (AsDecimal() < 0 || AsDecimal() > kLargestByte))
        RefuseExit();
    Reformat();
    Control::DoExit();
    ExitDone();
}

void TKovEdit::KeyDown(KeyStroke& key)
{
    // Only a text is brought back here, and only if it differs; otherwise Escape stays unclaimed.
    if (key.Is(Qt::Key_Escape) && !Numbers() && !ReadOnly() && LastValue() && *LastValue() != Text()) {
        key.Handled = true;
        SetText(*LastValue());
        SelectAll();
    }
    TCustomEdit::KeyDown(key);
}

TKovMaskEdit::TKovMaskEdit(const Options& options)
{
    Configure(*this, options);
}

void TKovMaskEdit::DoExit()
{
    // Checked before the exit is announced and the text remembered, so a date that raises the
    // warning gets no further.
    if (HoldsDate() && !ReadOnly() && !(AllowNullDate && Text().isEmpty()))
        CheckDate();
    deselect();
    Control::DoExit();
    RememberText();
}

void TKovMaskEdit::CheckDate()
{
    QDate date = CompleteTypedDate();
    if (!date.isValid()) {
        // Selected before the warning is raised, so that typing replaces the wrong date.
        SelectAll();
        RaiseWarning(msg::GecersizTarih);
    }
    if (FixTwoDigitYearDate(date))
        SetValue(date);
}

TDateEdit::TDateEdit(QDate date) : TKovMaskEdit({.EditMask = kDateMask})
{
    SetValue(date);
}

TShadowEdit::TShadowEdit() : Control(this)
{
    // One pixel rather than hidden, because Qt gives a hidden widget no focus.
    setFixedSize(1, 1);
    // A click cannot focus it, and so cannot set off its `OnEnter`.
    setFocusPolicy(Qt::TabFocus);
    StopOnlyGoingForward(*this);
}

void TShadowEdit::DoEnter()
{
    try {
        Control::DoEnter();
    } catch (...) {
        // Goes back only if the focus is still here; a handler may have moved it to the field at
        // fault. The exception then travels on.
        if (FocusScope* const scope = FocusScope::Of(this); scope && scope->ActiveControl() == this)
            scope->SelectNext(false);
        throw;
    }
}

} // namespace tavelmor
