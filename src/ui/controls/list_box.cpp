/*
 * Shows a list of texts, and on top of it a list with check marks that can be bound to an integer
 * field. Code that changes items, the current row or check marks blocks the widget's signals
 * meanwhile, so the handlers connected in the constructors react to the user. A user's tick goes
 * through `UserChanged`, which asks `AcceptChange`, stores the change and then fires
 * `OnClickCheck`. In the other direction `ShowField` turns the field's bits into check marks.
 */
#include "ui/controls/list_box.h"

#include "platform/widgets/guarded.h"

#include <QRegularExpression>
#include <QStyle>

#include <algorithm>

namespace tavelmor {
namespace {

constexpr int kMaskBits = 32;

/// Entries are separated by commas or blanks; one in double quotes is kept whole.
QStringList SplitEntries(const QString& text)
{
    static const QRegularExpression entry(R"x("((?:[^"]|"")*)"|([^,\s]+))x");
    QStringList entries;
    // Only one of the two groups captures in a match, so adding them gives the entry. The quoted
    // form `"a ""b"""` becomes `a "b"`.
    for (const QRegularExpressionMatch& match : entry.globalMatch(text))
        entries << match.captured(1).replace("\"\"", "\"") + match.captured(2);
    entries.removeAll(QString());
    return entries;
}

// The reverse of `SplitEntries`: the entries `a` and `b c` become `a,"b c"`, which splits into the
// same two again.
QString JoinEntries(QStringList entries)
{
    static const QRegularExpression needsQuotes(R"([,\s"])");
    for (QString& entry : entries) {
        if (entry.contains(needsQuotes))
            entry = '"' + entry.replace("\"", "\"\"") + '"';
    }
    return entries.join(',');
}

} // namespace

TListBox::TListBox(const Options& options)
    : Control(this), lines_(options.Lines), width_(options.Width), columns_(std::max(1, options.Columns))
{
    setUniformItemSizes(true);
    if (columns_ > 1) {
        setFlow(TopToBottom);
        setWrapping(true);
        setResizeMode(Adjust);
    }
    setSelectionMode(options.MultiSelect ? ExtendedSelection : SingleSelection);
    SetItems(options.Items);
    OnSignal(this, &QListWidget::currentRowChanged, [this] { OnClick(); });
    OnSignal(this, &QListWidget::itemDoubleClicked, [this] { OnDblClick(); });
}

QStringList TListBox::Items() const
{
    QStringList items;
    for (int index = 0; index < count(); ++index)
        items << Item(index);
    return items;
}

void TListBox::SetItems(const Choices& items)
{
    Clear();
    for (const QString& text : items)
        AddItem(text);
}

int TListBox::Count() const
{
    return count();
}

QString TListBox::Item(int index) const
{
    // Qt returns null for an index out of range, so `Text` is empty when there is no current item.
    return item(index) ? item(index)->text() : QString();
}

void TListBox::SetItem(int index, const QString& text)
{
    const QSignalBlocker quiet(this);
    if (item(index))
        item(index)->setText(text);
}

void TListBox::AddItem(const Caption& item)
{
    InsertItem(count(), item);
}

void TListBox::InsertItem(int index, const Caption& item)
{
    const QSignalBlocker quiet(this);
    insertItem(index, NewItem(item.Text()));
}

void TListBox::DeleteItem(int index)
{
    const QSignalBlocker quiet(this);
    // `takeItem` passes ownership to the caller, so the item must be deleted here. Out of range it
    // gives null, and deleting that does nothing.
    delete takeItem(index);
}

void TListBox::MoveItem(int from, int to)
{
    const QSignalBlocker quiet(this);
    if (item(from) && item(to)) {
        // The item is taken out before it is inserted, so `to` is its final place: moving 0 to 2
        // in a, b, c gives b, c, a.
        insertItem(to, takeItem(from));
        SetItemIndex(to);
    }
}

void TListBox::Clear()
{
    const QSignalBlocker quiet(this);
    clear();
}

int TListBox::ItemIndex() const
{
    return currentRow();
}

void TListBox::SetItemIndex(int index)
{
    // This silences only the widget's own signals; the selection model's still reach the view,
    // which repaints.
    const QSignalBlocker quiet(this);
    setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
}

bool TListBox::Selected(int index) const
{
    return item(index) && item(index)->isSelected();
}

void TListBox::SetSelected(int index, bool selected)
{
    if (item(index))
        item(index)->setSelected(selected);
}

QList<int> TListBox::SelectedIndexes() const
{
    QList<int> indexes;
    for (int index = 0; index < count(); ++index) {
        if (Selected(index))
            indexes << index;
    }
    return indexes;
}

QString TListBox::Text() const
{
    return Item(ItemIndex());
}

void TListBox::SetText(const QString& text)
{
    SetItemIndex(IndexOfChoice(Items(), text));
}

void TListBox::Input(const QString& text)
{
    const int index = IndexOfChoice(Items(), text);
    if (index < 0)
        RefuseInput(text);
    SetItemIndex(index);
    // `SetItemIndex` is silent, so the event is fired here, as for a choice made by the user.
    OnClick();
}

QString TListBox::SaveState() const
{
    return QString::number(ItemIndex());
}

void TListBox::RestoreState(const QString& state)
{
    // A state that is not a number reads as 0, the first item.
    SetItemIndex(state.toInt());
}

bool TListBox::HasValue() const
{
    return true;
}

void TListBox::Click()
{
    OnDblClick();
}

QSize TListBox::sizeHint() const
{
    const int border = 2 * frameWidth() + 4;
    // With a font 16 pixels high, 8 lines and a frame of 1, the height is (16 + 2) * 8 + 6 = 150.
    return {WidthOfCharacters(*this, width_) + border, (fontMetrics().height() + 2) * lines_ + border};
}

QListWidgetItem* TListBox::NewItem(const QString& text) const
{
    return new QListWidgetItem(text);
}

void TListBox::doItemsLayout()
{
    // The grid has to be set before the base class places the items by it.
    FitColumns();
    QListWidget::doItemsLayout();
}

void TListBox::FitColumns()
{
    if (columns_ <= 1)
        return;
    // A row as high as its text or its check mark, whichever is higher; the columns share the width.
    const int mark = style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, this);
    const int row = std::max(fontMetrics().height(), mark) + 2;
    // A width of 300 in 3 columns gives cells of 100. At least 1 is kept because an empty size
    // would switch Qt's grid off.
    setGridSize({std::max(1, contentsRect().width() / columns_), row});
}

TDBCheckListBox::TDBCheckListBox(TDataSource* source, const Options& options)
    : TListBox({.Lines = options.Lines, .Width = options.Width, .Columns = options.Columns}),
      DataAware(this, source, options.DataField)
{
    // Filled here and not through the base constructor, where the virtual `NewItem` would still be
    // that of `TListBox` and the items would get no check marks.
    SetItems(options.Items);
    connect(this, &QListWidget::itemChanged, this, [this](QListWidgetItem* changed) {
        Guarded([&] {
            // Qt has already changed the mark when this runs, so an unbound list that may not be
            // changed gets it turned back.
            if (!DataSource() && !CanChange())
                SetChecked(row(changed), !Checked(row(changed)));
            else
                UserChanged();
        });
    });
}

TDBCheckListBox::TDBCheckListBox(const Options& options) : TDBCheckListBox(nullptr, options) {}

TDBCheckListBox::TDBCheckListBox(TDataSource& source, const Options& options) : TDBCheckListBox(&source, options) {}

void TDBCheckListBox::Loaded()
{
    ConnectField();
}

bool TDBCheckListBox::Checked(int index) const
{
    return item(index) && item(index)->checkState() == Qt::Checked;
}

void TDBCheckListBox::SetChecked(int index, bool checked)
{
    // An index out of range is ignored, and a mark that already stands as wanted does not count as
    // a change.
    if (!item(index) || Checked(index) == checked)
        return;
    const QSignalBlocker quiet(this);
    item(index)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    NoteChange();
}

void TDBCheckListBox::CheckAll(bool checked)
{
    for (int index = 0; index < count(); ++index)
        SetChecked(index, checked);
}

void TDBCheckListBox::SetItemEnabled(int index, bool enabled)
{
    if (QListWidgetItem* made = item(index); made && ItemEnabled(index) != enabled) {
        const QSignalBlocker quiet(this);
        made->setFlags(enabled ? made->flags() | Qt::ItemIsEnabled : made->flags() & ~Qt::ItemIsEnabled);
    }
}

bool TDBCheckListBox::ItemEnabled(int index) const
{
    return item(index) && item(index)->flags().testFlag(Qt::ItemIsEnabled);
}

QStringList TDBCheckListBox::CheckedItems() const
{
    QStringList items;
    for (int index = 0; index < count(); ++index) {
        if (Checked(index))
            items << Item(index);
    }
    return items;
}

qint32 TDBCheckListBox::CheckResults() const
{
    quint32 mask = 0;
    // Items 0 and 2 give 1 + 4 = 5. The unsigned mask lets item 31 use the sign bit, and bits past
    // the last item stay 0.
    for (int bit = 0; bit < kMaskBits; ++bit)
        mask |= quint32(Checked(bit)) << bit;
    return qint32(mask);
}

void TDBCheckListBox::SetCheckResults(qint32 mask)
{
    // The index is tested first because shifting a 32-bit value by 32 or more is undefined. Items
    // from 32 on end up unchecked.
    for (int index = 0; index < count(); ++index)
        SetChecked(index, index < kMaskBits && (quint32(mask) >> index & 1));
}

void TDBCheckListBox::CheckItemsByVal(const QString& text)
{
    if (!text.isEmpty())
        SetText(text);
}

void TDBCheckListBox::SetReadOnly(bool readOnly)
{
    DataLink().SetReadOnly(readOnly);
}

QString TDBCheckListBox::Text() const
{
    return JoinEntries(CheckedItems());
}

void TDBCheckListBox::SetText(const QString& text)
{
    // Cleared first, so that only the listed items are checked in the end. An entry that is not in
    // the list has index -1, which `SetChecked` ignores.
    CheckAll(false);
    const QStringList items = Items();
    for (const QString& entry : SplitEntries(text))
        SetChecked(IndexOfChoice(items, entry), true);
}

void TDBCheckListBox::Input(const QString& text)
{
    // An unknown item, or a change to one that the user cannot tick, refuses the whole text.
    const QStringList items = Items();
    QList<int> wanted;
    for (const QString& entry : SplitEntries(text))
        wanted << IndexOfChoice(items, entry);
    bool refused = !CanChange() || wanted.contains(-1);
    // A disabled item must keep its mark: if B is disabled and checked, the text `a,c` is refused
    // because it would untick B.
    for (int index = 0; index < count() && !refused; ++index)
        refused = !ItemEnabled(index) && Checked(index) != wanted.contains(index);
    if (refused)
        RefuseInput(text);
    SetText(text);
    // `SetText` raises no signal, so the change is reported here as a user's tick would be.
    UserChanged();
}

QString TDBCheckListBox::SaveState() const
{
    return Text();
}

void TDBCheckListBox::RestoreState(const QString& state)
{
    SetText(state);
}

void TDBCheckListBox::KeyDown(KeyStroke& key)
{
    // Without a pending change Escape is left unhandled here.
    if (key.Is(Qt::Key_Escape) && DataLink().IsModified()) {
        key.Handled = true;
        DataLink().Reset();
    }
}

QListWidgetItem* TDBCheckListBox::NewItem(const QString& text) const
{
    QListWidgetItem* made = TListBox::NewItem(text);
    made->setCheckState(Qt::Unchecked);
    return made;
}

void TDBCheckListBox::ShowField(const TField* field)
{
    // Without a field all marks are cleared. The cast keeps the low 32 bits, so 2147483648 checks
    // item 31 alone.
    SetCheckResults(field ? qint32(field->AsInt64()) : 0);
}

void TDBCheckListBox::StoreField(TField& field)
{
    field.SetValue(CheckResults());
}

void TDBCheckListBox::UserChanged()
{
    // A change that is not accepted is neither stored nor announced.
    if (!AcceptChange())
        return;
    StoreChange();
    OnClickCheck();
}

} // namespace tavelmor
