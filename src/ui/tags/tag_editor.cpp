/*
 * Shows a list of texts as boxes, with one line edit for typing placed after the last. Typed text
 * enters through Accept, which may refuse it; every change of the list ends in Changed, which lays
 * out again before it raises OnChange. Arrange leaves behind the boxes, `shrunk_` and the editor's
 * position, and painting and mouse hits read only those, so a list changed without it would be
 * drawn and clicked wrongly. Whether the line edit is hidden decides which keys apply: ListKey
 * while it is hidden, EditorKey while it is not.
 */
#include "ui/tags/tag_editor.h"

#include "core/lib/text_helpers.h"
#include "platform/turkish_text.h"
#include "platform/widgets/theme.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTimer>

#include <algorithm>
#include <climits>

namespace tavelmor {

namespace {

const QString closeMark = "×";
/// What is always left for typing, in pixels.
constexpr int editorRoom = 64;

QColor Or(const QColor& chosen, const QColor& fallback)
{
    return chosen.isValid() ? chosen : fallback;
}

QStringList SplitTags(const QString& text)
{
    QStringList tags = SplitDelimited(u',', text);
    tags.removeAll(QString());
    return tags;
}

} // namespace

TTagEditor::TTagEditor() : Control(this), edit_(new QLineEdit(this))
{
    setFocusPolicy(Qt::StrongFocus);
    SetTabStop(false);
    edit_->setFrame(false);
    edit_->hide();
}

QStringList TTagEditor::Tags() const
{
    QStringList texts;
    for (const TagBox& tag : tags_)
        texts += tag.text;
    return texts;
}

// Replaces the whole list without looking for duplicates, whatever AllowDuplicates says. Only
// texts are taken, so the object numbers of the former tags are lost.
void TTagEditor::SetTags(const QStringList& tags)
{
    tags_.clear();
    for (const QString& text : tags)
        tags_.push_back({text});
    Changed();
}

int TTagEditor::TagObject(int index) const
{
    return tags_.at(index).object;
}

void TTagEditor::ClearTags()
{
    edit_->clear();
    SetTags({});
}

void TTagEditor::SetLook(const TagEditorLook& look)
{
    look_ = look;
    // Starts from this control's palette, not the line edit's own, so that a look without an
    // editor colour brings back the default instead of keeping the last one.
    QPalette colours = palette();
    colours.setColor(QPalette::Base, Or(look.EditorColor, colours.color(QPalette::Base)));
    edit_->setPalette(colours);
    Arrange();
}

void TTagEditor::SetPlaceholder(const QString& text)
{
    edit_->setPlaceholderText(text);
}

QRect TTagEditor::TagRect(int index) const
{
    return tags_.at(index).box;
}

QRect TTagEditor::CloseMarkRect(int index) const
{
    const QRect box = TagRect(index);
    const int mark = fontMetrics().horizontalAdvance(closeMark);
    // Covers the mark as Shown puts it at the end of the text. A box from x 10, 60 wide, ends at
    // 69; with a mark of 8 and a spacing of 4 the area runs from 57 to 65. Shrunk tags show no
    // mark, and the empty rectangle can't be hit.
    return shrunk_ ? QRect() : QRect(box.right() - mark - look_.Spacing, box.top(), mark + 1, box.height());
}

QString TTagEditor::Text() const
{
    static const QRegularExpression needsQuotes(R"([\s,"])");
    QStringList texts = Tags();
    for (QString& text : texts) {
        // Inner quotes are doubled before the outer ones are added: a "b" becomes "a ""b""".
        // Without quotes a comma inside a tag would read as a separator.
        if (text.contains(needsQuotes))
            text = "\"" + text.replace("\"", "\"\"") + "\"";
    }
    return texts.join(u',');
}

void TTagEditor::SetText(const QString& text)
{
    SetTags(SplitTags(text));
}

void TTagEditor::Input(const QString& text)
{
    edit_->setText(text);
    Accept();
}

bool TTagEditor::HasValue() const
{
    return true;
}

QSize TTagEditor::sizeHint() const
{
    return {WidthOfCharacters(*this, 40), look_.TagHeight + 2 * look_.Spacing};
}

void TTagEditor::Changed()
{
    Arrange();
    OnChange();
}

void TTagEditor::Accept()
{
    QString text = edit_->text();
    int object = 0;
    // Handlers may rewrite the text and set the object number, so trimming and the duplicate check
    // come after them and judge the final text.
    OnBeforeAccept(text, object);
    if (TrimInput)
        text = text.trimmed();
    // Refused text stays in the line edit. EditorKey and DoExit clear it afterwards; Input does
    // not.
    if (text.isEmpty() || Holds(text))
        return;
    tags_.push_back({text, object});
    edit_->clear();
    Changed();
    OnTagAdded(int(tags_.size()) - 1, text);
}

bool TTagEditor::Holds(const QString& text) const
{
    // Both sides are raised to Turkish capitals, so tags that differ only in case count as the
    // same.
    const auto same = [&text](const TagBox& tag) { return TurkishUpper(tag.text) == TurkishUpper(text); };
    return !AllowDuplicates && std::ranges::any_of(tags_, same);
}

void TTagEditor::RemoveTag(int index)
{
    // Copied before the erase, because OnTagRemoved still reports it. The index it gets is the
    // former one, which by then belongs to the next tag or lies past the end.
    const QString text = tags_[index].text;
    tags_.erase(tags_.begin() + index);
    Changed();
    OnTagRemoved(index, text);
}

void TTagEditor::ShowEditor()
{
    edit_->clear();
    // Shown before Arrange, which scrolls to the line edit only if it is visible, and before it is
    // given the focus.
    edit_->show();
    Arrange();
    edit_->setFocus();
}

void TTagEditor::HideEditor()
{
    // The focus is taken back first; hiding a focused widget would make Qt pass it on to another
    // one.
    if (edit_->hasFocus())
        setFocus();
    edit_->clear();
    edit_->hide();
}

// Layout and painting.

QString TTagEditor::Shown(const TagBox& tag) const
{
    return shrunk_ ? tag.text : QString(tag.text + " " + closeMark);
}

QPoint TTagEditor::PlaceTags(int boxHeight, int widest)
{
    const int gap = look_.Spacing;
    QPoint next(gap, gap);
    for (TagBox& tag : tags_) {
        const int boxWidth = std::min(fontMetrics().horizontalAdvance(Shown(tag)) + 2 * gap, widest);
        // A row's first tag never wraps, however wide it is. With a width of 200 and a gap of 4, a
        // box of 80 at x 120 needs 204 and moves to the next row.
        if (look_.MultiLine && next.x() > gap && width() < next.x() + boxWidth + gap)
            next = {gap, next.y() + boxHeight + gap};
        tag.box = {next, QSize(boxWidth, boxHeight)};
        next.rx() += boxWidth + gap;
    }
    return next;
}

void TTagEditor::Arrange()
{
    const int gap = look_.Spacing;
    const int boxHeight = look_.MultiLine ? look_.TagHeight : height() - 2 * gap;
    // An empty list always counts as leaving room, which also keeps the division by the number of
    // tags below from dividing by zero.
    const auto leavesRoom = [this](QPoint end) { return tags_.empty() || end.x() + editorRoom <= width(); };
    shrunk_ = false;
    QPoint next = PlaceTags(boxHeight, look_.MultiLine ? std::max(width() - 2 * gap, 1) : INT_MAX);
    if (!leavesRoom(next) && look_.MultiLine) {
        next = {gap, next.y() + boxHeight + gap};
    } else if (!leavesRoom(next)) {
        // A single line gives way in two steps: first the close marks go, then the boxes share
        // what is left beside the editor. With a width of 300, a gap of 4 and three tags, each may
        // take (300 - 8 - 64) / 3 - 4 = 72; they end at x 232, and 64 more still fit.
        shrunk_ = true;
        next = PlaceTags(boxHeight, INT_MAX);
        if (!leavesRoom(next))
            next = PlaceTags(boxHeight, std::max((width() - 2 * gap - editorRoom) / int(tags_.size()) - gap, 1));
    }
    const int editHeight = edit_->sizeHint().height();
    editPosition_ = {next.x(), next.y() + (boxHeight - editHeight) / 2};
    edit_->setGeometry(QRect(editPosition_, QSize(width() - next.x() - gap, editHeight)));
    const int wanted = next.y() + boxHeight + gap;
    // Setting the height can cause a resize and so another Arrange. In this mode the rows depend
    // on the width alone, so the second pass arrives at the same height.
    if (look_.MultiLine && look_.AutoHeight)
        setFixedHeight(wanted);
    else if (look_.MultiLine)
        // Rows that the window has no room for are scrolled to, where it scrolls, rather than cut off.
        setMinimumHeight(wanted);
    update();
    // Put off until the event loop runs again, so that the new height can reach the scroll area
    // first. With the line edit as context, the call is dropped if that is destroyed.
    if (look_.MultiLine && edit_->isVisible())
        QTimer::singleShot(0, edit_, [this] { KeepInSight(*edit_); });
}

void TTagEditor::KeepInSight(QWidget& widget)
{
    for (QWidget* parent = parentWidget(); parent; parent = parent->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(parent))
            return area->ensureWidgetVisible(&widget, 0, look_.Spacing);
    }
}

void TTagEditor::resizeEvent(QResizeEvent*)
{
    Arrange();
}

void TTagEditor::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setBrush(Or(look_.BgColor, palette().color(QPalette::Base)));
    painter.setPen(Or(look_.BorderColor, ThemeColor(Tone::Border)));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setRenderHint(QPainter::Antialiasing);
    for (const TagBox& tag : tags_) {
        painter.setBrush(Or(look_.TagBgColor, ThemeColor(Tone::Accent)));
        painter.setPen(Or(look_.TagBorderColor, ThemeColor(Tone::Accent)));
        painter.drawRoundedRect(tag.box, 3, 3);
        painter.setPen(Or(look_.TextColor, Qt::white));
        const QRect room = tag.box.adjusted(look_.Spacing, 0, 0, 0);
        painter.drawText(room, Qt::AlignVCenter | Qt::TextSingleLine,
                         fontMetrics().elidedText(Shown(tag), Qt::ElideRight, room.width()));
    }
}

// The keyboard.

bool TTagEditor::WantsKey(const KeyStroke& key) const
{
    // isHidden tells whether the line edit itself was put away, and unlike isVisible does not
    // depend on the window being shown.
    return !edit_->isHidden() && key.Is(Qt::Key_Return);
}

void TTagEditor::KeyDown(KeyStroke& key)
{
    key.Handled = edit_->isHidden() ? ListKey(key) : EditorKey(key);
}

bool TTagEditor::EditorKey(const KeyStroke& key)
{
    const bool empty = edit_->text().isEmpty();
    if (key.Character == u' ' && empty && NoLeadingSpaceInput)
        return true;
    if (key.Is(Qt::Key_Return) || (key.Character == u' ' && SpaceAccepts) || (key.Character == u',' && CommaAccepts) ||
        (key.Character == u';' && SemicolonAccepts)) {
        Accept();
        // Clears what Accept refused, a duplicate for example, and moves the line edit behind the
        // new tag, ready for the next.
        ShowEditor();
    } else if (key.Is(Qt::Key_Backspace) && empty && !tags_.empty()) {
        RemoveTag(int(tags_.size()) - 1);
    } else if (key.Is(Qt::Key_Escape)) {
        HideEditor();
        // With nothing to undo the key is the window's.
        return !empty;
    } else {
        return false;
    }
    return true;
}

bool TTagEditor::ListKey(const KeyStroke& key)
{
    QClipboard& clipboard = *QGuiApplication::clipboard();
    const bool cut = key.Is(Qt::Key_X, Qt::ControlModifier);
    if (key.Is(Qt::Key_End)) {
        ShowEditor();
    } else if (key.Is(Qt::Key_Insert) || key.Is(Qt::Key_V, Qt::ControlModifier)) {
        // A pasted tag that the list holds already, in any case, is not added again, as a typed one is not.
        for (const QString& text : SplitTags(clipboard.text())) {
            if (!Holds(text))
                tags_.push_back({text});
        }
        Changed();
    } else if (key.Is(Qt::Key_Delete)) {
        SetTags({});
    } else if (cut || key.Is(Qt::Key_C, Qt::ControlModifier)) {
        // The clipboard is filled before a cut empties the list. Text quotes where needed, so that
        // tags with commas can be pasted back whole.
        clipboard.setText(Text());
        if (cut)
            SetTags({});
    } else if (!key.Character.isNull()) {
        // Opened first, because opening clears the line. The key is then judged as if typed there,
        // so a separator or an unwanted leading space is not inserted.
        ShowEditor();
        if (!EditorKey(key))
            edit_->insert(key.Character);
    } else {
        return false;
    }
    return true;
}

void TTagEditor::TakeKeyboard(Qt::FocusReason reason)
{
    (edit_->isHidden() ? static_cast<QWidget*>(this) : edit_)->setFocus(reason);
}

void TTagEditor::DoExit()
{
    // Leaving the control accepts what was typed; text that Accept refuses is discarded with the
    // line edit.
    if (!edit_->text().isEmpty())
        Accept();
    HideEditor();
    Control::DoExit();
}

// The mouse.

TTagEditor::Hit TTagEditor::HitAt(QPoint point) const
{
    // Everything right of and below the editor's corner counts as the editor, even while it is
    // hidden, so a click on the free space opens it.
    if (point.x() >= editPosition_.x() && point.y() >= editPosition_.y())
        return {Hit::editor};
    for (int index = 0; index < int(tags_.size()); ++index) {
        if (TagRect(index).contains(point))
            return {index, CloseMarkRect(index).contains(point)};
    }
    return {};
}

void TTagEditor::mousePressEvent(QMouseEvent* event)
{
    // Found before Accept, which may add a tag and move the boxes. New tags go to the end, so the
    // index noted here stays right.
    pressed_ = HitAt(event->pos());
    // Leaving the line for the tags takes what was typed in it.
    if (pressed_.tag != Hit::editor) {
        if (!edit_->text().isEmpty())
            Accept();
        HideEditor();
    }
}

void TTagEditor::mouseReleaseEvent(QMouseEvent* event)
{
    const Hit hit = HitAt(event->pos());
    // A click counts only when press and release meet the same tag and the same part of it;
    // sliding off the close mark before letting go removes nothing.
    if (hit != pressed_ || hit.tag == Hit::nothing)
        return;
    if (hit.tag == Hit::editor)
        return edit_->isHidden() ? ShowEditor() : edit_->setFocus();
    if (event->button() != Qt::LeftButton)
        return;
    const QString text = tags_[hit.tag].text;
    if (!hit.closeMark)
        return OnTagClick(hit.tag, text);
    // Without a handler the removal goes ahead. With one it starts as refused, and the handler
    // must set `canRemove` to allow it.
    bool canRemove = !OnRemoveConfirm;
    OnRemoveConfirm(hit.tag, text, canRemove);
    if (canRemove)
        RemoveTag(hit.tag);
}

} // namespace tavelmor
