/*
 * Connects one set of navigator buttons to the window that holds the binding. `SetDS` or
 * `SetCustomDS` stores the window, and the query if there is one, in `State`. The data buttons are
 * then set from a pattern, the others are worked out from session, rights and record, and
 * `ShowButtons` passes the result to the window's bar and the desktop. Clicks enter through
 * `Press` and keys through `OnChildFormKeyDown`; both work on the bound query first and then tell
 * the window through `KovDSMes`. Binding puts handlers on the query, so `Unbind` has to run before
 * a new binding and before the module goes.
 */
#include "ui/forms/data_module.h"

#include "core/db/query.h"
#include "core/lib/rights.h"
#include "core/lib/version.h"
#include "core/session/modules.h"
#include "platform/message_box.h"
#include "platform/services.h"
#include "platform/widgets/user_input.h"
#include "ui/forms/base_form_state.h"
#include "ui/forms/desktop.h"
#include "ui/forms/form_extensions.h"
#include "ui/forms/form_navigator.h"

#include <QAbstractItemView>
#include <QJsonDocument>

namespace tavelmor {

namespace {

namespace msg {
constexpr Message IslemYetkisiYok{-22};
constexpr Message EtiketIcinBelgeSeciniz{-6135};
constexpr Message KilitIcinBelgeSeciniz{-6314};
} // namespace msg

// Set by a module that is not menu-only and cleared by its destructor. Being thread-local, it does
// not show a module that was made on another thread.
thread_local TBasGFrmDM* currentModule = nullptr;

// In a pattern, leaves the button as it was. With the Parameters use, Post and Cancel so stay on
// when the query goes from editing back to browsing.
constexpr int keep = 2;
constexpr ButtonPattern allOff{0, 0, 0, 0, 0, 0, 0, 0};

/// The buttons of one use, when its query is bound and when its state changes, browsing and editing.
struct UsePatterns {
    // A pattern lists First, Prior, Next, Last, Insert, Delete, Post and Cancel, in this order: 1
    // is on, 0 is off, 2 is `keep`.
    ButtonPattern bindBrowsing, bindEditing, browsing, editing;
};

// The row is taken by the number of the use, so the rows have to follow the order of the
// enumerators. For Full, the third column {1,1,1,1,1,1,0,0} allows moving, inserting and deleting
// while browsing; the fourth, {0,0,0,0,0,0,1,1}, leaves just Post and Cancel while editing.
const UsePatterns& PatternsOf(NavigatorUse use)
{
    // clang-format off
    static constexpr UsePatterns patterns[] = {
        /* Full */       {{1,1,1,1,1,1,0,0}, {1,1,1,1,0,0,1,1}, {1,1,1,1,1,1,0,0}, {0,0,0,0,0,0,1,1}},
        /* NotInsert */  {{1,1,1,1,0,0,1,1}, {1,1,1,1,0,0,1,1}, {1,1,1,1,0,0,0,0}, {0,0,0,0,0,0,1,1}},
        /* NotDelete */  {{1,1,1,1,1,0,0,0}, {1,1,1,1,0,0,1,1}, {1,1,1,1,1,0,0,0}, {0,0,0,0,0,0,1,1}},
        /* OnlyView */   {{1,1,1,1,0,0,0,0}, {1,1,1,1,0,0,0,0}, {1,1,1,1,0,0,0,0}, {0,0,0,0,0,0,0,0}},
        /* Parameters */ {{0,0,0,0,0,0,1,1}, {0,0,0,0,0,0,1,1}, {0,0,0,0,0,0,2,2}, {0,0,0,0,0,0,1,1}},
        /* OnlyPost */   {{0,0,0,0,0,0,1,0}, {0,0,0,0,0,0,1,0}, {0,0,0,0,0,0,1,0}, {0,0,0,0,0,0,1,0}},
    };
    // clang-format on
    return patterns[int(use)];
}

/// A data button, its key, and what it does.
struct DataButton {
    NavButton button;
    TKovDS operation;
    int key;
    Qt::KeyboardModifier modifier;
    void (TDataSet::*run)();
};

// `Press` takes an entry by the number of its button, so the order has to be that of `NavButton`.
// The key handler searches by key and modifier instead.
constexpr DataButton dataButtons[] = {
    {NavButton::First, TKovDS::First, Qt::Key_Home, Qt::ControlModifier, &TDataSet::First},
    {NavButton::Prior, TKovDS::Prior, Qt::Key_PageUp, Qt::NoModifier, &TDataSet::Prior},
    {NavButton::Next, TKovDS::Next, Qt::Key_PageDown, Qt::NoModifier, &TDataSet::Next},
    {NavButton::Last, TKovDS::Last, Qt::Key_End, Qt::ControlModifier, &TDataSet::Last},
    {NavButton::Insert, TKovDS::Insert, Qt::Key_F8, Qt::NoModifier, &TDataSet::Insert},
    {NavButton::Delete, TKovDS::Delete, Qt::Key_F7, Qt::NoModifier, &TDataSet::Delete},
    {NavButton::Post, TKovDS::Post, Qt::Key_F5, Qt::NoModifier, &TDataSet::Post},
    {NavButton::Cancel, TKovDS::Cancel, Qt::Key_F6, Qt::NoModifier, &TDataSet::Cancel},
};

using ProgramSet = QSet<std::pair<int, int>>;

ProgramSet ProgramsListedIn(const QString& table)
{
    ProgramSet programs;
    for (const DbRow& row : Select("SELECT DISTINCT MODUL_NO, PROGRAM_NO FROM " + table))
        programs.insert({row[0].AsInteger(), row[1].AsInteger()});
    return programs;
}

bool HoldsRunningProgram(const ProgramSet& programs)
{
    return programs.contains({Session().GetModulNo(), Session().GetProgramNo()});
}

/// The program whose add right lets a user lock the documents of another.
int LockRightProgram(int module, int program)
{
    // The module picks the table, and a program missing from it stands for itself: program 4 gives
    // 163 in nmFatura, 314 in nmTavelmor and 29 elsewhere, while program 5 stays 5 in all three
    // cases.
    static const QHash<int, int> invoices{{1, 160}, {2, 161}, {3, 162}, {4, 163}, {11, 164}, {12, 166}, {75, 165}};
    static const QHash<int, int> ledger{{4, 314}};
    static const QHash<int, int> others{{1, 71}, {4, 29}, {12, 70}};
    return (module == nmFatura ? invoices : module == nmTavelmor ? ledger : others).value(program, program);
}

/// "NAME=value" for each audit column that the query has.
QStringList AuditLines(const TXQuery& query)
{
    QStringList lines;
    for (const QString column : {"KAYITYAPANKUL", "KAYITTARIHI", "DUZELTMEYAPANKUL", "DUZELTMETARIHI"}) {
        // The plain name is tried first, then the one qualified by `TableName`, then by
        // `SuppTableName`. The first hit ends the search, so a column yields at most one line.
        for (const QString& name : {column, query.TableName + "." + column, query.SuppTableName + "." + column}) {
            if (const TField* field = query.FindField(name)) {
                lines += column + "=" + field->AsString();
                break;
            }
        }
    }
    return lines;
}

bool HasRecordKey(TBasisKovForm& window)
{
    // One filled part is enough, since the parts are joined: "" and "7" make a key, "" and "" do
    // not.
    return !window.GetLogKeyData().join(QString()).isEmpty();
}

bool IsLockedDocument(TBasisKovForm& window)
{
    // A window that is not an `IIntegration` counts as unlocked, and the service is not asked for.
    auto* document = dynamic_cast<IIntegration*>(&window);
    return document && RequireService<IntegratedDocuments>().EntegreBelgeKilitliMi(*document);
}

/// A grid pages through its rows by itself.
bool PagesByItself(Control* control)
{
    // No control counts as well, so Page Up and Page Down then leave the bound query where it is.
    // The last test finds a table nested at any depth inside a composite control.
    return !control || dynamic_cast<QAbstractItemView*>(control) || control->Widget().findChild<QTableView*>();
}

QString RowAsJson(const TXQuery& query)
{
    QJsonObject row;
    // A null field becomes JSON null; other values are written as strings, numbers included.
    for (const TField* field : query.Fields())
        row[field->FieldName()] = field->IsNull() ? QJsonValue() : QJsonValue(field->Value().AsInvariantString());
    return QString::fromUtf8(QJsonDocument(row).toJson(QJsonDocument::Compact));
}

} // namespace

// The binding, the program sets and the button states. Its address is also the key under which the
// query's handlers are added and removed, so it has to stay in place while a query is bound.
struct TBasGFrmDM::State {
    void Unbind();
    void ShowButtons();
    bool LogAvailable() const;
    bool Importing() const;
    bool LockAvailable(TBasisKovForm* active) const;
    void Operate(const DataButton& data);
    void RunRecordButton(NavButton button, TBasisKovForm& active);

    int module = 0;
    // Empty in a menu-only module, where the log, tag, link and lock buttons therefore stay off.
    ProgramSet logged, tagged, lockable;
    /// The window that the navigator works for, and its query unless it does the work itself.
    QPointer<TBasisKovForm> window;
    // Both pointers turn null by themselves when their object is deleted, so they are tested
    // before each use.
    QPointer<TXQuery> query;
    std::array<bool, NavButtonCount> enabled{};
};

// A menu-only module stops before the three statements and does not become `Current`; its
// `TuzoMenu` can still run programs.
TBasGFrmDM::TBasGFrmDM(int module, bool onlyForMenu) : state_(std::make_unique<State>())
{
    state_->module = module;
    if (onlyForMenu)
        return;
    // Read once, since the buttons are worked out at every move.
    state_->logged = ProgramsListedIn("KOVRELLOG_MAPPING");
    state_->tagged = ProgramsListedIn("HASHTAGTABLEVIEW_MAPPING");
    state_->lockable = ProgramsListedIn("LOCKEDDATA_MAPPING");
    // Set last: if one of the statements above raises, the destructor does not run, and the
    // pointer would be left at a module that was never finished.
    currentModule = this;
}

TBasGFrmDM::~TBasGFrmDM()
{
    // A module that is not the current one, such as a menu-only one, must not free windows that
    // belong to the current one.
    if (currentModule != this)
        return;
    // The windows go first, while `Current` still returns this module to code that runs as they
    // are freed. `Unbind` follows because a query that outlives the module would otherwise keep
    // handlers that point to it.
    CloseOpenedForm();
    state_->Unbind();
    currentModule = nullptr;
}

TBasGFrmDM* TBasGFrmDM::Current()
{
    return currentModule;
}

int TBasGFrmDM::KovrelModul() const
{
    return state_->module;
}

// Programs and windows.

TBasisKovForm* TBasGFrmDM::MenuProgramCalistir(int module, int program)
{
    const ProgramMenuItem* item = FindProgramMenuItem(TuzoMenu, {module, program});
    // A submenu that carries a program is enabled by any of its items; the right is that of the program's own item.
    if (item && !item->Items.empty())
        item = FindProgramMenuItem(*item, {module, program});
    // Also reached when a submenu carries the program but the second search finds no item for it
    // inside.
    if (!item) {
        Tell(QString("%1.%2 üzerinde  __%3__%4 isimli MenuItem Bulunamadı .")
                 .arg(Name, TuzoMenu.Name)
                 .arg(module)
                 .arg(program));
        return nullptr;
    }
    if (!item->OnClick)
        throw Exception(" OnCliCk is not implemented ");
    // A copy, since a modal program may outlast the menu.
    return std::function(item->OnClick)();
}

ProgramContext TBasGFrmDM::ContextOfProgram(int program) const
{
    return {.module = KovrelModul(), .program = program};
}

QList<TBasisKovForm*> TBasGFrmDM::OpenFormList() const
{
    // A copy, so dropping the hidden windows does not touch the list of windows itself.
    QList<TBasisKovForm*> windows = TBasisKovForm::State::All();
    windows.removeIf([](const TBasisKovForm* window) { return !window->Showing(); });
    return windows;
}

void TBasGFrmDM::CloseOpenedForm()
{
    TBasisKovForm::State::FreeWindows(nullptr);
}

// Binding.

void TBasGFrmDM::State::Unbind()
{
    // The handlers hold a bare query pointer and a window reference, so they come off before the
    // binding is forgotten. The query is null here if it was deleted meanwhile, or if the window
    // was bound without one.
    if (query) {
        query->OnPluginNotify.Remove(this);
        query->OnMasterFieldValuesChanged.Remove(this);
    }
    query = nullptr;
    window = nullptr;
}

void TBasGFrmDM::SetDS(TBasisKovForm& window, TDataSource& source, NavigatorUse use)
{
    // Tested before `Unbind`, so a refused source leaves the former binding as it was. A source
    // without a data set is refused too.
    auto* query = dynamic_cast<TXQuery*>(source.DataSet());
    if (!query)
        throw EConvertError("Veritabanı düğmeleri yalnızca bir sorguya bağlanabilir.");
    state_->Unbind();
    state_->window = &window;
    state_->query = query;
    // The desktop is asked for before the row is turned into JSON, which spares that work at each
    // change when there is none.
    query->OnPluginNotify.Add(state_.get(), [this, query](DataChange change) {
        if (Desktop())
            NotifyDataForPlugins(int(change), RowAsJson(*query));
    });
    // Another master record may be locked or not, so the lock button is worked out again before
    // the desktop hears of the change.
    query->OnMasterFieldValuesChanged.Add(state_.get(), [this, &window] {
        UpdateLockButtonEnabled();
        if (IDesktop* desktop = Desktop())
            desktop->MasterFieldValuesChanged(window);
    });
    const UsePatterns& patterns = PatternsOf(use);
    // A closed query switches all eight off. For Full with a record being edited, bindEditing
    // {1,1,1,1,0,0,1,1} is chosen, and clearing the first four entries below makes it
    // {0,0,0,0,0,0,1,1}.
    ButtonPattern buttons = !query->Active() ? allOff : query->Editing() ? patterns.bindEditing : patterns.bindBrowsing;
    // Moving would drop what was typed into a new record, or into a stored one being changed, without a word. Its
    // first, prior, next and last buttons stay off until it is saved or given up, as they go off when the record is
    // started on a query already bound.
    if (query->Editing())
        std::fill_n(buttons.begin(), int(NavButton::Last) + 1, 0);
    DBButonlari(buttons);
}

// With no query bound, `Operate` and `KovButonSet` do nothing and the record info button stays
// off; a click reaches the window through `KovDSMes` alone.
void TBasGFrmDM::SetCustomDS(TBasisKovForm& window, const ButtonPattern& buttons)
{
    state_->Unbind();
    state_->window = &window;
    DBButonlari(buttons);
}

void TBasGFrmDM::ResetDS()
{
    state_->Unbind();
    DBButonlari(allOff);
}

bool TBasGFrmDM::IsBoundTo(const TBasisKovForm& window) const
{
    return state_->window == &window;
}

void TBasGFrmDM::Release(const TBasisKovForm& window)
{
    // Another window may have taken the navigator over in the meantime; its binding must survive.
    if (IsBoundTo(window))
        ResetDS();
}

TXQuery* TBasGFrmDM::GlobInQ() const
{
    return state_->query;
}

void TBasGFrmDM::KovButonSet(NavigatorUse use)
{
    // A closed or missing query leaves the buttons as they are, unlike `SetDS`, which switches
    // them off.
    if (const TXQuery* query = state_->query; query && query->Active())
        DBButonlari(query->Editing() ? PatternsOf(use).editing : PatternsOf(use).browsing);
}

// The state of the buttons.

void TBasGFrmDM::DBButonlari(const ButtonPattern& buttons)
{
    // The order of the steps counts: Link copies the state of Tag, and DataVisual that of
    // RecordInfo, so those two have to be set before. `ShowButtons` comes last and shows the
    // finished set.
    State& state = *state_;
    for (size_t index = 0; index < buttons.size(); ++index) {
        if (buttons[index] != keep)
            state.enabled[index] = buttons[index];
    }
    const auto set = [&state](NavButton button, bool enabled) { state.enabled[int(button)] = enabled; };
    // Without a bound window, the import button follows the active window. The lock button does
    // not: it gets the bound window, and null switches it off.
    TBasisKovForm* active = state.window ? state.window.data() : TBasisKovForm::Active();
    const bool commercial = Session().GetUrunTipi() == ptCommercial;
    // A record still being inserted is neither in dsBrowse nor in dsEdit, so it offers no audit
    // details.
    const bool stored = state.query && (state.query->State() == dsBrowse || state.query->State() == dsEdit);
    set(NavButton::RecordInfo, stored && !AuditLines(*state.query).isEmpty());
    set(NavButton::LastValue, true);
    set(NavButton::Log, state.LogAvailable());
    set(NavButton::Tag, commercial && HoldsRunningProgram(state.tagged));
    set(NavButton::Link, ButtonEnabled(NavButton::Tag));
    if (!state.Importing())
        set(NavButton::Lock, state.LockAvailable(state.window));
    set(NavButton::DataImport, active && active->EnableDragDropExcelImport());
    set(NavButton::DataVisual, commercial && ButtonEnabled(NavButton::RecordInfo));
    state.ShowButtons();
}

void TBasGFrmDM::UpdateLockButtonEnabled()
{
    if (state_->Importing())
        return;
    state_->enabled[int(NavButton::Lock)] = state_->LockAvailable(state_->window);
    state_->ShowButtons();
}

bool TBasGFrmDM::State::LogAvailable() const
{
    constexpr int logReportProgram = 99;
    // `RightsRefusal` gives the reason for a refusal, so an empty text means that the right is
    // there. It stands last and is asked only when the other conditions hold.
    return Session().LogSystemActive && Session().GetDBType() == dtMsSQL && HoldsRunningProgram(logged) &&
           RightsRefusal(nmLog, logReportProgram, Access::Query).isEmpty();
}

/// Whether the lock is known to be on the record costs a statement; while rows are being imported, each of which
/// changes the record several times, it is asked once the import has ended.
bool TBasGFrmDM::State::Importing() const
{
    return window && window->ImportDataFlag();
}

bool TBasGFrmDM::State::LockAvailable(TBasisKovForm* active) const
{
    // Looked up by the window's own module and program, not by the session's running ones as for
    // log and tag. Windows without a lock leave here, before the lock check.
    if (!active || !lockable.contains({active->KovMdlNo(), active->KovPrgNo()}))
        return false;
    try {
        const int rightProgram = LockRightProgram(active->KovMdlNo(), active->KovPrgNo());
        return active->CheckLockBtnEnable() && RightsRefusal(active->KovMdlNo(), rightProgram, Access::Add).isEmpty();
    } catch (const Exception&) {
        // A window between two records may not know its key.
        return false;
    }
}

void TBasGFrmDM::State::ShowButtons()
{
    TBasisKovForm* shownIn = window ? window.data() : TBasisKovForm::Active();
    TKovrelFormNavigator* bar = shownIn ? shownIn->FormNavigator() : nullptr;
    IDesktop* desktop = Desktop();
    for (const NavButtonInfo& info : NavButtons()) {
        // A window may have no bar, and the host may be no desktop; either is then passed over.
        // The desktop mirrors the buttons up to LastValue, which relies on the order of
        // `NavButton`.
        if (bar)
            bar->SetButtonEnable(info.button, enabled[int(info.button)]);
        if (desktop && info.button <= NavButton::LastValue)
            desktop->SetNavigatorButton(info.button, enabled[int(info.button)]);
    }
    if (bar)
        bar->SetButtonVisible(NavButton::DataVisual, Session().GetUrunTipi() == ptCommercial);
}

bool TBasGFrmDM::ButtonEnabled(NavButton button) const
{
    return state_->enabled[int(button)];
}

// What the buttons and their keys do.

void TBasGFrmDM::State::Operate(const DataButton& data)
{
    // Asked again here, because the query may have been closed since the buttons were last set.
    if (query && query->Active())
        (query->*data.run)();
}

void TBasGFrmDM::Press(NavButton button)
{
    // A guarded pointer, since the operation on the query can run handlers that free the window.
    // It is tested again before `KovDSMes`.
    const QPointer<TBasisKovForm> active = TBasisKovForm::Active();
    if (!active || !ButtonEnabled(button))
        return;
    if (button > NavButton::Cancel)
        return state_->RunRecordButton(button, *active);
    if (button == NavButton::Delete && IsLockedDocument(*active))
        return Tell(msg::IslemYetkisiYok);
    const DataButton& data = dataButtons[int(button)];
    // If the navigator works for another window, that window's query is left alone, yet the active
    // window still hears of the click.
    if (IsBoundTo(*active))
        state_->Operate(data);
    if (active)
        active->KovDSMes(data.operation);
}

void TBasGFrmDM::State::RunRecordButton(NavButton button, TBasisKovForm& active)
{
    const auto run = [&active](FormCommand command) { FormCommandHandler::Run(command, active); };
    switch (button) {
    case NavButton::RecordInfo:
        if (query)
            Host().KayitDetayGoster(AuditLines(*query).join("\r\n") + "\r\n");
        break;
    case NavButton::LastValue: PressKey(active, "Ctrl+Right"); break;
    case NavButton::Log: run(FormCommand::RecordLog); break;
    case NavButton::Tag:
        // A tag or a lock needs a record key that the window also finds valid, and the user is
        // told when it is missing. Link asks for the key alone and does nothing without it.
        if (!HasRecordKey(active) || !active.ValidateLogKeyData())
            return Tell(msg::EtiketIcinBelgeSeciniz);
        run(FormCommand::RecordTags);
        break;
    case NavButton::Link:
        if (HasRecordKey(active))
            run(FormCommand::RecordLink);
        break;
    case NavButton::Lock:
        if (!HasRecordKey(active) || !active.ValidateLogKeyData())
            return Tell(msg::KilitIcinBelgeSeciniz);
        run(FormCommand::RecordLock);
        // The command may have changed the lock, so its button is worked out again. `State` knows
        // no owner, hence the way through `Current`.
        if (TBasGFrmDM* owner = Current())
            owner->UpdateLockButtonEnabled();
        break;
    case NavButton::DataImport: active.DataImportWizardShow({}); break;
    case NavButton::DataVisual: run(FormCommand::Visuals); break;
    default: break;
    }
}

void TBasGFrmDM::OnChildFormKeyDown(const KeyStroke& key, TBasisKovForm& window)
{
    const auto* data =
        std::ranges::find_if(dataButtons, [&](const auto& each) { return key.Is(each.key, each.modifier); });
    if (data != std::end(dataButtons)) {
        // The key does nothing on a locked document: neither the query nor the window hears of it.
        // `Press` shows a message in the same case.
        if (data->button == NavButton::Delete && IsLockedDocument(window))
            return;
        // In a grid, Page Up and Page Down belong to the grid, so the query is not moved a second
        // time. `KovDSMes` is still called, also when the button is disabled: F5 with Post off
        // leaves the query alone but reaches the window.
        const bool pages = data->button == NavButton::Prior || data->button == NavButton::Next;
        if (IsBoundTo(window) && ButtonEnabled(data->button) && !(pages && PagesByItself(window.ActiveControl())))
            state_->Operate(*data);
        return window.KovDSMes(data->operation);
    }
    if (!key.Modifiers.testFlag(Qt::ControlModifier))
        return;
    const bool alt = key.Modifiers.testFlag(Qt::AltModifier);
    IDesktop* desktop = Desktop();
    // The bool arguments below arrive as 0 or 1: Ctrl+F gives Find with 0, Ctrl+Alt+F with 1,
    // Ctrl+E gives Favourites with 0, Ctrl+D with 1.
    if (alt && key.Key == Qt::Key_K && IsVersionAtLeast(5, 0, 2))
        FormCommandHandler::Run(FormCommand::BarcodeReader, window);
    else if (desktop && key.Key == Qt::Key_F && !window.IsModal())
        desktop->Shortcut(DesktopShortcut::Find, alt);
    else if (desktop && !alt && (key.Key == Qt::Key_E || key.Key == Qt::Key_D))
        desktop->Shortcut(DesktopShortcut::Favourites, key.Key == Qt::Key_D);
}

void TBasGFrmDM::Status_Yaz(const QString& text)
{
    if (IDesktop* desktop = Desktop())
        desktop->ShowStatus(text);
}

void TBasGFrmDM::YazStatusBar(const QString& text)
{
    const TBasisKovForm* active = TBasisKovForm::Active();
    if (!active)
        return;
    if (auto* bar = active->Find<Control>("StatusBarInfo")) {
        bar->SetText(text);
        // Paints at once, so the text appears even while long work keeps the event loop from
        // running.
        bar->Widget().repaint();
    }
    Status_Yaz(text);
}

void TBasGFrmDM::NotifyDataForPlugins(int eventType, const QString& json)
{
    if (IDesktop* desktop = Desktop())
        desktop->NotifyPlugins(eventType, json);
}

} // namespace tavelmor
