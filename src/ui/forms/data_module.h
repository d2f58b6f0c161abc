#pragma once

#include "ui/forms/navigator.h"
#include "ui/forms/program_context.h"
#include "ui/forms/program_menu.h"

#include <QList>
#include <QString>

#include <memory>

namespace tavelmor {

class TDataSource;
class TXQuery;
struct KeyStroke;

/// What stands behind all windows of a module: the program menu, the list of open windows, and the navigator, whose
/// sixteen buttons work on the query of the active window. Main thread only.
///
/// A window seldom calls it: `TBasisKovForm::BindNavigator` binds and refreshes by itself.
class TBasGFrmDM {
public:
    /// Unless it is made `onlyForMenu`, it is the thread's `Current` one while it lives.
    TBasGFrmDM(int module, bool onlyForMenu);
    /// Frees the windows that are still open.
    virtual ~TBasGFrmDM();
    TBasGFrmDM(const TBasGFrmDM&) = delete;
    TBasGFrmDM& operator=(const TBasGFrmDM&) = delete;

    /// Null before the module was initialised, and after it was closed.
    static TBasGFrmDM* Current();
    int KovrelModul() const;

    // Programs and windows.

    /// Runs the program's menu item, or tells the user that there is none. Returns the window that stays open.
    TBasisKovForm* MenuProgramCalistir(int module, int program);
    virtual ProgramContext ContextOfProgram(int program) const;
    /// In the order in which they were opened.
    QList<TBasisKovForm*> OpenFormList() const;
    /// Frees them all, without asking.
    void CloseOpenedForm();

    // Binding. The source's data set must be a `TXQuery`.

    void SetDS(TBasisKovForm& window, TDataSource& source, NavigatorUse use = NavigatorUse::Full);
    /// No query: the window acts on the buttons itself.
    void SetCustomDS(TBasisKovForm& window, const ButtonPattern& buttons);
    void ResetDS();
    bool IsBoundTo(const TBasisKovForm& window) const;
    /// `ResetDS`, if the navigator works for this window.
    void Release(const TBasisKovForm& window);
    /// The bound query, or null.
    TXQuery* GlobInQ() const;
    /// Sets the buttons from the state of the bound query.
    void KovButonSet(NavigatorUse use = NavigatorUse::Full);
    /// Sets the eight data buttons, and works out the other eight.
    void DBButonlari(const ButtonPattern& buttons);
    void UpdateLockButtonEnabled();

    // The buttons.

    bool ButtonEnabled(NavButton button) const;
    /// What a click on the button does, in the active window. Nothing for a disabled one.
    void Press(NavButton button);
    /// The navigator's keys, and those that go to the host. It leaves the key to the control as well.
    void OnChildFormKeyDown(const KeyStroke& key, TBasisKovForm& window);

    /// Shows a text in the host's status bar.
    void Status_Yaz(const QString& text);
    /// The same, and in the active window's component "StatusBarInfo".
    void YazStatusBar(const QString& text);
    void NotifyDataForPlugins(int eventType, const QString& json);

    /// The program menu, as rights and parameters leave it.
    ProgramMenuItem TuzoMenu{.Name = "TuzoMenu"};
    /// Its name in messages.
    QString Name = "BasGFrmDM";
    /// Windows that are made now run a report draft unattended.
    bool FromRaporCalistir = false;
    /// The reference code that the user chose for all windows.
    QString OrtakRefKod;

    /// A button that the host's tool bar shows beside the navigator's: it runs a program of the menu.
    struct ToolButton {
        /// The program's item of `TuzoMenu`, which gives the button its caption and its picture.
        QString Item;
        QString Caption;
        bool Enabled = false;
    };
    /// The module's parameters; without an item where the module has none.
    ToolButton parbtn;

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace tavelmor
