/*
 * Keeps a text of several lines in step with a data field. Changes by code and by the user both
 * raise Qt's `textChanged`, so `settingText_` marks those made by code, and only the others reach
 * `UserChanged`, which cuts what is too long and asks whether the change is accepted. A field's
 * value comes in through `ShowField`; on leaving, the change is stored, and `StoreField` writes
 * the text to the field.
 */
#include "ui/controls/memo.h"

#include "platform/whole_characters.h"
#include "platform/widgets/focus.h"
#include "platform/widgets/guarded.h"

#include <QScopedValueRollback>

namespace tavelmor {

TMemo::TMemo(TDataSource* source, const Options& options)
    : Control(this), DataAware(this, source, options.DataField), options_(options)
{
    SetReadOnly(options.ReadOnly);
    if (options.Code) {
        QFont fixed = font();
        fixed.setFamily("Noto Sans Mono");
        setFont(fixed);
        setLineWrapMode(NoWrap);
    }
    // Measured after the font is set, because the width of a space depends on it.
    if (options.TabIndents)
        setTabStopDistance(fontMetrics().horizontalAdvance(' ') * 8);
    OnSignal(this, &QPlainTextEdit::textChanged, [this] {
        if (!settingText_)
            UserChanged();
    });
}

TMemo::TMemo(const Options& options) : TMemo(nullptr, options) {}

TMemo::TMemo(TDataSource& source, const Options& options) : TMemo(&source, options) {}

void TMemo::Loaded()
{
    ConnectField();
}

QString TMemo::Text() const
{
    return toPlainText();
}

void TMemo::SetText(const QString& text)
{
    // Setting the same text again would move the caret, drop the undo history and report a change
    // that is none.
    if (text == Text())
        return;
    {
        // The inner block ends before the change is reported, so handlers run with the flag back
        // at its former value.
        const QScopedValueRollback setting(settingText_, true);
        setPlainText(text);
    }
    NoteChange();
    OnChange();
}

void TMemo::Input(const QString& text)
{
    if (!AcceptChange())
        RefuseInput(text);
    SetText(options_.MaxLength > 0 ? FirstCharacters(text, options_.MaxLength) : text);
}

bool TMemo::HasValue() const
{
    return true;
}

QStringList TMemo::Lines() const
{
    // Splitting an empty text would give one empty line instead of none.
    return document()->isEmpty() ? QStringList() : Text().split('\n');
}

void TMemo::AddLine(const QString& line)
{
    {
        const QScopedValueRollback setting(settingText_, true);
        appendPlainText(line);
    }
    NoteChange();
    OnChange();
}

void TMemo::Clear()
{
    SetText({});
}

void TMemo::SetReadOnly(bool readOnly)
{
    setReadOnly(readOnly);
    DataLink().SetReadOnly(readOnly);
}

QSize TMemo::sizeHint() const
{
    return SizeOf(options_.Width, options_.Lines);
}

QSize TMemo::minimumSizeHint() const
{
    // At most 12 characters by 2 lines, so that a layout can shrink the memo well below the size
    // it asks for.
    return SizeOf(std::min(options_.Width, 12), std::min(options_.Lines, 2));
}

void TMemo::DoExit()
{
    StoreChange();
    Control::DoExit();
}

void TMemo::KeyDown(KeyStroke& key)
{
    // Escape is taken only while there is a change to undo; otherwise it stays unhandled here.
    if (key.Is(Qt::Key_Escape) && DataLink().IsModified()) {
        key.Handled = true;
        DataLink().Reset();
    }
    // Where Tab indents, Ctrl+Tab moves on and Ctrl+Shift+Tab back.
    const bool back = key.Is(Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier) ||
                      key.Is(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    if (options_.TabIndents && (key.Is(Qt::Key_Tab, Qt::ControlModifier) || back)) {
        if (FocusScope* scope = FocusScope::Of(this)) {
            key.Handled = true;
            scope->SelectNext(!back);
        }
    }
}

bool TMemo::WantsKey(const KeyStroke& key) const
{
    // Return is wanted with or without modifiers, Tab only without them, so that Ctrl+Tab can
    // still move the focus.
    return key.Key == Qt::Key_Return || (options_.TabIndents && key.Is(Qt::Key_Tab));
}

void TMemo::ShowField(const TField* field)
{
    SetText(field ? field->AsString() : QString());
}

void TMemo::StoreField(TField& field)
{
    field.SetValue(Text());
}

void TMemo::UserChanged()
{
    // The option goes before the field's size. Without either the limit is 0, which means none.
    const int limit = options_.MaxLength > 0 || !Field() ? options_.MaxLength : Field()->Size();
    const QString text = Text();
    if (const qsizetype excess = CharacterCount(text) - limit; limit > 0 && excess > 0) {
        // What goes is what was just typed before the caret, in whole characters: one outside the basic plane takes
        // two units of the text, and half of it would reach the record as a replacement.
        const QScopedValueRollback setting(settingText_, true);
        QTextCursor cursor = textCursor();
        qsizetype start = std::min<qsizetype>(cursor.position(), text.size());
        // With a limit of 5, typing XYZ into "abcde" after "ab" gives 8 characters, 3 too many;
        // the start goes back from 5 to 2 and XYZ is removed. The loop stops at the beginning of
        // the text if fewer characters stand before the caret.
        for (qsizetype taken = 0; taken < excess && start > 0; ++taken)
            start -= start > 1 && text[start - 1].isLowSurrogate() && text[start - 2].isHighSurrogate() ? 2 : 1;
        // The anchor stays at the caret, so the selection covers just the excess.
        cursor.setPosition(int(start), QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    if (AcceptChange())
        OnChange();
}

QSize TMemo::SizeOf(int characters, int lines) const
{
    // Frame and document margin count on both sides: a frame of 1 and a margin of 4 give 2 * 5 + 2
    // = 12.
    const int border = 2 * (frameWidth() + int(document()->documentMargin())) + 2;
    return {WidthOfCharacters(*this, characters) + border, fontMetrics().lineSpacing() * lines + border};
}

} // namespace tavelmor
