#pragma once

#include "ui/forms/base_form.h"

#include <functional>
#include <memory>

namespace tavelmor {

/// Makes a window that frees itself when it is closed, and shows it: `OpenWindow<TDetayForm>(OwnedContext(), kod)`.
template <class Window, class... Arguments>
Window& OpenWindow(const ProgramContext& context, Arguments&&... arguments)
{
    auto window = std::make_unique<Window>(context, std::forward<Arguments>(arguments)...);
    window->SetFreeOnClose(true);
    window->Show();
    return *window.release();
}

/// Runs a program of the menu as the user would, rights and questions included. Returns the window that it left open:
/// null after a refusal, and for a modal program, which has ended by then.
TBasisKovForm* OpenProgram(int program, int module = 12);

/// While one lives, the next program that opens a window of its own over a modal window shows it modally on top, where
/// the user can work in it and come back, where it would wait behind until the modal one closed. A link takes one.
class OverModalWindow {
public:
    OverModalWindow();
    ~OverModalWindow();
    OverModalWindow(const OverModalWindow&) = delete;
    OverModalWindow& operator=(const OverModalWindow&) = delete;

private:
    bool before_;
};

/// The same, for a caller that goes on with the window: `if (auto* card = OpenProgram<TTavHesapForm>(2))`.
template <class Window>
Window* OpenProgram(int program)
{
    return dynamic_cast<Window*>(OpenProgram(program));
}

/// The context that the menu gives a program (numbers, caption, report identifier), for a caller that makes the
/// window itself with further arguments: `OpenWindow<TRMuavin>(ContextOfProgram(106), hesapKodu)`. Checks no right.
ProgramContext ContextOfProgram(int program);

/// Holds a name of the program table in the registry while it lives. Written through the two macros below.
class ProgramRegistration {
public:
    using Factory = TBasisKovForm* (*)(const ProgramContext&);
    using Routine = void (*)(const ProgramContext&);

    ProgramRegistration(const char* name, Factory factory);
    ProgramRegistration(const char* name, Routine routine);
    ~ProgramRegistration();
    ProgramRegistration(const ProgramRegistration&) = delete;
    ProgramRegistration& operator=(const ProgramRegistration&) = delete;

    /// By name in any case; the newest wins. Null when nobody has registered it.
    static const ProgramRegistration* Find(const QString& name);

    /// Opens the window, or runs the routine. Returns the window that stays open, if any.
    TBasisKovForm* Run(const ProgramContext& context, bool modal) const;

private:
    const char* name_;
    Factory factory_ = nullptr;
    Routine routine_ = nullptr;
};

} // namespace tavelmor

/// Lets the program table open the window by its class name. At namespace scope, in the window's source file.
#define REGISTER_FORM(Window)                                                                                          \
    static const ::tavelmor::ProgramRegistration registrationOf##Window(                                               \
        #Window,                                                                                                       \
        +[](const ::tavelmor::ProgramContext& context) -> ::tavelmor::TBasisKovForm* { return new Window(context); })

/// The same for a program that does more than open one window; `routine` is a `void (const ProgramContext&)`.
#define REGISTER_PROGRAM(Name, routine)                                                                                \
    static const ::tavelmor::ProgramRegistration registrationOf##Name(#Name, routine)
