/*
 * Moves a value between a dataset field and a line edit. `ShowField` turns the field into text;
 * `StoreField` turns the text into a value or refuses it. The shared base ties both to the focus:
 * leaving stores first, then shows what the field made of the text. `TDBNEdit` suits its mask,
 * alignment and length to the type of the field it is given, while `TDBNumber` treats its field as
 * an amount. Decimals that follow the user's settings come from `display_`, which `Loaded` fills
 * before the field is connected.
 */
#include "ui/controls/db_edit.h"

#include "platform/dates.h"
#include "platform/errors.h"
#include "platform/formats.h"
#include "ui/controls/quick_view.h"

namespace tavelmor {
namespace {

// In characters: the width at which a number edit stops growing, however long a text it takes.
constexpr int kAmountWidth = 17;
constexpr int kAmountLength = 28;
constexpr int kSmallintLength = 6;

// Leaves out a bare time, which therefore gets neither the date mask nor the date parsing.
bool IsDay(TFieldType type)
{
    return IsDateFieldType(type) && type != ftTime;
}

// A day with a time beside it. The edit shows only the day of such a value.
bool IsMoment(TFieldType type)
{
    return IsDay(type) && type != ftDate;
}

// The smallint is picked out before the other whole numbers, which take the field's display width.
// Text takes the field's size, and a number with a fraction takes 28.
int LengthOf(const TField& field)
{
    if (field.DataType() == ftSmallint)
        return kSmallintLength;
    if (IsTextFieldType(field.DataType()))
        return field.Size();
    return IsNumericFieldType(field.DataType()) && !IsIntegerFieldType(field.DataType()) ? kAmountLength
                                                                                         : field.DisplayWidth();
}

} // namespace

TDBCustomEdit::TDBCustomEdit(TDataSource* source, const Options& options)
    : DataAware(this, source, options.DataField), ndsType_(options.NDSType)
{
    SetMaxLength(options.MaxLength);
    SetEditMask(options.EditMask);
    SetWidth(options.Width);
    SetCharCase(options.CharCase);
    // Named with its class because no derived override can run during this constructor. It also
    // makes the data link read-only, which the base's version alone would not show here.
    TDBCustomEdit::SetReadOnly(options.ReadOnly);
    SetTabStop(!options.ReadOnly);
}

void TDBCustomEdit::Loaded()
{
    // Filled first: `SettingPlaces` and `Zeros` read it as soon as a number is shown.
    display_ = NumberDisplayOf(*this);
    ConnectField();
    UpdateWidth();
}

void TDBCustomEdit::SetText(const QString& text)
{
    // Setting the text that already stands is no change and must not be noted as one.
    if (text == Text())
        return;
    NoteChange();
    TCustomEdit::SetText(text);
}

void TDBCustomEdit::SetReadOnly(bool readOnly)
{
    TCustomEdit::SetReadOnly(readOnly);
    DataLink().SetReadOnly(readOnly);
}

void TDBCustomEdit::SetNDSType(TNDSType type)
{
    // `display_` holds the places of each kind, so a new kind needs no new reading of the
    // settings.
    ndsType_ = type;
    Refresh();
}

void TDBCustomEdit::DoEnter()
{
    Refresh();
    TCustomEdit::DoEnter();
}

void TDBCustomEdit::DoExit()
{
    ExitStarting();
    try {
        // A conversion that fails here becomes a refusal to leave; other exceptions pass through.
        StoreChange();
    } catch (const EConvertError&) {
        RefuseExit();
    }
    // Has to follow the store, as `Refresh` skips an edit whose link is still modified.
    Refresh();
    Reformat();
    deselect();
    Control::DoExit();
    RememberText();
    ExitDone();
}

void TDBCustomEdit::KeyDown(KeyStroke& key)
{
    // Escape is claimed only while something typed is not stored. Otherwise it goes on unclaimed.
    if (key.Is(Qt::Key_Escape) && DataLink().IsModified()) {
        key.Handled = true;
        DataLink().Reset();
        SelectAll();
    }
    TCustomEdit::KeyDown(key);
}

bool TDBCustomEdit::UserChanged()
{
    return AcceptChange();
}

void TDBCustomEdit::Refresh()
{
    // Only a number is shown anew, since its text depends on the settings and on the focus. A
    // modified link is left alone, as resetting it would lose what was typed.
    if (Field() && IsNumericFieldType(Field()->DataType()) && !DataLink().IsModified())
        DataLink().Reset();
}

std::optional<int> TDBCustomEdit::SettingPlaces() const
{
    // Empty means that the settings are not followed, which differs from a setting of 0 places.
    return ndsType_ == ndstNone ? std::nullopt : std::optional<int>(display_.places[ndsType_]);
}

TNDSOndalikTipi TDBCustomEdit::Zeros() const
{
    return display_.kind;
}

// The options are kept because the mask and the display format are needed later, once the type of
// the field is known.
TDBNEdit::TDBNEdit(TDataSource& source, const Options& options) : TDBCustomEdit(&source, options), options_(options) {}

TDBNEdit::TDBNEdit(TDataSource& source, const QString& field) : TDBNEdit(source, {.DataField = field}) {}

TDBNEdit::TDBNEdit(const Options& options) : TDBCustomEdit(nullptr, options), options_(options) {}

bool TDBNEdit::IsKVKKAnonim() const
{
    return anonymous_;
}

void TDBNEdit::SetIsKVKKAnonim(bool anonymous)
{
    // Set before `SetEnabled`, which reads it. Clearing the flag enables the edit, whatever its
    // state was before.
    anonymous_ = anonymous;
    SetEnabled(!anonymous);
}

void TDBNEdit::SetEnabled(bool enabled)
{
    TDBCustomEdit::SetEnabled(enabled && !anonymous_);
}

void TDBNEdit::DoEnter()
{
    TDBCustomEdit::DoEnter();
    // Entering cuts the time off in the field itself: 15.03.2025 14:30 becomes 15.03.2025. A value
    // at midnight is left alone, so passing through it does not touch the record.
    if (TField* field = Field(); field && IsMoment(type_) && CanChange() && field->Value().AsTime() > QTime(0, 0)) {
        field->SetValue(field->AsDate());
        SelectAll();
    }
}

void TDBNEdit::KeyDown(KeyStroke& key)
{
    TField* field = Field();
    if (field && key.Is(Qt::Key_Space) && IsDay(type_)) {
        // Space is swallowed in each day field; in one that also has a time it empties the field.
        key.Handled = true;
        if (IsMoment(type_) && AcceptChange()) {
            field->Clear();
            DataLink().Reset();
        }
    } else if (field && key.Is(Qt::Key_Down, Qt::ControlModifier)) {
        key.Handled = true;
        ShowQuickView(QuickView, field, Text());
    } else {
        TDBCustomEdit::KeyDown(key);
    }
}

std::optional<NumberTyping> TDBNEdit::Numbers() const
{
    if (!IsNumericFieldType(type_))
        return std::nullopt;
    const bool fraction = !IsIntegerFieldType(type_);
    return NumberTyping{.Fraction = fraction, .PlusIsThousand = fraction};
}

int TDBNEdit::NaturalWidth() const
{
    // A fractional field allows 28 characters but gets a width of 17. A shorter number, or a text,
    // answers 0.
    return Numbers() && MaxLength() > kAmountWidth ? kAmountWidth : 0;
}

void TDBNEdit::SuitField(const TField& field)
{
    // Runs at each showing, so a field of the same type and length ends it here.
    if (field.DataType() == type_ && LengthOf(field) == fieldLength_)
        return;
    // Set before the steps below, because `IsDay` and `Numbers` go by it.
    type_ = field.DataType();
    // A length that the window set stays; one that came from an earlier field does not.
    if (MaxLength() == 0 || MaxLength() == fieldLength_)
        SetMaxLength(LengthOf(field));
    // Kept for the test above at the next field. A length of 10 taken from one field gives way to
    // 20 from the next, while a window's own 15 stays.
    fieldLength_ = LengthOf(field);
    SetEditMask(IsDay(type_) ? kDateMask : options_.EditMask);
    setAlignment((Numbers() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    UpdateWidth();
}

QString TDBNEdit::NumberText(const TField& field) const
{
    // A record being entered is there whatever the table holds: asking the table would cost a statement.
    if (Focused() || (!field.DataSet().Editing() && field.DataSet().IsEmpty()))
        return field.Text();
    // The user's settings win over the display format. With neither, -1 below leaves the number of
    // places open.
    if (!SettingPlaces() && !options_.DisplayFormat.isEmpty())
        return FormatFloat(options_.DisplayFormat, field.AsDecimal());
    return NumberTyping{.Places = SettingPlaces().value_or(-1), .Zeros = Zeros()}.Format(field.AsDecimal(), false);
}

void TDBNEdit::ShowField(const TField* field)
{
    if (!field)
        return ShowText({});
    SuitField(*field);
    if (IsDay(type_))
        ShowText(field->AsDate() == EmptyDate() ? QString() : FormatDate(field->AsDate()));
    else
        ShowText(Numbers() ? NumberText(*field) : field->Text());
}

void TDBNEdit::StoreField(TField& field)
{
    // An emptied date takes the text path too; only a typed one is completed and parsed.
    if (!IsDay(type_) || Text().isEmpty()) {
        // The field knows no caption: a number it cannot hold is refused here, in the words of the other refusals.
        try {
            return field.SetText(Text());
        } catch (const EConvertError&) {
            RefuseInput(Text());
        }
    }
    QDate date = CompleteTypedDate();
    if (!date.isValid())
        RefuseInput(Text());
    // Mends the date in place. Its answer is not needed, as the field is set either way.
    FixTwoDigitYearDate(date);
    field.SetValue(date);
}

TDBNumber::TDBNumber(TDataSource* source, const Options& options)
    : TDBCustomEdit(source, options), decimals_(options.Decimals)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (MaxLength() == 0)
        SetMaxLength(kAmountLength);
}

TDBNumber::TDBNumber(TDataSource& source, const Options& options) : TDBNumber(&source, options) {}

TDBNumber::TDBNumber(TDataSource& source, const QString& field) : TDBNumber(&source, {.DataField = field}) {}

TDBNumber::TDBNumber(const Options& options) : TDBNumber(nullptr, options) {}

void TDBNumber::SetDecimals(int decimals)
{
    decimals_ = decimals;
    Refresh();
}

std::optional<NumberTyping> TDBNumber::Numbers() const
{
    // The settings come first, then a positive `decimals_`, then -1. So a setting of 0 places
    // rules out a fraction, while `decimals_` of 0 leaves the places open.
    const int places = SettingPlaces().value_or(decimals_ > 0 ? decimals_ : -1);
    const bool whole = Field() && IsIntegerFieldType(Field()->DataType());
    return NumberTyping{
        .Fraction = places != 0 && !whole, .Places = places, .Grouped = true, .PlusIsThousand = true, .Zeros = Zeros()};
}

int TDBNumber::NaturalWidth() const
{
    // A third more leaves room for the separators: 9 characters get 12, and 28 would get 37 but
    // stop at 17.
    return std::min(kAmountWidth, MaxLength() + MaxLength() / 3);
}

void TDBNumber::ShowField(const TField* field)
{
    // A field whose text gives no number shows as empty, not as 0.
    const std::optional<Decimal> value = field ? ParseNumber(field->Text()) : std::nullopt;
    ShowText(value ? Numbers()->Format(*value, Focused()) : QString());
}

void TDBNumber::StoreField(TField& field)
{
    try {
        // The field gets the number in plain form, not the shown text with its separators.
        field.SetText(FormatPlain(AsDecimal()));
    } catch (const EConvertError&) {
        RefuseInput(Text());
    }
}

} // namespace tavelmor
