#include "ui/forms/base_form_state.h"

#include "core/lib/environment.h"
#include "core/lib/version.h"
#include "core/session/session.h"
#include "ui/forms/data_module.h"
#include "ui/forms/desktop.h"
#include "ui/forms/form_extensions.h"

#include <QLineEdit>
#include <QMenu>

namespace tavelmor {

namespace {

constexpr int paddedCodeLength = 5;

void TellDesktop(DesktopShortcut shortcut, int argument = 0)
{
    if (IDesktop* desktop = Desktop())
        desktop->Shortcut(shortcut, argument);
}

std::optional<int> DigitOf(const KeyStroke& key)
{
    if (key.Key < Qt::Key_0 || key.Key > Qt::Key_9)
        return std::nullopt;
    return key.Key - Qt::Key_0;
}

void PadWithZeros(Control* control)
{
    const auto* edit = dynamic_cast<const QLineEdit*>(control);
    if (!edit || edit->isReadOnly())
        return;
    try {
        control->Input(control->Text().trimmed().rightJustified(paddedCodeLength, u'0'));
    } catch (const Exception&) {
        // A field that takes no such text, a date for one, stays as it is.
    }
}

} // namespace

void TBasisKovForm::PreviewKey(KeyStroke& key)
{
    FormKeyDown(key);
    if (key.Handled)
        return;
    if (key.Is(Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier)) {
        if (FormCommandHandler::Exists(FormCommand::TestFile))
            FormCommandHandler::Run(FormCommand::TestFile, *this);
        return;
    }
    state_->RunShortcut(key);
    if (TBasGFrmDM* module = GetMainForm(); module && Showing())
        module->OnChildFormKeyDown(key, *this);
    // The host shows which Ctrl+Shift keys it offers, unless the window is a report's or test files are being made.
    const bool controlShift = key.Modifiers.testFlag(Qt::ControlModifier) &&
                              key.Modifiers.testFlag(Qt::ShiftModifier) && !key.Modifiers.testFlag(Qt::AltModifier);
    if (controlShift && !FindParamSwitch("CREATETESTFILE") && HasSession() && ClassName() != "TRaporForm")
        TellDesktop(DesktopShortcut::Modifiers);
}

bool TBasisKovForm::EnterMovesOn() const
{
    return !HasSession() || Session().EnterTusDestegi;
}

void TBasisKovForm::State::RunShortcut(KeyStroke& key)
{
    const bool control = key.Modifiers.testFlag(Qt::ControlModifier);
    const bool alt = key.Modifiers.testFlag(Qt::AltModifier);
    const bool shift = key.Modifiers.testFlag(Qt::ShiftModifier);
    if (control && alt) {
        if (key.Key == Qt::Key_M)
            TellDesktop(DesktopShortcut::Macro);
    } else if (control && shift) {
        // Only Ctrl+Shift+F12, which comes before.
    } else if (alt) {
        if (const auto digit = DigitOf(key))
            TellDesktop(DesktopShortcut::RunMacro, *digit);
        if (key.Key == Qt::Key_Space) {
            key.Handled = true;
            window.WindowMenu().popup(window.mapToGlobal(QPoint()));
        }
    } else if (control) {
        RunControlShortcut(key);
    } else if (key.Is(Qt::Key_F1)) {
        Host().ShowKovrelHelp({}, context.module, context.program);
    } else if (key.Is(Qt::Key_F4)) {
        TellDesktop(DesktopShortcut::QuickView);
    }
}

void TBasisKovForm::State::RunControlShortcut(KeyStroke& key)
{
    Control* active = window.ActiveControl();
    if (const auto digit = DigitOf(key); digit && HasSession() && Session().GetUrunTipi() < ptBusiness) {
        const QString value = FormCommandHandler::Run(FormCommand::SpecialLookup, window, QString::number(*digit));
        return window.RehberValueYaz(value.trimmed());
    }
    switch (key.Key) {
    case Qt::Key_Return: PadWithZeros(active); break;
    case Qt::Key_Left: TellDesktop(DesktopShortcut::QuickView, 1); break;
    case Qt::Key_G:
        key.Handled = true;
        Host().SelectGridComponent(window);
        break;
    case Qt::Key_J:
        key.Handled = true;
        if (active && IsVersionAtLeast(5, 0, 2))
            FormCommandHandler::Run(FormCommand::SmartCode, window);
        break;
    case Qt::Key_K:
        key.Handled = true;
        FormCommandHandler::Run(FormCommand::MasterCard, window, active ? active->Text() : QString());
        break;
    case Qt::Key_F2:
        if (active)
            FormCommandHandler::Run(FormCommand::RecordDetail, window);
        break;
    case Qt::Key_F4:
        key.Handled = !modal;
        if (!modal)
            window.Close();
        break;
    case Qt::Key_F6:
        key.Handled = !modal;
        if (!modal)
            TellDesktop(DesktopShortcut::CycleWindows);
        break;
    default: break;
    }
}

} // namespace tavelmor
