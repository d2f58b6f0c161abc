#include "host/windows/main_window.h"

#include "core/session/module_exports.h"
#include "core/session/session.h"
#include "host/commands/command.h"
#include "platform/errors.h"
#include "platform/message_box.h"
#include "platform/widgets/mnemonics.h"
#include "platform/widgets/pages.h"
#include "ui/controls/input_box.h"
#include "ui/forms/base_form.h"
#include "ui/forms/data_module.h"
#include "ui/forms/form_placement.h"
#include "ui/forms/menu_images.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QResizeEvent>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

namespace tavelmor {

namespace msg {
constexpr Message Yardim{14811};
constexpr Message ProgramHakkinda{14812};
} // namespace msg
namespace {

TBasisKovForm* FormIn(const QMdiSubWindow* frame)
{
    return frame ? dynamic_cast<TBasisKovForm*>(frame->widget()) : nullptr;
}

QAction* AddCommand(QWidget& owner, const QString& caption, std::function<void()> run)
{
    return owner.addAction(caption, [run = std::move(run)] { Guarded(run); });
}

/// The module sends a "COLUMN=value" line for each of the record's audit columns.
QString RecordDetails(const QString& lines)
{
    static const QMap<QString, QString> captions{{"KAYITYAPANKUL", "Kaydeden"},
                                                 {"KAYITTARIHI", "Kayıt tarihi"},
                                                 {"DUZELTMEYAPANKUL", "Son düzelten"},
                                                 {"DUZELTMETARIHI", "Düzeltme tarihi"}};
    QStringList details;
    for (const QString& line : lines.split("\r\n")) {
        const QString column = line.section(u'=', 0, 0);
        if (const QString value = line.section(u'=', 1); !value.isEmpty())
            details << captions.value(column, column) + ": " + value;
    }
    return details.isEmpty() ? "Bu kayıt için kullanıcı ve tarih bilgisi yok." : details.join(u'\n');
}

/// Ctrl+Tab and Ctrl+Shift+Tab turn the pages of the page control that holds the focus, as they do in a window of
/// its own: the window area would take them to go to another window, which Ctrl+F6 does. Elsewhere they pass on.
class PageKeys : public QObject {
protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || object != QApplication::focusWidget())
            return false;
        const auto* key = static_cast<const QKeyEvent*>(event);
        const bool forward = key->key() == Qt::Key_Tab;
        if (!key->modifiers().testFlag(Qt::ControlModifier) || key->modifiers().testFlag(Qt::AltModifier) ||
            (!forward && key->key() != Qt::Key_Backtab))
            return false;
        return TPageControl::TurnPages(*QApplication::focusWidget(),
                                       forward && !key->modifiers().testFlag(Qt::ShiftModifier));
    }
};

/// The window area reckons its scroll bars anew as a window moves or changes its size, but not as one closes: the
/// bars that a window too large for the area brought stayed after it, with nothing left to scroll to. A window that
/// hides makes it reckon them as a change of its own size does.
class ScrollBarsAfterClosing : public QObject {
public:
    explicit ScrollBarsAfterClosing(QMdiArea& area) : QObject(&area), area_(area) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Hide)
            QTimer::singleShot(0, &area_, [area = &area_] {
                QResizeEvent same(area->viewport()->size(), area->viewport()->size());
                QCoreApplication::sendEvent(area->viewport(), &same);
            });
        return false;
    }

private:
    QMdiArea& area_;
};

} // namespace

/// What the module asks of its desktop.
class MainWindow::Services : public IDesktop {
public:
    explicit Services(tavelmor::MainWindow& window) : window_(window) {}

    QWidget* MainWindow() override { return &window_; }
    QWidget* WindowArea() override { return window_.area_->viewport(); }
    void ShowStatus(const QString& text) override { window_.statusBar()->showMessage(text); }
    QString KovMainAppVersion() override { return ProgramVersion(); }
    void KayitDetayGoster(const QString& text) override { Tell(RecordDetails(text)); }
    void ShowKovrelHelp(const QString&, int, int) override { RaiseUnavailable(msg::Yardim); }

    QWidget* Embed(TBasisKovForm& form) override
    {
        QMdiSubWindow* frame = window_.area_->addSubWindow(&form);
        frame->installEventFilter(window_.scrollBars_);
        // Installed anew, so that it goes before the filter that the window area set up meanwhile.
        qApp->installEventFilter(window_.pageKeys_.get());
        frame->setWindowIcon(window_.windowIcon());
        return frame;
    }

    void BringToFront(TBasisKovForm& form) override
    {
        window_.area_->setActiveSubWindow(dynamic_cast<QMdiSubWindow*>(form.parentWidget()));
    }

    void SetNavigatorButton(NavButton button, bool enabled) override
    {
        if (const auto found = window_.buttons_.find(button); found != window_.buttons_.end())
            found->second->setEnabled(enabled);
    }

    void Shortcut(DesktopShortcut shortcut, int) override
    {
        if (shortcut == DesktopShortcut::CycleWindows)
            window_.area_->activateNextSubWindow();
    }

    void EntegreTarihi() override
    {
        const InputValues date = ShowInputBox({.Caption = "Entegrasyon Tarihi",
                                               .Type = iDate,
                                               .InitialValue = Variant(Session().GetEntegrasyonTarihi()).AsString()});
        if (!date.isEmpty() && date.first().AsDate().isValid())
            Session().SetEntegrasyonTarihi(date.first().AsDate());
    }

private:
    tavelmor::MainWindow& window_;
};

MainWindow::MainWindow()
    : services_(std::make_unique<Services>(*this)), pageKeys_(std::make_unique<PageKeys>()), area_(new QMdiArea)
{
    area_->setBackground(palette().window().color().darker(108));
    area_->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    // A window that needs more room than the area has, on a small screen at a large scale, is scrolled to.
    area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scrollBars_ = new ScrollBarsAfterClosing(*area_);
    setCentralWidget(area_);
    setContextMenuPolicy(Qt::NoContextMenu);
    AddNavigator();
    // Out of its maximized state it keeps its title bar and borders on the screen, as the module's windows do.
    resize(QSize(1440, 900).boundedTo(screen()->availableGeometry().marginsRemoved(WindowDecoration(*this)).size()));

    connect(area_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* frame) {
        if (TBasisKovForm* form = module_ ? FormIn(frame) : nullptr)
            Guarded([form] { form->Activate(); });
    });
}

ProgramLook LookOfProgram(const ProgramMenuItem& item)
{
    const ProgramNumber number = ParseMenuItemName(item.Name);
    if (number.program < 0)
        return {};
    // Rights are granted by this number; the menu also holds the user-defined programs of the platform, whose numbers
    // are counted within their own package.
    const QString tip = number.module == ModuleLibrary::kModule
                            ? QString("Program %1").arg(number.program)
                            : QString("Program %1/%2").arg(number.module).arg(number.program);
    return {tip, GetImageKod(number.module, number.program, item.Hint)};
}

MainWindow::~MainWindow()
{
    module_.reset();
}

void MainWindow::LogIn(const ConnectionSettings& server, const UserKey& user)
{
    auto module = std::make_unique<ModuleLibrary>(server, user, services_.get());
    module->Export<decltype(&GetProgramList)>("GetProgramList")(module->GetSession(), ModuleLibrary::kModule);
    for (const ProgramMenuItem& item : LoadProgramList(ModuleLibrary::kModule).Items) {
        if (item.Visible)
            AddPrograms(*menuBar()->addMenu(item.Caption.contains(u'&') ? item.Caption : u'&' + item.Caption), item);
    }
    module_ = std::move(module);
    AddModuleButtons();
    AddOwnMenus();
    OpenMenusByLatinKeys();
    GiveKeyboardBackAfterMenus();
    ShowSession();
}

void MainWindow::GiveKeyboardBackAfterMenus()
{
    // Escape closes a menu but leaves the menu bar holding the keys, so that a second Escape was needed to type again:
    // once no menu of the bar is open any more, the keyboard goes back to the window.
    for (QAction* item : menuBar()->actions()) {
        if (QMenu* menu = item->menu()) {
            connect(menu, &QMenu::aboutToHide, this, [this] {
                QTimer::singleShot(0, this, [this] {
                    if (QApplication::activePopupWidget() || !menuBar()->hasFocus())
                        return;
                    QKeyEvent leave(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                    QApplication::sendEvent(menuBar(), &leave);
                });
            });
        }
    }
}

void MainWindow::OpenMenusByLatinKeys()
{
    // "&İşlemler" marks a letter that Alt and the I key do not reach by themselves.
    for (QAction* item : menuBar()->actions()) {
        const QChar key = MnemonicKey(item->text());
        if (key.isNull() || QKeySequence::mnemonic(item->text()) == QKeySequence(Qt::ALT | Qt::Key(key.unicode())))
            continue;
        auto* shortcut = new QShortcut(QKeySequence(Qt::ALT | Qt::Key(key.unicode())), this);
        connect(shortcut, &QShortcut::activated, this, [this, item] { menuBar()->setActiveAction(item); });
    }
}

ModuleLibrary* MainWindow::Module() const
{
    return module_.get();
}

void MainWindow::AddNavigator()
{
    QToolBar* bar = navigator_ = addToolBar("Kayıt Gezgini");
    bar->setMovable(false);
    bar->setIconSize({22, 22});
    for (const NavButtonInfo& info : NavButtons()) {
        if (info.button > NavButton::LastValue)
            continue;
        const QString caption = Message(info.hint).Text();
        QAction* action = AddCommand(*bar, caption, [button = info.button] { TBasGFrmDM::Current()->Press(button); });
        action->setIcon(QIcon::fromTheme(info.icon));
        action->setToolTip(*info.key ? QString("%1 (%2)").arg(caption, info.key) : caption);
        action->setEnabled(false);
        buttons_[info.button] = action;
    }
}

void MainWindow::AddModuleButtons()
{
    const TBasGFrmDM::ToolButton& parameters = TBasGFrmDM::Current()->parbtn;
    if (parameters.Item.isEmpty())
        return;
    navigator_->addSeparator();
    // Its tip is its caption without the mark of a key, as the navigator's are.
    QAction* action = AddCommand(*navigator_, parameters.Caption, [this, item = parameters.Item] { Run(item); });
    action->setObjectName("parbtn");
    action->setIcon(MenuImage(LookOfProgram({.Name = parameters.Item}).imageCode));
    action->setEnabled(parameters.Enabled);
}

void MainWindow::AddPrograms(QMenu& menu, const ProgramMenuItem& items)
{
    for (const ProgramMenuItem& item : items.Items) {
        if (!item.Visible)
            continue;
        if (item.IsSeparator()) {
            menu.addSeparator();
        } else if (!item.Items.empty()) {
            AddPrograms(*menu.addMenu(item.Caption), item);
        } else {
            QAction* action = AddCommand(menu, item.Caption, [this, name = item.Name] { Run(name); });
            action->setEnabled(item.Enabled);
            if (const ProgramLook look = LookOfProgram(item); !look.statusTip.isEmpty()) {
                action->setStatusTip(look.statusTip);
                action->setIcon(MenuImage(look.imageCode));
            }
        }
    }
    menu.setEnabled(items.Enabled);
}

void MainWindow::AddOwnMenus()
{
    QMenu* windows = menuBar()->addMenu("&Pencere");
    connect(windows, &QMenu::aboutToShow, this, [this, windows] { Guarded([&] { FillWindowMenu(*windows); }); });

    QMenu* program = menuBar()->addMenu("&Tavelmor");
    AddCommand(*program, "&Entegrasyon Tarihi...", [this] { services_->EntegreTarihi(); });
    AddCommand(*program, "&Hakkında", [] { Tell(msg::ProgramHakkinda.Format(ProgramVersion())); });
    program->addSeparator();
    AddCommand(*program, "&Çıkış", [this] { close(); })->setShortcut(QKeySequence("Ctrl+Q"));
}

void MainWindow::FillWindowMenu(QMenu& menu)
{
    menu.clear();
    if (TBasisKovForm* form = FormIn(area_->currentSubWindow()))
        menu.addMenu(&form->WindowMenu())->setText("Bu &Pencere");
    AddCommand(menu, "&Basamakla", [this] { area_->cascadeSubWindows(); });
    AddCommand(menu, "&Döşe", [this] { area_->tileSubWindows(); });
    AddCommand(menu, "&Tümünü Kapat", [this] { CloseAllWindows(); });
    menu.addSeparator();
    for (QMdiSubWindow* frame : area_->subWindowList()) {
        if (!frame->isVisible())
            continue;
        QAction* item = AddCommand(menu, frame->windowTitle(), [this, frame] { area_->setActiveSubWindow(frame); });
        item->setCheckable(true);
        item->setChecked(frame == area_->currentSubWindow());
    }
}

void MainWindow::ShowSession()
{
    const TBasisClass& session = Session();
    setWindowTitle(QString("Tavelmor - %1").arg(session.GetSirketAdi()));
    for (const QString& text :
         {"Şirket: " + session.GetSirket(), QString("Şube: %1").arg(session.GetSubeKodu()),
          "Kullanıcı: " + session.GetKullaniciAdi(), QString("Yıl: %1").arg(session.GetSirketYili())}) {
        auto* label = new QLabel(text);
        label->setTextFormat(Qt::PlainText);
        label->setContentsMargins(8, 0, 8, 0);
        statusBar()->addPermanentWidget(label);
    }
}

void MainWindow::Run(const QString& itemName)
{
    const ProgramNumber number = ParseMenuItemName(itemName);
    if (number.module != ModuleLibrary::kModule)
        return module_->Export<decltype(&OpenModulProgram)>("OpenModulProgram")(itemName);
    module_->Export<decltype(&ProgramCalistir)>("ProgramCalistir")(module_->GetSession(), number.module, number.program,
                                                                   false);
}

/// Newest first. False when a window refuses, as one with an unbalanced voucher does.
bool MainWindow::CloseAllWindows()
{
    QList<QPointer<TBasisKovForm>> forms;
    for (TBasisKovForm* form : TBasGFrmDM::Current()->OpenFormList())
        forms.prepend(form);
    return std::ranges::all_of(forms, [](const auto& form) { return !form || !form->Showing() || form->Close(); });
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    event->ignore();
    Guarded([&] { event->setAccepted(!module_ || CloseAllWindows()); });
}

} // namespace tavelmor
