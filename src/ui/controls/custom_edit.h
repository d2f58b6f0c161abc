#pragma once

#include "platform/variant.h"
#include "platform/widgets/control.h"
#include "ui/controls/date_typing.h"
#include "ui/controls/number_typing.h"

#include <QLineEdit>

#include <optional>

namespace tavelmor {

enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };

/// Keeps `text` as a control's last value. A blank one does not replace it, unless SONDEGER/BOSGEC is set.
void SetFieldSonDeger(std::optional<QString>& lastValue, const QString& text);

/// What all single-line edits share: length, mask, number and date typing, and the value of the last exit, which
/// Ctrl+Right brings back.
class TCustomEdit : public QLineEdit, public Control {
public:
    /// As shown, separators included; empty for a mask with nothing typed. A date is shown in the session's calendar,
    /// but code always reads and writes the Gregorian one.
    QString Text() const override;
    void SetText(const QString& text) override;
    void Input(const QString& text) override;
    bool HasValue() const override;
    void Clear();
    void SelectAll();

    /// An empty or unreadable text is 0.
    Decimal AsDecimal() const;
    /// Cut towards zero.
    int AsInteger() const;
    /// Invalid for an empty or unreadable text.
    QDate AsDate() const;
    /// Shows a number, a date or a text in this edit's format; null empties it.
    void SetValue(const Variant& value);

    /// Limits what the user enters; 0 is no limit.
    int MaxLength() const;
    void SetMaxLength(int length);
    bool ReadOnly() const;
    virtual void SetReadOnly(bool readOnly);
    /// The positions of the text, as in "!99/99/0000;1;_"; `kDateMask` for a date.
    void SetEditMask(const QString& mask);
    const QString& EditMask() const;
    void SetCharCase(TEditCharCase charCase);
    /// Only the digits 0 to 9 go in: other characters are dropped as they are typed, and a text that holds one is not
    /// taken, pasted or entered.
    void SetDigitsOnly(bool digitsOnly);
    /// In characters. Unless given, it follows from the mask or the length; an edit with neither takes its row's room.
    void SetWidth(int characters);

    /// Writes the value of the last exit, and moves on.
    void SonDegerYaz();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    /// The text changed, by the user or by code.
    Event<> OnChange;

protected:
    TCustomEdit();

    /// Empty for an edit that takes any text.
    virtual std::optional<NumberTyping> Numbers() const;
    /// The user changed the text. False undoes the change.
    virtual bool UserChanged();
    /// The width that suits the kind of value; 0 to go by the length.
    virtual int NaturalWidth() const;
    /// First and last step of leaving the edit.
    virtual void ExitStarting();
    virtual void ExitDone();

    void DoEnter() override;
    void KeyDown(KeyStroke& key) override;
    void keyPressEvent(QKeyEvent* event) override;

    /// Shows the text as it stands.
    void ShowText(const QString& text);
    /// Gives a grouped number the format for its focus state.
    void Reformat();
    /// Keeps the text as the one that Ctrl+Right and Escape bring back. An edit that is left drops its selection
    /// before its exit event, whose handler may keep the focus here and select the text to be typed over.
    void RememberText();
    const std::optional<QString>& LastValue() const;
    bool HoldsDate() const;
    /// Completes a half-typed date from today's and returns it; invalid when there is no such day.
    QDate CompleteTypedDate();
    /// Keeps the focus here, silently, with the text selected.
    [[noreturn]] void RefuseExit();
    void UpdateWidth();

private:
    bool FilterNumberKey(const NumberTyping& numbers, QChar character);
    static qsizetype NonDigits(const QString& text);
    void PadDatePart();
    void TextEdited();
    void TextChanged();
    void ReplaceAsUser(const QString& text);
    QString Cased(const QString& text) const;
    int WidthInCharacters() const;

    QString editMask_;
    QString notifiedText_;
    std::optional<QString> lastValue_;
    TEditCharCase charCase_ = ecNormal;
    int maxLength_ = 0;
    int width_ = 0;
    /// The change under way is a typed key, not a paste.
    bool typing_ = false;
    bool digitsOnly_ = false;
};

} // namespace tavelmor
