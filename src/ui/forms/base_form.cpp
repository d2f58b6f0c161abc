#include "ui/forms/base_form_state.h"

#include "core/db/query.h"
#include "core/lib/environment.h"
#include "core/lib/profiler.h"
#include "core/lib/trace.h"
#include "core/lib/version.h"
#include "core/session/session.h"
#include "platform/widgets/focus.h"
#include "platform/widgets/guarded.h"
#include "platform/widgets/nested_wait.h"
#include "ui/forms/data_module.h"
#include "ui/forms/desktop.h"
#include "ui/forms/form_extensions.h"
#include "ui/forms/form_navigator.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QLayout>
#include <QMenu>
#include <QMimeData>
#include <QScopeGuard>
#include <QWindowStateChangeEvent>

#include <cxxabi.h>

namespace tavelmor {

namespace msg {
constexpr Message PencereZatenAcik{14922};
} // namespace msg

namespace {

constexpr int windowDestroyedEvent = 1003;

struct Windows {
    QList<TBasisKovForm*> all;
    /// The windows that are showing and not modal, the one activated last at the end.
    QList<TBasisKovForm*> byActivation;
    QList<TBasisKovForm*> modal;
    /// The one of `byActivation` whose `FormActivate` ran last. A modal window above it does not deactivate it.
    TBasisKovForm* activated = nullptr;
};

Windows& TheWindows()
{
    static Windows windows;
    return windows;
}

QStringList DroppedFiles(const QDropEvent& event)
{
    QStringList files;
    for (const QUrl& url : event.mimeData()->urls()) {
        if (url.isLocalFile())
            files += url.toLocalFile();
    }
    return files;
}

} // namespace

TBasisKovForm::State::State(TBasisKovForm& form, const ProgramContext& given)
    : window(form), context(given), owner(given.owner)
{
    if (const TBasisClass* session = CurrentSession()) {
        if (context.module == -1)
            context.module = session->GetModulNo();
        if (context.program == -1)
            context.program = session->GetProgramNo();
    }
    unattended = TBasGFrmDM::Current() && TBasGFrmDM::Current()->FromRaporCalistir;
    for (const char* name : {formdata::NFDUygulanacak, formdata::ScriptUygulanacak, formdata::SupportCustomMenu,
                             formdata::ApplyKovrelTheme})
        data.SetData(name, true);
    data.SetData(formdata::OrtakIslemTipi, "");
    data.SetData(formdata::ImportDataFlag, false);
}

TBasisKovForm::TBasisKovForm(const ProgramContext& context)
    : ComponentOwner(this), FocusScope(this), state_(std::make_unique<State>(*this, context))
{
    TheWindows().all += this;
    SetCaption(context.caption);
    OnFocusChanged += [this](Control*, Control* entered) { state_->MoveFocusColour(entered); };
}

TBasisKovForm::~TBasisKovForm()
{
    TheWindows().all.removeOne(this);
    State::FreeWindows(this);
    Guarded([this] {
        if (state_->showing)
            state_->EndShowing();
        if (state_->created) {
            FormListener::Tell(FormStage::Destroying, *this);
            TBasisKovForm::DoPluginNotify(windowDestroyedEvent);
        }
    });
    if (state_->boundSource)
        state_->boundSource->OnStateChange.Remove(this);
    OnFocusChanged.Clear();
    DestroyComponents();
}

QList<TBasisKovForm*> TBasisKovForm::State::All()
{
    return TheWindows().all;
}

void TBasisKovForm::State::FreeWindows(const TBasisKovForm* owner)
{
    QList<QPointer<TBasisKovForm>> doomed;
    for (TBasisKovForm* each : All()) {
        if (!owner || each->state_->owner == owner)
            doomed.prepend(each);
    }
    // None of them is to be activated as the others go.
    for (TBasisKovForm* each : doomed)
        TheWindows().byActivation.removeOne(each);
    for (const QPointer<TBasisKovForm>& each : doomed) {
        // As closing them would: their runs stop, and end, while all the parts that they read are there.
        if (each)
            each->state_->EndRuns();
        if (each && each->state_->freeOnClose)
            delete each;
        else if (each && each->state_->showing)
            each->state_->EndShowing();
    }
}

TBasisKovForm* TBasisKovForm::Active()
{
    const Windows& windows = TheWindows();
    return windows.modal.isEmpty() ? windows.activated : windows.modal.last();
}

const ProgramContext& TBasisKovForm::Context() const
{
    state_->context.owner = state_->owner;
    return state_->context;
}

ProgramContext TBasisKovForm::OwnedContext()
{
    return {.module = KovMdlNo(), .program = KovPrgNo(), .owner = this};
}

int TBasisKovForm::KovMdlNo() const
{
    return state_->context.module;
}

int TBasisKovForm::KovPrgNo() const
{
    return state_->context.program;
}

void TBasisKovForm::SetLocalMPNoToGlobal() const
{
    if (TBasisClass* session = CurrentSession()) {
        session->SetModulNo(KovMdlNo());
        session->SetProgramNo(KovPrgNo());
        session->SetAktifMenuBaslik(GetCaption());
    }
}

QString TBasisKovForm::ClassName() const
{
    const std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, nullptr), std::free);
    return QString::fromLatin1(name.get()).section(u'<', 0, 0).section("::", -1);
}

QString TBasisKovForm::GetCaption() const
{
    return windowTitle();
}

void TBasisKovForm::SetCaption(const Caption& caption)
{
    setWindowTitle(WithoutAccelerator(caption.Text()));
}

TBasGFrmDM* TBasisKovForm::GetMainForm() const
{
    return TBasGFrmDM::Current();
}

bool TBasisKovForm::IsRaporModu() const
{
    return state_->unattended;
}

// Creating, showing and closing.

void TBasisKovForm::AfterConstruction()
{
    if (std::exchange(state_->created, true))
        return;
    setObjectName(ClassName());
    FormCreate();
    if (HasFormNavigator()) {
        state_->navigator = &Add<TKovrelFormNavigator>("pnlNavFrame", *this);
        if (!layout())
            new QVBoxLayout(this);
        state_->navigator->setParent(this);
        layout()->setMenuBar(state_->navigator);
        state_->UpdateNavigator();
    }
    state_->AdaptToSession();
    FormListener::Tell(FormStage::Created, *this);
}

void TBasisKovForm::Show()
{
    if (state_->showing)
        return BringToFront();
    state_->modal = false;
    state_->BeginShowing();
    if (!state_->showing)
        return;
    if (!state_->unattended)
        state_->placement.ShowInDesktop();
    Activate();
    state_->BecomeReady();
}

ModalResult TBasisKovForm::ShowModal()
{
    if (HasSession() && Session().OrtamTipi != 0) {
        RaiseWarning(QString("Gosterilmek istenen form nesnesi aktif ortam için uygun değil. (%1 %2)")
                         .arg(ClassName(), GetCaption()));
    }
    if (state_->showing)
        throw Exception(msg::PencereZatenAcik.Format(GetCaption()));
    TBasisKovForm* beneath = Active();
    state_->modal = true;
    Host().HostModalState(true);
    const auto finish = qScopeGuard([this] {
        state_->modalLoop = nullptr;
        if (state_->showing)
            Guarded([this] { state_->EndShowing(); });
        Host().HostModalState(false);
    });

    state_->BeginShowing();
    if (!state_->showing)
        return state_->result;
    TheWindows().modal += this;
    state_->placement.ShowModal(beneath ? beneath->window() : Host().MainWindow());
    Activate();
    if (state_->showing) {
        QEventLoop loop;
        state_->modalLoop = &loop;
        RunLater(this, [this] { state_->BecomeReady(); });
        loop.exec(QEventLoop::DialogExec);
    }
    return state_->result;
}

void TBasisKovForm::State::BeginShowing()
{
    const ProfileScope profile("TBasisKovForm.DoShow");
    window.SetLocalMPNoToGlobal();
    window.AfterConstruction();
    showing = true;
    result = ModalResult::None;
    navigatorWanted = placement.Restore(window.GetSettingsName());
    UpdateNavigator();
    window.FormShow();
    if (!showing)
        return;
    const bool mayDesign = HasSession() && Session().GetAdminKullanici();
    if (!mayDesign && data.GetData(formdata::NFDUygulanacak).AsBool() && HasSession() && Session().FormBazliGuvenlik &&
        FormCommandHandler::Exists(FormCommand::ApplyFormDesign))
        FormCommandHandler::Run(FormCommand::ApplyFormDesign, window);
    // An administrator who holds Ctrl while the window first shows works on without its scripts; not one whose Ctrl
    // opened it with a key.
    if (!shownBefore && HasSession() && Session().ScriptDesignSystem() &&
        data.GetData(formdata::ScriptUygulanacak).AsBool())
        data.SetData(formdata::ScriptUygulanacak, !(mayDesign && ControlHeldAlone()));
    shownBefore = true;
    FormListener::Tell(FormStage::Shown, window);
    SendDesktopEvent(int(DesktopEvent::Shown));
}

void TBasisKovForm::State::BecomeReady()
{
    if (showing)
        window.EnsureFocus();
    if (!showing)
        return;
    window.DoFormReady();
    WriteDebugInfo("Open Form", window.GetCaption());
}

void TBasisKovForm::DoFormReady()
{
    state_->ready = true;
    OnKovFormIsReady();
    FormListener::Tell(FormStage::Ready, *this);
}

bool TBasisKovForm::Close(ModalResult result)
{
    if (!state_->showing || state_->closing)
        return true;
    state_->closing = true;
    state_->result = result;
    const auto finish = qScopeGuard([this] {
        state_->closing = false;
        if (state_->showing)
            state_->result = ModalResult::None;
    });
    if (ImportDataFlag())
        return false;
    for (const auto& guard : state_->closeGuards)
        if (!guard.first())
            return false;
    if (!FormCloseQuery())
        return false;
    state_->shiftPressed = QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier);
    for (const auto& guard : state_->closeGuards)
        guard.second();
    FormClose();
    if (state_->freeOnClose)
        NestedWait::FreeAfterWaits(*this);
    state_->EndShowing();
    FormListener::Tell(FormStage::Closed, *this);
    if (TKovProfiler::Instance().Enabled())
        TKovProfiler::Instance().SaveResults();
    OnClosed();
    return true;
}

void TBasisKovForm::State::EndRuns()
{
    for (const auto& guard : closeGuards)
        Guarded(guard.second);
}

void TBasisKovForm::State::EndShowing()
{
    showing = ready = false;
    Windows& windows = TheWindows();
    windows.modal.removeOne(&window);
    windows.byActivation.removeOne(&window);
    if (windows.activated == &window)
        windows.activated = nullptr;
    if (modalLoop)
        modalLoop->quit();
    if (TBasGFrmDM* module = window.GetMainForm())
        module->Release(window);

    // The host may activate another window as this one goes out of sight.
    placement.Hide(navigator && navigatorWanted);
    SendDesktopEvent(int(DesktopEvent::Closed));
    ActivateNext();
}

void TBasisKovForm::State::ActivateNext()
{
    const Windows& windows = TheWindows();
    TBasisKovForm* next = windows.byActivation.isEmpty() ? nullptr : windows.byActivation.last();
    if (!windows.modal.isEmpty())
        next = windows.modal.last();
    if (!next)
        return;
    if (next != Active())
        return next->BringToFront();
    // Back from a modal window, which may have run as another program or used the navigator.
    next->SetLocalMPNoToGlobal();
    if (TBasGFrmDM* module = next->GetMainForm(); module && !module->IsBoundTo(*next))
        next->state_->ApplyBinding();
}

void TBasisKovForm::BringToFront()
{
    if (!state_->showing)
        return;
    state_->placement.BringToFront();
    Activate();
}

void TBasisKovForm::Activate()
{
    Windows& windows = TheWindows();
    if (!state_->showing || (state_->modal && (state_->modalLoop || Active() != this)))
        return;
    if (!state_->modal) {
        windows.byActivation.removeOne(this);
        windows.byActivation += this;
        // Under a modal window it waits its turn.
        if (!windows.modal.isEmpty() || windows.activated == this)
            return;
        if (TBasisKovForm* previous = std::exchange(windows.activated, this))
            Guarded([previous] { previous->FormDeactivate(); });
    }
    SetLocalMPNoToGlobal();
    if (TBasGFrmDM* module = GetMainForm()) {
        if (IDesktop* desktop = Desktop())
            desktop->ModuleActivated(*module);
        // The buttons must never work on a window that the user is not looking at.
        if (!state_->modal)
            module->ResetDS();
    }
    state_->ApplyBinding();
    state_->SendDesktopEvent(int(DesktopEvent::Activated));
    FormActivate();
}

void TBasisKovForm::State::SendDesktopEvent(int event) const
{
    if (IDesktop* desktop = unattended ? nullptr : Desktop())
        desktop->WindowEvent(window, DesktopEvent(event));
}

ModalResult TBasisKovForm::Result() const
{
    return state_->result;
}

bool TBasisKovForm::ShiftPressed() const
{
    return state_->shiftPressed;
}

bool TBasisKovForm::Showing() const
{
    return state_->showing;
}

bool TBasisKovForm::IsModal() const
{
    return state_->showing && state_->modal;
}

bool TBasisKovForm::KovFormIsReady() const
{
    return state_->ready;
}

void TBasisKovForm::SetFreeOnClose(bool free)
{
    state_->freeOnClose = free;
}

void TBasisKovForm::SetDesignedSize(int characters, int lines)
{
    state_->designedSize = {characters, lines};
}

QSize TBasisKovForm::sizeHint() const
{
    const QSize designed = state_->designedSize;
    if (!designed.isValid())
        return QWidget::sizeHint();
    return QWidget::sizeHint().expandedTo(
        {WidthOfCharacters(*this, designed.width()), fontMetrics().lineSpacing() * designed.height()});
}

void TBasisKovForm::SetCanDoSaveFormLayout(bool save)
{
    state_->placement.Remembered = save;
}

void TBasisKovForm::CallLater(std::function<void()> call)
{
    state_->laterCall = std::move(call);
    RunLater(this, [this] {
        if (const auto waiting = std::exchange(state_->laterCall, nullptr))
            waiting();
    });
}

void TBasisKovForm::KovFormFocus(Control& control)
{
    RunLater(&control.Widget(), [&control] { control.SetFocus(); });
}

bool TBasisKovForm::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Close: {
        bool closed = false;
        Guarded([&] { closed = Close(); });
        event->setAccepted(closed);
        return true;
    }
    case QEvent::KeyPress:
        // Only an Escape that comes this far: a control first uses it to drop what was typed.
        if (KeyStroke(*static_cast<QKeyEvent*>(event)).Is(Qt::Key_Escape)) {
            event->accept();
            Guarded([this] { Close(); });
            return true;
        }
        break;
    case QEvent::WindowActivate:
        if (isWindow())
            Guarded([this] { Activate(); });
        break;
    case QEvent::WindowStateChange:
        // Once as it becomes minimized: its frame tells each change of its state again, and one as it goes.
        if (isMinimized() && state_->showing &&
            !static_cast<QWindowStateChangeEvent*>(event)->oldState().testFlag(Qt::WindowMinimized))
            state_->SendDesktopEvent(int(DesktopEvent::Minimized));
        break;
    case QEvent::ContextMenu:
        (state_->popupMenu ? *state_->popupMenu : WindowMenu())
            .popup(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    case QEvent::DragEnter: event->setAccepted(!DroppedFiles(*static_cast<QDropEvent*>(event)).isEmpty()); return true;
    case QEvent::Drop:
        // The program that the files came from waits until this returns.
        for (const QString& file : DroppedFiles(*static_cast<QDropEvent*>(event)))
            RunLater(this, [this, file] { DataImportWizardShow(file); });
        event->accept();
        return true;
    default: break;
    }
    return QWidget::event(event);
}

// Queries and the navigator.

TXQuery& TBasisKovForm::AddQuery(const QString& name, const QString& table, const QStringList& keyFields)
{
    TXQuery& query = Add<TXQuery>(name, static_cast<QObject*>(this));
    if (!table.isEmpty())
        query.SetTable(table, keyFields);
    return query;
}

TDataSource& TBasisKovForm::AddDataSource(const QString& name, TDataSet& dataSet)
{
    return Add<TDataSource>(name, dataSet, static_cast<QObject*>(this));
}

void TBasisKovForm::BindNavigator(TDataSource& source, NavigatorUse use)
{
    UnbindNavigator();
    state_->boundSource = &source;
    state_->boundUse = use;
    // A query bound while an import runs takes its rows as the import's, without showing each one as it comes.
    if (auto* query = dynamic_cast<TXQuery*>(source.DataSet()); query && ImportDataFlag())
        query->isDataImporting = true;
    source.OnStateChange.Add(this, [this] {
        if (TBasGFrmDM* module = GetMainForm(); module && module->IsBoundTo(*this))
            module->KovButonSet(state_->boundUse);
    });
    SetEnableDbNavigationMenu(true);
    if (Active() == this)
        state_->ApplyBinding();
}

void TBasisKovForm::BindNavigator(const ButtonPattern& buttons)
{
    UnbindNavigator();
    state_->customButtons = buttons;
    SetEnableDbNavigationMenu(true);
    if (Active() == this)
        state_->ApplyBinding();
}

void TBasisKovForm::UnbindNavigator()
{
    if (state_->boundSource)
        state_->boundSource->OnStateChange.Remove(this);
    state_->boundSource = nullptr;
    state_->customButtons.reset();
    if (TBasGFrmDM* module = GetMainForm())
        module->Release(*this);
}

void TBasisKovForm::State::ApplyBinding()
{
    TBasGFrmDM* module = window.GetMainForm();
    if (module && boundSource)
        module->SetDS(window, *boundSource, boundUse);
    else if (module && customButtons)
        module->SetCustomDS(window, *customButtons);
}

bool TBasisKovForm::HasFormNavigator() const
{
    const int product = HasSession() ? Session().GetUrunTipi() : ptCommercial;
    return (product < ptBusiness || product == ptUserDefined) && !dynamic_cast<const IKovrelParamNotification*>(this);
}

TKovrelFormNavigator* TBasisKovForm::FormNavigator() const
{
    return state_->navigator;
}

void TBasisKovForm::SetEnableDbNavigationMenu(bool enable)
{
    state_->navigatorEnabled = enable;
    state_->UpdateNavigator();
}

bool TBasisKovForm::State::NavigatorShown() const
{
    return navigator && navigatorEnabled && navigatorWanted;
}

void TBasisKovForm::State::UpdateNavigator()
{
    if (!navigator)
        return;
    navigator->setVisible(NavigatorShown());
    navigator->SetButtonEnable(NavButton::DataImport, acceptsImport);
}

bool TBasisKovForm::EnableDragDropExcelImport() const
{
    return state_->acceptsImport;
}

void TBasisKovForm::SetEnableDragDropExcelImport(bool enable)
{
    state_->acceptsImport = enable && IsVersionAtLeast(9, 0, 20);
    setAcceptDrops(state_->acceptsImport);
    state_->UpdateNavigator();
}

// What windows override.

void TBasisKovForm::FormCreate() {}
void TBasisKovForm::FormShow() {}
void TBasisKovForm::FormActivate() {}
void TBasisKovForm::FormDeactivate() {}
void TBasisKovForm::FormClose() {}
void TBasisKovForm::FormKeyDown(KeyStroke&) {}
void TBasisKovForm::KovDSMes(TKovDS) {}

void TBasisKovForm::AddCloseGuard(std::function<bool()> mayClose, std::function<void()> closing)
{
    state_->closeGuards.emplace_back(std::move(mayClose), std::move(closing));
}

bool TBasisKovForm::FormCloseQuery()
{
    return true;
}

} // namespace tavelmor
