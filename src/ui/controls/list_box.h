#pragma once

#include "ui/controls/choices.h"
#include "ui/controls/data_aware.h"

#include <QListWidget>

namespace tavelmor {

struct ListOptions {
    Choices Items = {};
    /// The height it asks for, in items; it takes more where there is room.
    int Lines = 8;
    /// In characters.
    int Width = 24;
    bool MultiSelect = false;
    /// More than one: the items stand in that many columns of equal width, filled from top to bottom, and the list
    /// scrolls sideways where they need more.
    int Columns = 1;
    /// Of a bound check list; by default the field that is called like the control.
    QString DataField = {};
};

/// A list of texts. Its own text is that of the current item.
class TListBox : public QListWidget, public Control {
public:
    using Options = ListOptions;
    explicit TListBox(const Options& options = {});

    QStringList Items() const;
    void SetItems(const Choices& items);
    int Count() const;
    QString Item(int index) const;
    void SetItem(int index, const QString& text);
    void AddItem(const Caption& item);
    void InsertItem(int index, const Caption& item);
    void DeleteItem(int index);
    /// Moves an item, with its check mark; it becomes the current one.
    void MoveItem(int from, int to);
    void Clear();
    /// -1 when there is no current item.
    int ItemIndex() const;
    /// From code: `OnClick` does not fire.
    void SetItemIndex(int index);
    bool Selected(int index) const;
    void SetSelected(int index, bool selected);
    /// In ascending order.
    QList<int> SelectedIndexes() const;

    QString Text() const override;
    void SetText(const QString& text) override;
    void Input(const QString& text) override;
    QString SaveState() const override;
    void RestoreState(const QString& state) override;
    bool HasValue() const override;
    /// As a double click on the current item.
    void Click() override;
    QSize sizeHint() const override;
    /// Also fits the columns to the width the list has now.
    void doItemsLayout() override;

    /// The user made another item the current one.
    Event<> OnClick;

protected:
    virtual QListWidgetItem* NewItem(const QString& text) const;

private:
    void FitColumns();

    int lines_;
    int width_;
    int columns_;
};

/// A list whose items have check marks. Its text is the checked items, separated by commas.
/// Bound to an integer field, item i is bit i of the value; items past the 32nd are not stored.
class TDBCheckListBox : public TListBox, public DataAware {
public:
    explicit TDBCheckListBox(const Options& options = {});
    explicit TDBCheckListBox(TDataSource& source, const Options& options = {});

    bool Checked(int index) const;
    void SetChecked(int index, bool checked);
    void CheckAll(bool checked);
    /// A disabled item is shown grey, and the user cannot tick or untick it; code still can.
    void SetItemEnabled(int index, bool enabled);
    bool ItemEnabled(int index) const;
    QStringList CheckedItems() const;
    /// The bits of the checked items.
    qint32 CheckResults() const;
    void SetCheckResults(qint32 mask);
    /// Checks exactly the items that the text lists, in any case: `a,C,"Alış Faturası"`. An empty text changes nothing.
    void CheckItemsByVal(const QString& text);
    void SetReadOnly(bool readOnly);

    QString Text() const override;
    void SetText(const QString& text) override;
    /// Also takes "#0,#2".
    void Input(const QString& text) override;
    QString SaveState() const override;
    void RestoreState(const QString& state) override;

    /// The user changed a check mark.
    Event<> OnClickCheck;

protected:
    void Loaded() override;
    void KeyDown(KeyStroke& key) override;
    QListWidgetItem* NewItem(const QString& text) const override;
    void ShowField(const TField* field) override;
    void StoreField(TField& field) override;

private:
    TDBCheckListBox(TDataSource* source, const Options& options);
    void UserChanged();
};

using TCheckListBox = TDBCheckListBox;

} // namespace tavelmor
