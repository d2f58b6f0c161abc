#pragma once

#include "ui/controls/choices.h"
#include "ui/controls/data_aware.h"

#include <QGroupBox>

class QButtonGroup;

namespace tavelmor {

struct RadioOptions {
    /// Without one the group has no border either, and fits after the caption of a `Field`.
    tavelmor::Caption Caption = {};
    Choices Items = {};
    /// What a bound field stores for each item; without them it stores the item's text.
    QStringList Values = {};
    /// The first choice of an unbound group.
    int ItemIndex = 0;
    /// 0 puts all items in one row.
    int Columns = 0;
    /// By default the field that is called like the control.
    QString DataField = {};
};

/// One choice of a few, bound to a field or not. It is one tab stop; the arrow keys choose.
///
///     Add<TRadioGroup>("hesapTuru", {.Caption = 509, .Items = {510, 511, 512, 705}, .ItemIndex = 3});
///     Add<TRadioGroup>("BA", tavfis_ds, {.Items = {514, 515}, .Values = {"1", "2"}});
class TRadioGroup : public QGroupBox, public Control, public DataAware {
public:
    using Options = RadioOptions;
    explicit TRadioGroup(const Options& options = {});
    TRadioGroup(TDataSource& source, const Options& options);

    const QStringList& Items() const;
    /// Replaces the items, and leaves an unbound group without a choice.
    void SetItems(const Choices& items, const QStringList& values = {});
    void SetItemEnabled(int index, bool enabled);
    /// -1 when nothing is chosen.
    int ItemIndex() const;
    void SetItemIndex(int index);
    /// What a field would store for the choice; empty without one.
    QString Value() const;
    void SetValue(const QString& value);
    void SetReadOnly(bool readOnly);

    QString GetCaption() const override;
    void SetCaption(const Caption& caption) override;
    QString Text() const override;
    void SetText(const QString& text) override;
    void Input(const QString& text) override;
    QString SaveState() const override;
    void RestoreState(const QString& state) override;
    bool HasValue() const override;

    /// The choice changed, by the user, by code or with the record.
    Event<> OnClick;

protected:
    void Loaded() override;
    void KeyDown(KeyStroke& key) override;
    void ShowField(const TField* field) override;
    void StoreField(TField& field) override;
    void paintEvent(QPaintEvent* event) override;

private:
    TRadioGroup(TDataSource* source, const Options& options);
    void UserChooses(int index);
    void ShowChoice();

    QButtonGroup* buttons_;
    QStringList items_;
    QStringList values_;
    int columns_;
    int index_ = -1;
};

using TDBRadioGroup = TRadioGroup;

} // namespace tavelmor
