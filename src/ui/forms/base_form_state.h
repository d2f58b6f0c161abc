#pragma once

// The private half of TBasisKovForm, shared by the base_form*.cpp files and the data module.

#include "platform/data/data_source.h"
#include "ui/forms/base_form.h"
#include "ui/forms/form_data.h"
#include "ui/forms/form_placement.h"

#include <QPalette>
#include <QPointer>

#include <utility>
#include <vector>

class QEventLoop;

namespace tavelmor {

struct TBasisKovForm::State {
    State(TBasisKovForm& window, const ProgramContext& context);

    /// Every window that exists, oldest first.
    static QList<TBasisKovForm*> All();
    /// Deletes the windows that free themselves, of all or of one owner, and closes the modal ones.
    static void FreeWindows(const TBasisKovForm* owner);

    // base_form.cpp
    void BeginShowing();
    void BecomeReady();
    void EndShowing();
    /// What closing does to the window's runs, for a window that goes with its owner: they stop, and are waited for.
    void EndRuns();
    void ActivateNext();
    void SendDesktopEvent(int event) const;
    void ApplyBinding();
    bool NavigatorShown() const;
    void UpdateNavigator();

    // base_form_keys.cpp
    void RunShortcut(KeyStroke& key);
    void RunControlShortcut(KeyStroke& key);

    // base_form_menus.cpp
    void FillWindowMenu();

    // base_form_appearance.cpp
    void AdaptToSession();
    void MoveFocusColour(Control* entered);

    // base_form_values.cpp
    void FillControl(const QJsonObject& entry, bool keepFocusOnEmpty);
    void RefuseImportedValue(Control& control);

    TBasisKovForm& window;
    ProgramContext context;
    QPointer<TBasisKovForm> owner;
    TKovFormData data;
    FormPlacement placement{window};

    bool created = false;
    bool showing = false;
    bool shownBefore = false;
    bool ready = false;
    bool closing = false;
    std::vector<std::pair<std::function<bool()>, std::function<void()>>> closeGuards;
    bool modal = false;
    bool unattended = false;
    bool freeOnClose = false;
    bool shiftPressed = false;
    bool linkApplied = false;
    bool acceptsImport = false;
    ModalResult result = ModalResult::None;
    QEventLoop* modalLoop = nullptr;
    QSize designedSize;
    std::function<void()> laterCall;

    QPointer<TDataSource> boundSource;
    NavigatorUse boundUse = NavigatorUse::Full;
    std::optional<ButtonPattern> customButtons;
    TKovrelFormNavigator* navigator = nullptr;
    bool navigatorEnabled = false;
    bool navigatorWanted = true;

    QMenu* windowMenu = nullptr;
    QPointer<QMenu> popupMenu;
    QPointer<QMenu> customMenu;
    QPointer<QMenu> userOperations;

    /// The widgets in the focus colour, with the palettes that they had.
    QList<std::pair<QPointer<QWidget>, QPalette>> coloured;
};

} // namespace tavelmor
