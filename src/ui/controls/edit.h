#pragma once

#include "ui/controls/custom_edit.h"

namespace tavelmor {

/// What a `TKovEdit` takes.
enum TTypeOfField { taByte, taChar, taDouble, taInteger, taString };

struct EditOptions {
    TTypeOfField TypeOfField = taString;
    /// 0 takes the type's own: 3 for a byte, 1 for a character, 24 for an amount, 7 for an integer.
    int MaxLength = 0;
    /// Of a `taDouble`; 0 for as many as needed.
    int Decimals = 0;
    /// Takes the decimals from the user's display settings.
    TNDSType NDSType = ndstNone;
    /// Whether thousands are separated.
    bool Comma = false;
    QString EditMask = {};
    /// In characters.
    int Width = 0;
    /// A read-only edit is a display, and Tab passes it by.
    bool ReadOnly = false;
    TEditCharCase CharCase = ecNormal;
    bool Password = false;
    QString Text = {};
};

/// The options of an amount: `Add<TKovEdit>("Tutar", AmountEdit())`.
EditOptions AmountEdit(TNDSType kind = ndstTutar);

/// The edit for numbers, codes and short texts. In a text, Escape brings back the value of the last exit.
class TKovEdit : public TCustomEdit {
public:
    using Options = EditOptions;
    explicit TKovEdit(const Options& options = {});

    TTypeOfField TypeOfField() const;
    /// Also aligns: numbers right, texts left.
    void SetTypeOfField(TTypeOfField type);
    int Decimals() const;
    void SetDecimals(int decimals);
    void SetComma(bool comma);
    void SetNDSType(TNDSType type);

protected:
    void Loaded() override;
    void DoExit() override;
    void KeyDown(KeyStroke& key) override;
    std::optional<NumberTyping> Numbers() const override;
    int NaturalWidth() const override;

private:
    TTypeOfField type_ = taString;
    TNDSType ndsType_;
    TNDSOndalikTipi zeros_ = notTamGoster;
    int decimals_;
    bool comma_;
};

using TEdit = TKovEdit;

/// An edit with a mask. With a date mask, leaving it completes the date from today's and refuses one that is none.
class TKovMaskEdit : public TCustomEdit {
public:
    using Options = EditOptions;
    explicit TKovMaskEdit(const Options& options = {});

    /// Whether a date may stay empty; otherwise it becomes today.
    bool AllowNullDate = true;

protected:
    void DoExit() override;

private:
    void CheckDate();
};

/// A mask edit with the date mask: `AsDate()` and `SetValue(date)`.
class TDateEdit : public TKovMaskEdit {
public:
    explicit TDateEdit(QDate date = {});
};

/// A tab stop that cannot be seen. Placed after the last field, its `OnEnter` saves the record or closes the window.
/// Only Tab from that field reaches it: Shift+Tab passes it by.
class TShadowEdit : public QWidget, public Control {
public:
    TShadowEdit();

    /// Where entering it is refused, as a save that the server refused, and the focus has stayed on it, the focus goes
    /// back to the field before it: nobody can type where nothing shows.
    void DoEnter() override;
};

} // namespace tavelmor
