#include "ui/controls/combo_box.h"

#include "platform/whole_characters.h"
#include "platform/widgets/focus.h"
#include "platform/widgets/guarded.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>

#include <utility>

namespace tavelmor {
namespace {

constexpr int kNarrowest = 6;
constexpr int kEmptyWidth = 20;
constexpr int kWidest = 45;
constexpr int kArrowAndPadding = 34;

} // namespace

TKovComboBox::TKovComboBox(TDataSource* source, const Options& options)
    : Control(this), DataAware(this, source, options.DataField), width_(options.Width)
{
    setFocusPolicy(Qt::StrongFocus);
    setMaxVisibleItems(16);
    setSizePolicy(options.Editable && width_ == 0 ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (options.Editable) {
        setEditable(true);
        setInsertPolicy(NoInsert);
        OnSignal(lineEdit(), &QLineEdit::textEdited, [this] {
            KeepToLength();
            UserChanged(false);
        });
    }
    SetMaxLength(options.MaxLength);
    SetItems(options.Items, options.Values);
    if (!source && !options.Editable)
        SetItemIndex(options.ItemIndex);
    // The open list holds the keyboard: its Enter reaches neither the window nor this control.
    view()->installEventFilter(this);
    OnSignal(this, &QComboBox::activated, [this] {
        // Enter in the open list only picks: the window's default button would run with the entry just picked. Where
        // Enter moves on to the next field, the Enter that picked still does so. Should the press come on to the
        // window all the same, only the press that picked is marked: it comes at once. An arrow that chooses in the
        // closed list leaves Enter to the window.
        if (std::exchange(listClosed_, false)) {
            listPicked_ = true;
            RunLater(this, [this] { listPicked_ = false; });
            if (std::exchange(enterInList_, false))
                RunLater(this, [this] {
                    const FocusScope* scope = FocusScope::Of(this);
                    if (scope && scope->EnterMovesOn() && Focused())
                        FocusNext();
                });
        }
        UserChanged(true);
    });
}

TKovComboBox::TKovComboBox(const Options& options) : TKovComboBox(nullptr, options) {}

TKovComboBox::TKovComboBox(TDataSource& source, const Options& options) : TKovComboBox(&source, options) {}

void TKovComboBox::Loaded()
{
    ConnectField();
}

QStringList TKovComboBox::Items() const
{
    QStringList items;
    for (int index = 0; index < count(); ++index)
        items << itemText(index);
    return items;
}

void TKovComboBox::SetItems(const Choices& items, const QStringList& values)
{
    const QString typed = isEditable() ? Text() : QString();
    clear();
    addItems(items);
    values_ = values;
    ShowText(-1, typed);
    if (Field() && !DataLink().IsModified())
        DataLink().Reset();
    updateGeometry();
}

void TKovComboBox::AddItem(const Caption& item)
{
    const int index = ItemIndex();
    const QString text = Text();
    addItem(item.Text());
    ShowText(index, text);
    if (Field() && index < 0 && !DataLink().IsModified())
        DataLink().Reset();
    updateGeometry();
}

void TKovComboBox::AddItem(const Caption& item, const QString& value)
{
    values_.resize(count());
    values_ << value;
    AddItem(item);
}

const QStringList& TKovComboBox::Values() const
{
    return values_;
}

int TKovComboBox::Count() const
{
    return count();
}

int TKovComboBox::ItemIndex() const
{
    return isEditable() && itemText(currentIndex()) != currentText() ? findText(currentText()) : currentIndex();
}

void TKovComboBox::SetItemIndex(int index)
{
    ShowText(index < count() ? index : -1, itemText(index));
    NoteChange();
}

QString TKovComboBox::Value() const
{
    return values_.value(ItemIndex(), Text());
}

void TKovComboBox::SetValue(const QString& value)
{
    const int index = values_.isEmpty() ? findText(value) : int(values_.indexOf(value));
    if (index >= 0 && index < count())
        ShowText(index, itemText(index));
    else
        ShowText(-1, value);
    NoteChange();
}

void TKovComboBox::SetReadOnly(bool readOnly)
{
    DataLink().SetReadOnly(readOnly);
    if (isEditable())
        lineEdit()->setReadOnly(readOnly);
}

int TKovComboBox::MaxLength() const
{
    return maxLength_;
}

void TKovComboBox::SetMaxLength(int length)
{
    maxLength_ = length;
    if (isEditable())
        // Qt's own limit counts units of the text and would cut through a character outside the basic plane: it
        // leaves room for the limit's characters of any kind, and what is put in is cut to whole characters here.
        lineEdit()->setMaxLength(length > 0 ? 2 * length : std::numeric_limits<short>::max());
}

QString TKovComboBox::Text() const
{
    return isEditable() || currentIndex() >= 0 ? currentText() : placeholderText();
}

void TKovComboBox::SetText(const QString& text)
{
    ShowText(findText(text), text);
    NoteChange();
}

void TKovComboBox::Input(const QString& text)
{
    if (!CanChange())
        RefuseInput(text);
    OnDropDown();
    const int index = IndexOfInput(Items(), values_, text);
    if (index < 0 && !isEditable())
        RefuseInput(text);
    ShowText(index, index >= 0 ? itemText(index) : text);
    UserChanged(index >= 0);
}

QString TKovComboBox::SaveState() const
{
    return isEditable() ? Text() : QString::number(ItemIndex());
}

void TKovComboBox::RestoreState(const QString& state)
{
    if (isEditable())
        SetText(state);
    else
        SetItemIndex(state.toInt());
    OnChange();
}

bool TKovComboBox::HasValue() const
{
    return true;
}

QSize TKovComboBox::sizeHint() const
{
    int width = WidthOfCharacters(*this, width_ > 0 ? width_ : count() == 0 || isEditable() ? kEmptyWidth : kNarrowest);
    if (width_ == 0 && !isEditable()) {
        for (const QString& item : Items())
            width = std::max(width, fontMetrics().horizontalAdvance(item));
        width = std::min(width, WidthOfCharacters(*this, kWidest));
    }
    return {width + kArrowAndPadding, QComboBox::sizeHint().height()};
}

QSize TKovComboBox::minimumSizeHint() const
{
    return sizeHint();
}

void TKovComboBox::showPopup()
{
    if (!Guarded([this] { OnDropDown(); }))
        return;
    view()->setMinimumWidth(view()->sizeHintForColumn(0) + kArrowAndPadding);
    QComboBox::showPopup();
}

void TKovComboBox::hidePopup()
{
    // The list closes just before it reports what it picked.
    listClosed_ = true;
    RunLater(this, [this] { listClosed_ = false; });
    QComboBox::hidePopup();
}

void TKovComboBox::DoExit()
{
    // What is typed on coming back is a new word.
    typed_.Reset();
    StoreChange();
    Control::DoExit();
}

void TKovComboBox::KeyDown(KeyStroke& key)
{
    // An Enter that picked in the list and comes here all the same presses no button: where Enter moves on to the next
    // field, the pick has moved on already.
    if (key.Is(Qt::Key_Return) && std::exchange(listPicked_, false)) {
        key.Handled = true;
        return;
    }
    const bool typing =
        !key.Character.isNull() && !(key.Modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (!isEditable() && typing && (key.Character != u' ' || typed_.GoesOn())) {
        key.Handled = true;
        // As the list's own search did, what the keys find is the user's choice at once.
        if (typed_.Type(*this, key.Character))
            Q_EMIT activated(currentIndex());
        return;
    }
    if (key.Is(Qt::Key_Escape) && DataLink().IsModified()) {
        key.Handled = true;
        DataLink().Reset();
        if (isEditable())
            lineEdit()->selectAll();
    }
}

bool TKovComboBox::eventFilter(QObject* watched, QEvent* event)
{
    // The list closes and picks as the key is checked for shortcuts, before it is pressed.
    if (watched == view() && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            enterInList_ = true;
            RunLater(this, [this] { enterInList_ = false; });
        }
    }
    return QComboBox::eventFilter(watched, event);
}

void TKovComboBox::ShowField(const TField* field)
{
    SetValue(field ? field->Text() : QString());
    if (WhenDataChangeInvokeSelfChange && !values_.isEmpty() && ItemIndex() >= 0)
        OnChange();
}

void TKovComboBox::StoreField(TField& field)
{
    field.SetText(Value());
}

void TKovComboBox::ShowText(int index, const QString& text)
{
    // A list that cannot be typed into shows a value that it lacks as its placeholder.
    if (!isEditable())
        setPlaceholderText(index < 0 ? text : QString());
    setCurrentIndex(index);
    const QString shown = isEditable() && maxLength_ > 0 ? FirstCharacters(text, maxLength_) : text;
    if (isEditable())
        setEditText(shown);
    acceptedText_ = shown;
}

void TKovComboBox::KeepToLength()
{
    if (maxLength_ <= 0)
        return;
    QLineEdit& edit = *lineEdit();
    if (const CutText cut = CutToCharacters(acceptedText_, edit.text(), maxLength_); cut.text != edit.text()) {
        edit.setText(cut.text);
        edit.setCursorPosition(int(cut.caret));
    }
}

void TKovComboBox::UserChanged(bool picked)
{
    if (!AcceptChange()) {
        if (!DataSource())
            ShowText(findText(acceptedText_), acceptedText_);
        return;
    }
    acceptedText_ = Text();
    if (picked)
        StoreChange();
    OnChange();
}

} // namespace tavelmor
