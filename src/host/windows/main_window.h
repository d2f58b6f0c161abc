#pragma once

#include "host/module_library.h"
#include "ui/forms/desktop.h"

#include <QMainWindow>

#include <map>

class QMdiArea;
class QMdiSubWindow;
class QToolBar;

namespace tavelmor {

struct ProgramMenuItem;

/// How the desktop's menu shows a program: the tip of the status bar and the picture's code, both by the program's own
/// module and number. Empty for an item that names no program.
struct ProgramLook {
    QString statusTip;
    QString imageCode;
};
ProgramLook LookOfProgram(const ProgramMenuItem& item);

/// The desktop: the module's menu, the navigator's buttons, the windows, and who works where.
class MainWindow : public QMainWindow {
public:
    MainWindow();
    ~MainWindow() override;

    void LogIn(const ConnectionSettings& server, const UserKey& user);
    /// The module of the login; null before it.
    ModuleLibrary* Module() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    class Services;

    void AddNavigator();
    void AddModuleButtons();
    void AddPrograms(QMenu& menu, const ProgramMenuItem& items);
    void AddOwnMenus();
    void OpenMenusByLatinKeys();
    void GiveKeyboardBackAfterMenus();
    void FillWindowMenu(QMenu& menu);
    void ShowSession();
    void Run(const QString& itemName);
    bool CloseAllWindows();

    std::unique_ptr<Services> services_;
    std::unique_ptr<QObject> pageKeys_;
    QMdiArea* area_;
    /// Watches the windows of the area, so that its scroll bars go with the window that needed them.
    QObject* scrollBars_ = nullptr;
    QToolBar* navigator_ = nullptr;
    std::map<NavButton, QAction*> buttons_;
    std::unique_ptr<ModuleLibrary> module_;
};

} // namespace tavelmor
