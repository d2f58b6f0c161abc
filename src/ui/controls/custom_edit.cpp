#include "ui/controls/custom_edit.h"

#include "core/lib/special_parameters.h"
#include "platform/formats.h"
#include "platform/turkish_text.h"
#include "platform/whole_characters.h"
#include "platform/widgets/guarded.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScopedValueRollback>

namespace tavelmor {
namespace {

/// A longer edit starts at this width, and takes what room its row has.
constexpr int kWidestFixed = 24;
constexpr int kNarrowestGrowing = 12;
constexpr int kPadding = 14;

} // namespace

void SetFieldSonDeger(std::optional<QString>& lastValue, const QString& text)
{
    if (!text.trimmed().isEmpty() || GetPrgParamBool("SONDEGER", "BOSGEC"))
        lastValue = text;
}

TCustomEdit::TCustomEdit() : Control(this)
{
    OnSignal(this, &QLineEdit::textEdited, [this] { TextEdited(); });
    OnSignal(this, &QLineEdit::textChanged, [this] { TextChanged(); });
    UpdateWidth();
}

QString TCustomEdit::Text() const
{
    if (editMask_.isEmpty())
        return text();
    if (std::ranges::none_of(text(), [](QChar character) { return character.isLetterOrNumber(); }))
        return {};
    QString shown = displayText().replace('_', ' ');
    while (shown.endsWith(' '))
        shown.chop(1);
    return HoldsDate() ? FromLocalDateText(shown) : shown;
}

void TCustomEdit::SetText(const QString& text)
{
    if (text == Text())
        return;
    const QDate date = HoldsDate() ? ParseDate(text) : QDate();
    ShowText(date.isValid() ? FormatDate(date) : Cased(text));
    Reformat();
}

void TCustomEdit::Input(const QString& text)
{
    if (ReadOnly())
        RefuseInput(text);
    QString entered = Cased(text);
    if (const auto numbers = Numbers(); numbers && !text.trimmed().isEmpty()) {
        // A point only groups thousands: "1234.56" is no amount, as a cell and a paste refuse it, where it would
        // become 123.456,00.
        const std::optional<Decimal> value = PointsGroupThousands(text) ? ParseNumber(text) : std::nullopt;
        if (!value || !NumberTyping::Holds(*value) || (!numbers->Signed && *value < 0))
            RefuseInput(text);
        // Leading zeros of a code or a month stay as they are.
        const bool asTyped = numbers->Fit(*value) == *value && !text.contains(kThousandSeparator);
        entered = asTyped ? text.trimmed() : FormatPlain(numbers->Fit(*value));
        if (maxLength_ > 0 && entered.size() > maxLength_)
            RefuseInput(text);
    } else if (HoldsDate() && !text.trimmed().isEmpty()) {
        if (const QDate date = ParseDate(text); date.isValid())
            entered = FormatDate(date);
        else if (std::ranges::any_of(text, [](QChar character) { return character.isLetter(); }))
            RefuseInput(text);
    } else if (maxLength_ > 0 && editMask_.isEmpty()) {
        entered = FirstCharacters(entered, maxLength_);
    }
    if (digitsOnly_ && NonDigits(entered) > 0)
        RefuseInput(text);
    if (!UserChanged())
        RefuseInput(text);
    ShowText(entered);
    Reformat();
}

bool TCustomEdit::HasValue() const
{
    return true;
}

void TCustomEdit::Clear()
{
    SetText({});
}

void TCustomEdit::SelectAll()
{
    // With the caret at the start, typing over a mask begins at its first position.
    if (editMask_.isEmpty())
        selectAll();
    else
        setSelection(int(displayText().size()), -int(displayText().size()));
}

Decimal TCustomEdit::AsDecimal() const
{
    return ParseNumber(Text()).value_or(0);
}

int TCustomEdit::AsInteger() const
{
    return int(AsDecimal().ToInteger());
}

QDate TCustomEdit::AsDate() const
{
    return ParseDate(Text());
}

void TCustomEdit::SetValue(const Variant& value)
{
    SetText(value.IsDate() && HoldsDate() ? FormatDate(value.AsDate()) : value.AsString());
}

int TCustomEdit::MaxLength() const
{
    return maxLength_;
}

void TCustomEdit::SetMaxLength(int length)
{
    // Qt's own limit would cut a number as its separators are put in.
    maxLength_ = length;
    UpdateWidth();
}

bool TCustomEdit::ReadOnly() const
{
    return isReadOnly();
}

void TCustomEdit::SetReadOnly(bool readOnly)
{
    setReadOnly(readOnly);
    QPalette shaded;
    if (readOnly)
        shaded.setColor(QPalette::Base, shaded.color(QPalette::Disabled, QPalette::Base));
    setPalette(shaded);
}

void TCustomEdit::SetEditMask(const QString& mask)
{
    if (mask == editMask_)
        return;
    editMask_ = mask;
    setInputMask(ToQtInputMask(mask));
    UpdateWidth();
}

const QString& TCustomEdit::EditMask() const
{
    return editMask_;
}

void TCustomEdit::SetCharCase(TEditCharCase charCase)
{
    charCase_ = charCase;
}

void TCustomEdit::SetWidth(int characters)
{
    width_ = characters;
    UpdateWidth();
}

void TCustomEdit::SonDegerYaz()
{
    if (ReadOnly())
        return;
    ReplaceAsUser(lastValue_.value_or(QString()));
    FocusNext();
}

int TCustomEdit::WidthInCharacters() const
{
    if (width_ > 0)
        return width_;
    if (!editMask_.isEmpty())
        return int(displayText().size());
    if (NaturalWidth() > 0)
        return NaturalWidth();
    // Capital letters are wider than digits, and a short code has no narrow ones to make up for it.
    return maxLength_ > 0 && maxLength_ <= kWidestFixed ? maxLength_ + (Numbers() ? 0 : 2) : 0;
}

void TCustomEdit::UpdateWidth()
{
    setSizePolicy(WidthInCharacters() > 0 ? QSizePolicy::Fixed : QSizePolicy::Expanding, QSizePolicy::Fixed);
    updateGeometry();
}

QSize TCustomEdit::sizeHint() const
{
    const int characters = WidthInCharacters() > 0 ? WidthInCharacters() : kWidestFixed;
    return {WidthOfCharacters(*this, characters) + kPadding, QLineEdit::sizeHint().height()};
}

QSize TCustomEdit::minimumSizeHint() const
{
    return {std::min(sizeHint().width(), WidthOfCharacters(*this, kNarrowestGrowing)), sizeHint().height()};
}

std::optional<NumberTyping> TCustomEdit::Numbers() const
{
    return std::nullopt;
}

bool TCustomEdit::UserChanged()
{
    return true;
}

int TCustomEdit::NaturalWidth() const
{
    return 0;
}

void TCustomEdit::ExitStarting() {}

void TCustomEdit::ExitDone() {}

void TCustomEdit::DoEnter()
{
    SelectAll();
    Control::DoEnter();
}

void TCustomEdit::KeyDown(KeyStroke& key)
{
    if (key.Is(Qt::Key_Right, Qt::ControlModifier) && lastValue_) {
        key.Handled = true;
        SonDegerYaz();
    }
}

void TCustomEdit::keyPressEvent(QKeyEvent* event)
{
    Guarded([&] {
        const KeyStroke key(*event);
        const bool erases = key.Key == Qt::Key_Backspace || key.Key == Qt::Key_Delete;
        if (!key.Character.isNull() && !ReadOnly()) {
            if (digitsOnly_ && key.Character.isPrint() && !(key.Character >= '0' && key.Character <= '9'))
                return;
            if (const auto numbers = Numbers(); numbers && !FilterNumberKey(*numbers, key.Character))
                return;
            if (HoldsDate() && QStringLiteral("./-,").contains(key.Character))
                return PadDatePart();
        }
        if (erases && !hasSelectedText() && !ReadOnly() && editMask_.isEmpty()) {
            // The number puts back a separator that Delete or Backspace takes: Delete before one takes the digit after
            // it, Backspace after one the digit before it.
            const bool forward = key.Key == Qt::Key_Delete;
            const int taken = forward ? cursorPosition() : cursorPosition() - 1;
            const auto numbers = Numbers();
            if (numbers && numbers->Grouped && taken >= 0 && text().mid(taken, 1) == kThousandSeparator)
                forward ? cursorForward(false) : cursorBackward(false);
        }
        const QScopedValueRollback typing(typing_, erases || !key.Character.isNull());
        QLineEdit::keyPressEvent(event);
    });
}

qsizetype TCustomEdit::NonDigits(const QString& text)
{
    return std::ranges::count_if(text, [](QChar character) { return character < '0' || character > '9'; });
}

void TCustomEdit::SetDigitsOnly(bool digitsOnly)
{
    digitsOnly_ = digitsOnly;
}

bool TCustomEdit::FilterNumberKey(const NumberTyping& numbers, QChar character)
{
    if (character == '+') {
        // Multiplying gives what appending "000" gives, and also works for an amount that shows decimals.
        const QString thousands = FormatPlain(AsDecimal() * 1000);
        if (numbers.PlusIsThousand && !AsDecimal().IsZero() && (maxLength_ == 0 || thousands.size() <= maxLength_) &&
            NumberTyping::Holds(AsDecimal() * 1000)) {
            ReplaceAsUser(thousands);
            end(false);
        }
        return false;
    }
    const int caret = hasSelectedText() ? selectionStart() : cursorPosition();
    return numbers.Accepts(character, text().remove(caret, selectionLength()), caret);
}

void TCustomEdit::PadDatePart()
{
    // "1." is the first of the month, not the start of a day in the teens.
    constexpr int kPartLength = 3;
    const int caret = cursorPosition();
    QString shown = displayText();
    if (caret >= 2 * kPartLength || caret % kPartLength != 1 || hasSelectedText())
        return;
    shown.replace(caret - 1, 2, QString('0') + shown[caret - 1]);
    if (UserChanged()) {
        setText(shown);
        setCursorPosition(caret + 2);
    }
}

void TCustomEdit::TextEdited()
{
    QString edited = editMask_.isEmpty() ? text() : displayText();
    int caret = cursorPosition();
    const auto numbers = editMask_.isEmpty() ? Numbers() : std::nullopt;
    // A field of digits only takes no other character by a paste either, as "0 212" for an area code; what it held
    // before is not looked at.
    if (digitsOnly_ && !typing_ && NonDigits(edited) > NonDigits(notifiedText_))
        return ShowText(notifiedText_);
    if (numbers && !typing_ && !edited.isEmpty()) {
        // A pasted text that is no number, or one that no amount column could hold, is not taken, as one that is too
        // long; nor is one whose point stands between no thousands, as "1234.5" that a workbook of another language
        // copies, which would become 12.345. The points that the amount held are its own grouping, which a digit
        // pasted among them leaves to be grouped again.
        const QString pastedText = QGuiApplication::clipboard()->text().trimmed();
        const bool foreignPoint =
            !PointsGroupThousands(edited) && !PointsGroupThousands(pastedText) && edited.contains(pastedText);
        const std::optional<Decimal> pasted = foreignPoint ? std::nullopt : ParseNumber(edited);
        if (!pasted || !NumberTyping::Holds(numbers->Fit(*pasted)) || (!numbers->Signed && *pasted < 0))
            return ShowText(notifiedText_);
        edited = FormatPlain(numbers->Fit(*pasted));
        caret = int(edited.size());
    }
    const qsizetype length = CharacterCount(edited) - (numbers ? edited.count(kThousandSeparator) : 0);
    if (const int excess = int(length) - maxLength_; maxLength_ > 0 && excess > 0 && editMask_.isEmpty()) {
        if (numbers && !typing_)
            return ShowText(notifiedText_);
        // Only what was just put in goes, in whole characters; a longer text that code put there can still be
        // shortened.
        const int put = std::clamp(int(edited.size() - notifiedText_.size()), 0, caret);
        int cut = 0;
        for (int taken = 0; taken < excess && cut < put; ++taken) {
            const bool pair =
                cut + 2 <= put && edited[caret - cut - 1].isLowSurrogate() && edited[caret - cut - 2].isHighSurrogate();
            cut += pair ? 2 : 1;
        }
        caret -= cut;
        edited.remove(caret, cut);
    }
    if (numbers && numbers->Grouped)
        edited = Regroup(edited, caret);
    edited = Cased(edited);
    if (UserChanged() && edited != (editMask_.isEmpty() ? text() : displayText())) {
        setText(edited);
        setCursorPosition(caret);
    }
}

void TCustomEdit::TextChanged()
{
    if (std::exchange(notifiedText_, Text()) != Text())
        OnChange();
}

void TCustomEdit::ReplaceAsUser(const QString& text)
{
    if (UserChanged()) {
        ShowText(text);
        Reformat();
    }
}

void TCustomEdit::ShowText(const QString& text)
{
    // The change event fires outside Qt's signal, so that what a handler raises reaches whoever set the text.
    {
        const QSignalBlocker quiet(this);
        setText(HoldsDate() ? ToLocalDateText(text) : text);
        if (!Focused() || !editMask_.isEmpty())
            home(false);
    }
    TextChanged();
}

void TCustomEdit::Reformat()
{
    const auto numbers = Numbers();
    if (!numbers || !numbers->Grouped || Text().trimmed().isEmpty())
        return;
    if (const QString formatted = numbers->Format(AsDecimal(), Focused()); formatted != Text())
        ShowText(formatted);
}

void TCustomEdit::RememberText()
{
    SetFieldSonDeger(lastValue_, Text());
}

const std::optional<QString>& TCustomEdit::LastValue() const
{
    return lastValue_;
}

bool TCustomEdit::HoldsDate() const
{
    return IsDateMask(editMask_);
}

QDate TCustomEdit::CompleteTypedDate()
{
    const QDate date = ReadTypedDate(displayText());
    if (date.isValid())
        ShowText(FormatDate(date));
    return date;
}

void TCustomEdit::RefuseExit()
{
    SelectAll();
    Abort();
}

QString TCustomEdit::Cased(const QString& text) const
{
    if (charCase_ == ecNormal)
        return text;
    return charCase_ == ecUpperCase ? TurkishUpper(text) : TurkishLower(text);
}

} // namespace tavelmor
