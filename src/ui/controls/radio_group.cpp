/*
 * Shows choices as radio buttons and keeps the chosen index apart from them. Code sets the index
 * through `SetItemIndex`, which only notes the change; clicks, arrow keys and `Input` go through
 * `UserChooses`, which asks first and stores the change at once. `ShowChoice` then brings the
 * buttons in line with the index and picks the one that takes the focus.
 */
#include "ui/controls/radio_group.h"

#include "platform/widgets/guarded.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

namespace tavelmor {

TRadioGroup::TRadioGroup(TDataSource* source, const Options& options)
    : Control(this),
      DataAware(this, source, options.DataField),
      buttons_(new QButtonGroup(this)),
      columns_(options.Columns)
{
    // The layout must exist before `SetCaption` and `SetItems`, which both use it.
    auto* grid = new QGridLayout(this);
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(2);
    grid->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setFocusPolicy(Qt::StrongFocus);
    // The group keeps the choice itself, since it may have none and may refuse one.
    buttons_->setExclusive(false);
    connect(buttons_, &QButtonGroup::idClicked, this, [this](int index) {
        Guarded([&] { UserChooses(index); });
        // Qt has already toggled the clicked button, so the buttons are set right again even if
        // the choice was refused or was the present one.
        ShowChoice();
    });
    TRadioGroup::SetCaption(options.Caption);
    SetItems(options.Items, options.Values);
    // A bound group takes its choice from the field instead.
    if (!source)
        SetItemIndex(options.ItemIndex);
}

TRadioGroup::TRadioGroup(const Options& options) : TRadioGroup(nullptr, options) {}

TRadioGroup::TRadioGroup(TDataSource& source, const Options& options) : TRadioGroup(&source, options) {}

void TRadioGroup::Loaded()
{
    ConnectField();
}

const QStringList& TRadioGroup::Items() const
{
    return items_;
}

void TRadioGroup::SetItems(const Choices& items, const QStringList& values)
{
    // The proxy may be one of the buttons deleted next.
    setFocusProxy(nullptr);
    qDeleteAll(buttons_->buttons());
    items_ = items;
    values_ = values;
    index_ = -1;
    const int count = int(items.size());
    // Rounded up, and filled downwards: 7 items in 3 columns make 3 rows, and item 3 begins the
    // second column. Without columns all items share one row. No items can give 0 rows, but then
    // the loop that divides by them does not run.
    const int rows = columns_ > 0 ? (count + columns_ - 1) / columns_ : 1;
    for (int index = 0; index < count; ++index) {
        auto* button = new QRadioButton(items[index]);
        button->setAutoExclusive(false);
        buttons_->addButton(button, index);
        static_cast<QGridLayout*>(layout())->addWidget(button, index % rows, index / rows);
    }
    ShowChoice();
    // The new items start without a choice, so a bound group resets its link.
    if (Field())
        DataLink().Reset();
}

void TRadioGroup::SetItemEnabled(int index, bool enabled)
{
    if (QAbstractButton* button = buttons_->button(index))
        button->setEnabled(enabled);
    // The button that takes the focus may be the one just disabled, so it is picked anew.
    ShowChoice();
}

int TRadioGroup::ItemIndex() const
{
    return index_;
}

void TRadioGroup::SetItemIndex(int index)
{
    // Any index out of range means no choice.
    if (index < 0 || index >= items_.size())
        index = -1;
    // Stores the new index and compares it with the old one, so setting the same choice again
    // raises no event.
    if (std::exchange(index_, index) == index)
        return;
    ShowChoice();
    NoteChange();
    OnClick();
}

QString TRadioGroup::Value() const
{
    // An item without a value of its own stands for its text.
    return values_.value(index_, Text());
}

void TRadioGroup::SetValue(const QString& value)
{
    // With values given, only they are searched; an unknown one leaves the group without a choice.
    SetItemIndex(values_.isEmpty() ? IndexOfChoice(items_, value) : int(values_.indexOf(value)));
}

void TRadioGroup::SetReadOnly(bool readOnly)
{
    DataLink().SetReadOnly(readOnly);
}

QString TRadioGroup::GetCaption() const
{
    return title();
}

void TRadioGroup::SetCaption(const Caption& caption)
{
    setTitle(TakeCaption(caption));
    const bool bordered = !title().isEmpty();
    // Without a caption there is no border, and the group takes no more room than its buttons
    // need.
    setSizePolicy(bordered ? QSizePolicy::Expanding : QSizePolicy::Fixed,
                  bordered ? QSizePolicy::Preferred : QSizePolicy::Fixed);
    setFlat(!bordered);
    layout()->setContentsMargins(bordered ? QMargins(6, 2, 6, 2) : QMargins(0, 2, 0, 2));
    // Only now does the box work out its margins anew.
    QEvent restyled(QEvent::StyleChange);
    changeEvent(&restyled);
}

QString TRadioGroup::Text() const
{
    return WithoutAccelerator(items_.value(index_));
}

void TRadioGroup::SetText(const QString& text)
{
    SetItemIndex(IndexOfInput(items_, values_, text));
}

void TRadioGroup::Input(const QString& text)
{
    const int index = IndexOfInput(items_, values_, text);
    // A disabled item cannot be entered here, though `SetItemIndex` would still take it.
    if (index < 0 || !buttons_->button(index)->isEnabled() || !CanChange())
        RefuseInput(text);
    UserChooses(index);
}

QString TRadioGroup::SaveState() const
{
    return QString::number(index_);
}

void TRadioGroup::RestoreState(const QString& state)
{
    SetItemIndex(state.toInt());
}

bool TRadioGroup::HasValue() const
{
    return true;
}

void TRadioGroup::KeyDown(KeyStroke& key)
{
    const bool forward = key.Is(Qt::Key_Right) || key.Is(Qt::Key_Down);
    if (!forward && !key.Is(Qt::Key_Left) && !key.Is(Qt::Key_Up))
        return;
    // Handled even if no item can be chosen, so the arrow does nothing else.
    key.Handled = true;
    const int count = int(items_.size());
    for (int step = 1; step <= count; ++step) {
        // Wraps around and passes over disabled items. Of 4 items, forward from 3 gives (3 + 1) %
        // 4 = 0 and back from 0 gives (0 + 4 - 1) % 4 = 3; without a choice, forward begins at 0
        // and back at 3.
        const int index = (forward ? index_ + step : std::max(index_, 0) + count - step) % count;
        if (buttons_->button(index)->isEnabled())
            return UserChooses(index);
    }
}

void TRadioGroup::ShowField(const TField* field)
{
    SetValue(field ? field->Text() : QString());
}

void TRadioGroup::StoreField(TField& field)
{
    field.SetText(Value());
}

void TRadioGroup::paintEvent(QPaintEvent* event)
{
    // Without a title the box draws nothing of its own; the buttons are widgets and paint
    // themselves.
    if (!title().isEmpty())
        QGroupBox::paintEvent(event);
}

void TRadioGroup::UserChooses(int index)
{
    // Asked before the index changes, so a refusal leaves the choice as it was.
    if (index == index_ || !AcceptChange())
        return;
    index_ = index;
    ShowChoice();
    StoreChange();
    OnClick();
}

void TRadioGroup::ShowChoice()
{
    QAbstractButton* focusable = nullptr;
    for (QAbstractButton* button : buttons_->buttons()) {
        const bool chosen = buttons_->id(button) == index_;
        button->setChecked(chosen);
        // The chosen button goes before the first enabled one. The attribute marks a button
        // disabled by itself, so disabling the whole group does not cost it its focus button.
        if (!button->testAttribute(Qt::WA_ForceDisabled) && (chosen || !focusable))
            focusable = button;
    }
    // Read before the proxy changes. The focus follows the choice only if it was already inside
    // the group, so a change by code does not take it from another control.
    const bool hadKeyboard = focusable && isAncestorOf(window()->focusWidget());
    setFocusProxy(focusable);
    if (hadKeyboard)
        focusable->setFocus();
}

} // namespace tavelmor
