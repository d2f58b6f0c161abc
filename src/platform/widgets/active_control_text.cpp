/*
 * Reads and sets the text of whichever control is active in the focus scope around Qt's focus
 * widget, looked up anew on each call.
 */
#include "platform/widgets/active_control_text.h"

#include "platform/widgets/control.h"
#include "platform/widgets/focus.h"

#include <QApplication>

namespace tavelmor {
namespace {

Control* ScreenActiveControl()
{
    const QWidget* focused = QApplication::focusWidget();
    const FocusScope* scope = focused ? FocusScope::Of(focused) : nullptr;
    return scope ? scope->ActiveControl() : nullptr;
}

} // namespace

QString GetActiveControlText()
{
    const Control* control = ScreenActiveControl();
    return control ? control->Text() : QString();
}

void SetActiveControlText(const QString& text)
{
    // `SetText` sets the value as code does, without the user's way through `Input`.
    if (Control* control = ScreenActiveControl())
        control->SetText(text);
}

} // namespace tavelmor
