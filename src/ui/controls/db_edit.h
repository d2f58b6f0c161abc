#pragma once

#include "core/lib/lookup.h"
#include "ui/controls/custom_edit.h"
#include "ui/controls/data_aware.h"

namespace tavelmor {

struct DBEditOptions {
    /// By default the field that is called like the control.
    QString DataField = {};
    /// Takes the decimals of a number from the user's display settings.
    TNDSType NDSType = ndstNone;
    /// Of a `TDBNumber` without `NDSType`; 0 for as many as needed.
    int Decimals = 0;
    /// How a `TDBNEdit` without `NDSType` shows a number, such as "#,##0.00".
    QString DisplayFormat = {};
    /// 0 takes the field's.
    int MaxLength = 0;
    QString EditMask = {};
    /// In characters; by default it follows the field.
    int Width = 0;
    /// A read-only edit is a display, and Tab passes it by.
    bool ReadOnly = false;
    TEditCharCase CharCase = ecNormal;
};

/// What the bound edits share. A text that the field cannot take keeps the focus; Escape shows the field again.
class TDBCustomEdit : public TCustomEdit, public DataAware {
public:
    using Options = DBEditOptions;

    void SetText(const QString& text) override;
    void SetReadOnly(bool readOnly) override;
    void SetNDSType(TNDSType type);

protected:
    TDBCustomEdit(TDataSource* source, const Options& options);

    void Loaded() override;
    void DoEnter() override;
    void DoExit() override;
    void KeyDown(KeyStroke& key) override;
    bool UserChanged() override;
    /// Shows the field anew, unless the edit holds something that is not stored yet.
    void Refresh();
    /// The decimals that the user's settings give, if the edit goes by them.
    std::optional<int> SettingPlaces() const;
    TNDSOndalikTipi Zeros() const;

private:
    TNDSType ndsType_;
    NumberDisplay display_;
};

/// The bound edit for text, number and date fields: `Add<TDBNEdit>("HES_KOD", tavfis_ds)`.
class TDBNEdit : public TDBCustomEdit {
public:
    explicit TDBNEdit(TDataSource& source, const Options& options = {});
    TDBNEdit(TDataSource& source, const QString& field);
    /// To be bound later.
    explicit TDBNEdit(const Options& options = {});

    /// Anonymised personal data cannot be edited, whatever the window enables.
    bool IsKVKKAnonim() const;
    void SetIsKVKKAnonim(bool anonymous);
    void SetEnabled(bool enabled) override;

    /// What Ctrl+Down shows.
    QuickViewRequest QuickView;

protected:
    void DoEnter() override;
    void KeyDown(KeyStroke& key) override;
    std::optional<NumberTyping> Numbers() const override;
    int NaturalWidth() const override;
    void ShowField(const TField* field) override;
    void StoreField(TField& field) override;

private:
    void SuitField(const TField& field);
    QString NumberText(const TField& field) const;

    Options options_;
    TFieldType type_ = ftUnknown;
    int fieldLength_ = 0;
    bool anonymous_ = false;
};

using TDBEdit = TDBNEdit;

/// The bound edit for amounts, which separates thousands as they are typed.
class TDBNumber : public TDBCustomEdit {
public:
    explicit TDBNumber(TDataSource& source, const Options& options = {});
    TDBNumber(TDataSource& source, const QString& field);
    /// To be bound later.
    explicit TDBNumber(const Options& options = {});

    void SetDecimals(int decimals);

protected:
    std::optional<NumberTyping> Numbers() const override;
    int NaturalWidth() const override;
    void ShowField(const TField* field) override;
    void StoreField(TField& field) override;

private:
    TDBNumber(TDataSource* source, const Options& options);

    int decimals_;
};

} // namespace tavelmor
