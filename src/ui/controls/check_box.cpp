/*
 * Gives check boxes and a radio button a state that reads and sets as text, and binds a check box
 * to a field. In a check box, code goes through SetState and the user through the virtual
 * UserSets; the bound box overrides the latter to ask leave, store the choice and only then fire
 * OnClick. The radio button leaves its state to Qt and fires OnClick from the toggled signal.
 */
#include "ui/controls/check_box.h"

#include "platform/whole_characters.h"
#include "platform/widgets/guarded.h"
#include "ui/controls/choices.h"

#include <QScopedValueRollback>

namespace tavelmor {
namespace {

QString SwitchText(bool on)
{
    return on ? "on" : "off";
}

/// A field of a given size holds each value cut to that size, and is read back so.
bool Lists(const QString& values, const QString& text, int size)
{
    // Only the listed values are cut and only the text is trimmed: with size 2, "EVET" becomes
    // "EV" and matches a field holding "ev ".
    return std::ranges::any_of(values.split(';'), [&](const QString& value) {
        return (size > 0 ? FirstCharacters(value, size) : value).compare(text.trimmed(), Qt::CaseInsensitive) == 0;
    });
}

} // namespace

TKovCheckBox::TKovCheckBox(const Caption& caption, bool checked) : Control(this)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setText(TakeCaption(caption));
    setChecked(checked);
}

bool TKovCheckBox::Checked() const
{
    return checkState() == Qt::Checked;
}

void TKovCheckBox::SetChecked(bool checked)
{
    SetState(checked ? Qt::Checked : Qt::Unchecked);
}

QString TKovCheckBox::GetCaption() const
{
    return text();
}

void TKovCheckBox::SetCaption(const Caption& caption)
{
    setText(TakeCaption(caption));
}

QString TKovCheckBox::Text() const
{
    return SwitchText(Checked());
}

void TKovCheckBox::SetText(const QString& text)
{
    SetChecked(ParseSwitch(text).value_or(false));
}

void TKovCheckBox::Input(const QString& text)
{
    const std::optional<bool> checked = ParseSwitch(text);
    if (!checked)
        RefuseInput(text);
    // Compared with the exact state, since Checked() is false for a grayed box too: "off" there
    // still counts as a change, while repeating the present state does nothing.
    if (checkState() != (*checked ? Qt::Checked : Qt::Unchecked))
        UserSets(*checked);
}

bool TKovCheckBox::HasValue() const
{
    return true;
}

void TKovCheckBox::Click()
{
    UserSets(!Checked());
}

void TKovCheckBox::UserSets(bool checked)
{
    SetChecked(checked);
}

void TKovCheckBox::SetState(Qt::CheckState state)
{
    if (state == checkState())
        return;
    setCheckState(state);
    OnClick();
}

// Qt's own version would also step through the grayed state once a field had shown it; Click turns
// a grayed box to checked and never back to gray.
void TKovCheckBox::nextCheckState()
{
    Guarded([this] { Click(); });
}

TKovDbCheckBox::TKovDbCheckBox(TDataSource& source, const Caption& caption, const DBCheckBoxOptions& options)
    : TKovCheckBox(caption), DataAware(this, &source, options.DataField), options_(options)
{
    // Notes a change made by code: a field being shown is no change, and a user's choice is stored
    // by UserSets itself.
    OnClick += [this] {
        if (!ShowingField() && !chosen_)
            NoteChange();
    };
}

void TKovDbCheckBox::SetReadOnly(bool readOnly)
{
    DataLink().SetReadOnly(readOnly);
}

void TKovDbCheckBox::Input(const QString& text)
{
    if (!CanChange())
        RefuseInput(text);
    TKovCheckBox::Input(text);
}

std::optional<bool> TKovDbCheckBox::StateOf(const QString& text) const
{
    if (Lists(options_.ValueChecked, text, 0))
        return true;
    if (Lists(options_.ValueUnchecked, text, 0))
        return false;
    return std::nullopt;
}

void TKovDbCheckBox::Loaded()
{
    ConnectField();
}

void TKovDbCheckBox::UserSets(bool checked)
{
    if (!AcceptChange())
        return;
    // The field has the value before the click's handlers look at it.
    const QScopedValueRollback choosing(chosen_, true);
    // SetState would fire OnClick here, ahead of StoreChange.
    setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    StoreChange();
    OnClick();
}

void TKovDbCheckBox::ShowField(const TField* field)
{
    // Without a field the box is unchecked, but a null or unlisted value grays it. A text in both
    // lists counts as checked.
    if (!field)
        SetState(Qt::Unchecked);
    else if (field->DataType() == ftBoolean && !field->IsNull())
        SetChecked(field->AsBool());
    else if (!field->IsNull() && Lists(options_.ValueChecked, field->Text(), field->Size()))
        SetState(Qt::Checked);
    else if (!field->IsNull() && Lists(options_.ValueUnchecked, field->Text(), field->Size()))
        SetState(Qt::Unchecked);
    else
        SetState(Qt::PartiallyChecked);
}

void TKovDbCheckBox::StoreField(TField& field)
{
    // A grayed box stores as unchecked. Of "E;1" only "E" is written, though either reads back as
    // checked.
    if (field.DataType() == ftBoolean)
        field.SetValue(Checked());
    else
        field.SetText((Checked() ? options_.ValueChecked : options_.ValueUnchecked).section(';', 0, 0));
}

TRadioButton::TRadioButton(const Caption& caption, bool checked) : Control(this)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setText(TakeCaption(caption));
    setChecked(checked);
    // Connected after the initial setChecked, which therefore fires nothing. The button that loses
    // the choice is toggled too, hence the test.
    OnSignal(this, &QRadioButton::toggled, [this] {
        if (isChecked())
            OnClick();
    });
}

bool TRadioButton::Checked() const
{
    return isChecked();
}

void TRadioButton::SetChecked(bool checked)
{
    setChecked(checked);
}

QString TRadioButton::GetCaption() const
{
    return text();
}

void TRadioButton::SetCaption(const Caption& caption)
{
    setText(TakeCaption(caption));
}

QString TRadioButton::Text() const
{
    return SwitchText(Checked());
}

void TRadioButton::SetText(const QString& text)
{
    SetChecked(ParseSwitch(text).value_or(false));
}

bool TRadioButton::HasValue() const
{
    return true;
}

void TRadioButton::Click()
{
    SetChecked(true);
}

} // namespace tavelmor
