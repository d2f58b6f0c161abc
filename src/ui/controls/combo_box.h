#pragma once

#include "platform/widgets/typed_search.h"
#include "ui/controls/choices.h"
#include "ui/controls/data_aware.h"

#include <QComboBox>

namespace tavelmor {

struct ComboOptions {
    Choices Items = {};
    /// What a bound field stores for each item; without them it stores the text shown.
    QStringList Values = {};
    /// The first choice of an unbound list; an editable one starts empty.
    int ItemIndex = 0;
    /// Whether the user may type a text that is not in the list.
    bool Editable = false;
    /// In characters; by default that of the longest item.
    int Width = 0;
    int MaxLength = 0;
    /// By default the field that is called like the control.
    QString DataField = {};
};

/// A combo box, bound to a field or not:
///
///     Add<TKovComboBox>("cmbBform", {.Items = {-6770, -6771, -6772}});
///     Add<TKovComboBox>("REF", prm_ds, {.Items = {"Evet", "Hayır"}, .Values = {"E", "H"}});
class TKovComboBox : public QComboBox, public Control, public DataAware {
public:
    using Options = ComboOptions;
    explicit TKovComboBox(const Options& options = {});
    explicit TKovComboBox(TDataSource& source, const Options& options = {});

    QStringList Items() const;
    /// Replaces the list. An unbound one is left without a choice; typed text stays.
    void SetItems(const Choices& items, const QStringList& values = {});
    void AddItem(const Caption& item);
    void AddItem(const Caption& item, const QString& value);
    const QStringList& Values() const;
    int Count() const;
    /// -1 when no item is chosen.
    int ItemIndex() const;
    /// From code: `OnChange` does not fire.
    void SetItemIndex(int index);
    /// What a field would store for the text shown.
    QString Value() const;
    /// Chooses the item that stores this value; any other value is shown as it stands.
    void SetValue(const QString& value);
    void SetReadOnly(bool readOnly);
    int MaxLength() const;
    void SetMaxLength(int length);

    QString Text() const override;
    void SetText(const QString& text) override;
    void Input(const QString& text) override;
    QString SaveState() const override;
    /// Fires `OnChange`, so that what depends on the choice follows.
    void RestoreState(const QString& state) override;
    bool HasValue() const override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    void showPopup() override;
    void hidePopup() override;

    /// The user chose or typed.
    Event<> OnChange;
    /// Just before the list opens.
    Event<> OnDropDown;
    /// Whether `OnChange` also fires when another record brings another item.
    bool WhenDataChangeInvokeSelfChange = false;

protected:
    void Loaded() override;
    void DoExit() override;
    void KeyDown(KeyStroke& key) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void ShowField(const TField* field) override;
    void StoreField(TField& field) override;

private:
    TKovComboBox(TDataSource* source, const Options& options);
    void ShowText(int index, const QString& text);
    void UserChanged(bool picked);
    /// What was just typed or pasted past the length goes, in whole characters.
    void KeepToLength();

    QStringList values_;
    int width_;
    int maxLength_ = 0;
    /// What was shown before the user's change, to come back when the change is refused.
    QString acceptedText_;
    /// The list has picked an entry, and the Enter that picked it may still come to the window.
    bool listPicked_ = false;
    /// The list has just closed; what it reports picked now was picked in it.
    bool listClosed_ = false;
    /// Enter has just been pressed in the open list.
    bool enterInList_ = false;
    TypedSearch typed_;
};

using TComboBox = TKovComboBox;
using TDBComboBox = TKovComboBox;

} // namespace tavelmor
