#pragma once

#include "ui/controls/data_aware.h"

#include <QCheckBox>
#include <QRadioButton>

#include <optional>

namespace tavelmor {

/// A check box: `Add<TKovCheckBox>("BakiyeSifir", 744, true)`. Its text is "on" or "off".
class TKovCheckBox : public QCheckBox, public Control {
public:
    explicit TKovCheckBox(const Caption& caption = {}, bool checked = false);

    bool Checked() const;
    void SetChecked(bool checked);

    QString GetCaption() const override;
    void SetCaption(const Caption& caption) override;
    QString Text() const override;
    void SetText(const QString& text) override;
    void Input(const QString& text) override;
    bool HasValue() const override;
    /// Toggles it as the user does.
    void Click() override;

    /// The state changed, by the user or by code.
    Event<> OnClick;

protected:
    virtual void UserSets(bool checked);
    void SetState(Qt::CheckState state);
    void nextCheckState() override;
};

using TCheckBox = TKovCheckBox;

struct DBCheckBoxOptions {
    /// The texts that stand for each state, separated by ";". The first one is what is stored.
    QString ValueChecked = "E";
    QString ValueUnchecked = "H";
    /// By default the field that is called like the control.
    QString DataField = {};
};

/// A check box on a field: `Add<TKovDbCheckBox>("REF", prm_ds, 541)`. It is grayed for a null or an unknown value.
class TKovDbCheckBox : public TKovCheckBox, public DataAware {
public:
    TKovDbCheckBox(TDataSource& source, const Caption& caption, const DBCheckBoxOptions& options = {});

    void SetReadOnly(bool readOnly);
    void Input(const QString& text) override;
    /// Checked for one of the texts that stand for checked, unchecked for one of the others; none for another text.
    std::optional<bool> StateOf(const QString& text) const;

protected:
    void Loaded() override;
    void UserSets(bool checked) override;
    void ShowField(const TField* field) override;
    void StoreField(TField& field) override;

private:
    DBCheckBoxOptions options_;
    bool chosen_ = false;
};

using TDBCheckBox = TKovDbCheckBox;

/// One of several choices that lie apart from each other; those with the same parent exclude one another.
class TRadioButton : public QRadioButton, public Control {
public:
    explicit TRadioButton(const Caption& caption = {}, bool checked = false);

    bool Checked() const;
    void SetChecked(bool checked);

    QString GetCaption() const override;
    void SetCaption(const Caption& caption) override;
    QString Text() const override;
    void SetText(const QString& text) override;
    bool HasValue() const override;
    void Click() override;

    /// It became the chosen one, by the user or by code.
    Event<> OnClick;
};

} // namespace tavelmor
