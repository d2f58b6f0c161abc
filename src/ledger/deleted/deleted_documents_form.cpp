/*
 * Shows the deleted documents of one module, a page and grid for each program, and lets the user
 * tick one to preview it, bring it back or open its change log. FormShow creates the engine, has
 * the subclass adjust the column descriptions, loads the records and only then builds the pages
 * from both. A page, its grid in grids_ and its program in the engine share one index, by which
 * the Current... methods find them. What the buttons act on is the ticked record of the active
 * page, not the focused row. A restore runs from RestoreClick through RestoreUnder to the
 * subclass's Restore, after which the record deletes itself and calls back to refresh the window.
 */
#include "ledger/deleted/deleted_documents_form.h"

#include "core/lib/database_checks.h"
#include "core/lib/rights.h"
#include "core/session/session.h"
#include "platform/clock.h"
#include "platform/formats.h"
#include "platform/message_box.h"
#include "platform/table/list_source.h"
#include "platform/table/table_view.h"
#include "platform/widgets/pages.h"
#include "ui/services/window_services.h"

#include <QScopeGuard>

namespace tavelmor {

namespace {

namespace msg {
constexpr Message BelgeTakibiYok{-6138};
constexpr Message BelgeIzleme{-6143};
constexpr Message BelgeyiGeriAl{-6144};
constexpr Message GeriAlinsinMi{-6150};
constexpr Message LogKaydi{-6152};
} // namespace msg

/// The program whose right opens the change log.
constexpr int kLogModule = 27;
constexpr int kLogProgram = 3;

using Records = std::vector<std::unique_ptr<TSilinenKayit>>;

/// What a record's property shows in a grid, and how a tick in it is taken.
ListColumn<std::unique_ptr<TSilinenKayit>> ColumnOf(const DeletedRecordProperty& property,
                                                    const TSilinenBelgeColumnInfo& info)
{
    TableColumn shown(property.name, info.DisplayText, info.Width,
                      info.ColumnType == CellType::Number ? ndstTutar : ndstNone);
    shown.ColVisible = info.Visible;
    // A user's name is short and names who deleted: it shows whole, its width the least it takes.
    shown.ColMaxWidth = property.name == "SilenKullanici";
    // The type is tested before the names, so a description changed to Number wins even for Secim
    // or SilinmeTarihi.
    if (info.ColumnType == CellType::Number) {
        // A figure kept as text stands right, in the user's decimals.
        const QString name = property.name;
        shown.As(CellType::Number);
        return {[name](const auto& record) { return Variant(Variant(record->GetPropValue(name)).AsDecimal()); }, shown};
    }
    // The tick is written through SetSecim rather than kept in the grid, so that the list can take
    // the tick off the record that had it.
    if (property.name == "Secim") {
        shown.As(CellType::Check).Check().Editable();
        return {[](const auto& record) { return Variant(record->Secim()); }, shown,
                [](auto& record, const Variant& value) { record->SetSecim(value.AsBool()); }};
    }
    // Taken from the field itself, since GetPropValue would hand it over as ISO text.
    if (property.name == "SilinmeTarihi") {
        shown.As(CellType::Date);
        return {[](const auto& record) { return Variant(record->SilinmeTarihi); }, shown};
    }
    const QString name = property.name;
    if (info.ColumnType == CellType::Date) {
        // A date kept as text sorts and filters as a date, where its text put 05.04 before 10.03.
        shown.As(CellType::Date);
        return {[name](const auto& record) {
                    const QString text = record->GetPropValue(name);
                    const QDate date = ParseDate(text);
                    // Blank text gives an empty cell; text that cannot be read as a date is shown
                    // as it stands, so no value disappears from the list.
                    return date.isValid() ? Variant(date) : text.trimmed().isEmpty() ? Variant() : Variant(text);
                },
                shown};
    }
    // The lambda holds its own copy of the name, as it is called long after this function has
    // returned.
    return {[name](const auto& record) { return Variant(record->GetPropValue(name)); }, shown};
}

} // namespace

TfrmSilinenBelgeler::TfrmSilinenBelgeler(const ProgramContext& context)
    : TFormChild(context),
      btnBelgeIzleme(Add<TKovBitButton>("btnBelgeIzleme", msg::BelgeIzleme)),
      btnBelgeyiGeriAl(Add<TKovBitButton>("btnBelgeyiGeriAl", msg::BelgeyiGeriAl)),
      pcgSilinenBelgeProgramlari(Add<TPageControl>("pcgSilinenBelgeProgramlari")),
      lblDurum(Add<TLabel>("lblDurum")),
      btnIptal(Add<TKovBitButton>("btnIptal", "İptal"))
{
    SetCaption("Silinen Belgeler");
    auto& pnlAlt = Add<TPanel>("pnlAlt");
    Column{Row{Grow{lblDurum}, btnIptal}, Buttons{btnBelgeIzleme, btnBelgeyiGeriAl}}.AttachTo(pnlAlt);
    Form{Grow{pcgSilinenBelgeProgramlari}, pnlAlt}.AttachTo(*this);
    SetDesignedSize(150, 20);
    // Each page has its own ticked record, so the buttons have to be judged anew when the page
    // changes.
    pcgSilinenBelgeProgramlari.OnChange += [this] { RefreshButtons(); };
    btnBelgeIzleme.OnClick += [this] { PreviewClick(); };
    btnBelgeyiGeriAl.OnClick += [this] { RestoreClick(); };
    btnIptal.OnClick += [this] { run_.Stop(); };
    // The progress line and its İptal button appear only while WaitBeside has a wait going.
    lblDurum.SetVisible(false);
    btnIptal.SetVisible(false);
}

TfrmSilinenBelgeler::~TfrmSilinenBelgeler() = default;

bool TfrmSilinenBelgeler::KeepsDeletedDocuments(int module)
{
    if (SilinenKayitTakipAktif(module, -1))
        return true;
    MesajGoster(msg::BelgeTakibiYok, MessageKind::Information);
    return false;
}

void TfrmSilinenBelgeler::SetPreviewButtonVisible()
{
    btnBelgeIzleme.SetVisible(true);
}

// The order of the steps matters. The column descriptions must be final before the records load,
// because loading converts the text of date columns by their type, and before the pages are built
// from them. Old records are deleted before the rest is read.
void TfrmSilinenBelgeler::FormShow()
{
    TFormChild::FormShow();
    engine_ = std::make_unique<TSilinenBelgelerEngine>(KovMdlNo());
    SetPreviewButtonVisible();
    BuildColumnInfos();
    PrepareColumnInfos();
    engine_->DeleteOldSilinenKayitlar();
    // Both callbacks are set before the load, which copies them into each record; one set later
    // would not reach the records already loaded.
    engine_->OnSecimChanged = [this] { RefreshButtons(); };
    engine_->OnSilinenKayitDeleted = [this] {
        RefreshGrid();
        RefreshButtons();
    };
    engine_->PrepareSilinenKayitlar();
    BuildPages();
    RefreshButtons();
}

void TfrmSilinenBelgeler::FormActivate()
{
    TFormChild::FormActivate();
    SetLocalMPNoToGlobal();
}

// Each program gets descriptions of its own, so that a subclass can change a column on one page
// and leave the others as they are.
void TfrmSilinenBelgeler::BuildColumnInfos()
{
    for (int index = 0; index < engine_->ProgramCount(); ++index) {
        for (const DeletedRecordProperty& property : DeletedRecordProperties()) {
            engine_->Program(index)->ColumnInfoList.Add({.Name = property.name,
                                                         .Visible = !property.hidden,
                                                         .DisplayText = property.caption.Text(),
                                                         .ColumnType = property.type,
                                                         .Width = property.width});
        }
    }
}

// Pages and grids are added in the engine's order, which keeps their indexes equal. The page name
// carries the program number, for example ts_12, and DoFormLinkApplied looks the page up by it.
void TfrmSilinenBelgeler::BuildPages()
{
    for (int index = 0; index < engine_->ProgramCount(); ++index) {
        TSilinenBelgeDesteklenenProgram& program = *engine_->Program(index);
        const QString page = QString("ts_%1").arg(program.ProgramNo);
        auto& sheet = Add<TTabSheet>(page, program.ProgramAdi);
        auto& grid = Add<TableView>("cxgrid_" + page);
        auto& menu = Add<TPopupMenu>("pm_" + page);
        TAction& logItem =
            menu.AddItem({.Name = "miLogKaydi_" + page, .Caption = msg::LogKaydi, .Run = [this] { LogClick(); }});
        // Decided each time the menu opens, since the ticked record may have changed; the right is
        // asked only when the log is active and a record is ticked.
        menu.OnPopup += [this, &logItem] {
            logItem.SetVisible(Session().LogSystemActive && CurrentRecord() &&
                               HakVeTarihKilidiKontrol(kLogModule, kLogProgram, Access::Query, {}, false));
        };
        grid.SetPopupMenu(&menu);

        // Columns in the order of their descriptions; a described position moves one.
        std::vector<std::pair<int, ListColumn<std::unique_ptr<TSilinenKayit>>>> columns;
        for (const DeletedRecordProperty& property : DeletedRecordProperties()) {
            // There is an entry for each property, as BuildColumnInfos added them all from the
            // same list.
            const TSilinenBelgeColumnInfo& info = *program.ColumnInfoList.GetSilinenBelgeColumnInfo(property.name);
            columns.emplace_back(info.VisibleIndex, ColumnOf(property, info));
        }
        // Columns without a place, whose index is negative, come first in property order; the
        // placed ones are then inserted one after another. With A and C unplaced, B at 0 and D at
        // 9, the list goes from A C to B A C, and D, capped at the end, gives B A C D. A later
        // insertion at or before an earlier one's place pushes that one a step right.
        std::vector<ListColumn<std::unique_ptr<TSilinenKayit>>> ordered;
        for (auto& [place, column] : columns) {
            if (place < 0)
                ordered.push_back(std::move(column));
        }
        for (auto& [place, column] : columns) {
            if (place >= 0)
                ordered.insert(ordered.begin() + std::min<size_t>(place, ordered.size()), std::move(column));
        }
        // The grid works on the program's own list, so a row's number is its position in Items;
        // MarkFocusedRow and DoFormLinkApplied count on that.
        BindList(grid, program.SilinenKayitList.Items, std::move(ordered));
        grid.OnCellChanged += [this](int, int) { RefreshButtons(); };
        grid.OnDblClick += [this] { MarkFocusedRow(); };

        Column{Grow{grid}}.AttachTo(sheet);
        pcgSilinenBelgeProgramlari.AddPage(sheet);
        grids_.push_back(&grid);
    }
}

// Null until FormShow has created the engine, and when no page is active.
TSilinenBelgeDesteklenenProgram* TfrmSilinenBelgeler::CurrentProgram() const
{
    const int index = pcgSilinenBelgeProgramlari.ActivePageIndex();
    return engine_ && index >= 0 && index < engine_->ProgramCount() ? engine_->Program(index) : nullptr;
}

// The record the user ticked on the active page; null when none is ticked, even if a row has the
// focus.
TSilinenKayit* TfrmSilinenBelgeler::CurrentRecord() const
{
    const TSilinenBelgeDesteklenenProgram* program = CurrentProgram();
    return program ? program->SilinenKayitList.GetSelected() : nullptr;
}

TableView* TfrmSilinenBelgeler::CurrentGrid() const
{
    const int index = pcgSilinenBelgeProgramlari.ActivePageIndex();
    return index >= 0 && index < static_cast<int>(grids_.size()) ? grids_[index] : nullptr;
}

// Preview needs only a ticked record, while restoring is also held back as long as a wait is
// running, so that a second restore cannot start from the button beside it.
void TfrmSilinenBelgeler::RefreshButtons()
{
    const bool chosen = CurrentRecord() != nullptr;
    btnBelgeIzleme.SetEnabled(chosen);
    btnBelgeyiGeriAl.SetEnabled(chosen && !run_.Running());
}

void TfrmSilinenBelgeler::RefreshGrid()
{
    if (TableView* grid = CurrentGrid())
        grid->Reload();
}

// A double click ticks the focused row. SetSecim may take the tick off another row, so the whole
// grid is reloaded, and the focus is then put back on the same row.
void TfrmSilinenBelgeler::MarkFocusedRow()
{
    TSilinenBelgeDesteklenenProgram* program = CurrentProgram();
    TableView* grid = CurrentGrid();
    if (!program || !grid)
        return;
    const int record = grid->CurrentRecord();
    if (record < 0 || record >= static_cast<int>(program->SilinenKayitList.Items.size()))
        return;
    program->SilinenKayitList.Items[record]->SetSecim(true);
    grid->Reload();
    grid->SetCurrentRecord(record);
}

// The right is asked for the document's own program and the day of its deletion, not for this
// window and today.
void TfrmSilinenBelgeler::PreviewClick()
{
    const TSilinenBelgeDesteklenenProgram* program = CurrentProgram();
    const TSilinenKayit* record = CurrentRecord();
    if (!program || !record ||
        !HakVeTarihKilidiKontrol(program->ModulNo, program->ProgramNo, Access::Query, record->SilinmeTarihi.date()))
        return;
    Preview();
}

// Two sets of rights are needed: adding in this window as of today, then both adding and changing
// in the document's own program as of the day it was deleted. The user is asked only once all of
// them hold.
void TfrmSilinenBelgeler::RestoreClick()
{
    if (!HakVeTarihKilidiKontrol(KovMdlNo(), KovPrgNo(), Access::Add, Today()))
        return;
    const TSilinenBelgeDesteklenenProgram* program = CurrentProgram();
    TSilinenKayit* record = CurrentRecord();
    if (!program || !record)
        return;
    const QDate deleted = record->SilinmeTarihi.date();
    if (!HakVeTarihKilidiKontrol(program->ModulNo, program->ProgramNo, Access::Add, deleted) ||
        !HakVeTarihKilidiKontrol(program->ModulNo, program->ProgramNo, Access::Change, deleted))
        return;
    if (MesajGoster(msg::GeriAlinsinMi, MessageKind::Question) != Answer::Yes)
        return;
    RestoreUnder(*program, *record, [this] { return Restore(); });
}

void TfrmSilinenBelgeler::RestoreUnder(const TSilinenBelgeDesteklenenProgram& program, TSilinenKayit& record,
                                       const std::function<bool()>& restore)
{
    {
        // The document comes back under its own program; the window's numbers return even when that fails. The
        // window that a restore opens on the document has made its own numbers the session's as it came up, and works
        // under them: the session then keeps them, as it would once that window was activated again.
        Session().SetProgramNo(program.ProgramNo);
        // The guard runs when the inner block ends, also when the restore throws, and so before
        // the record is deleted below.
        const auto back = qScopeGuard([this] {
            if (const TBasisKovForm* active = Active(); active && active != this)
                active->SetLocalMPNoToGlobal();
            else
                Session().SetProgramNo(KovPrgNo());
            RefreshGrid();
        });
        fRestoredSuccessfully = restore();
    }
    // This frees the record, so neither this method nor its caller may use the reference
    // afterwards. After a failed restore the record stays in the list and can be tried again.
    if (fRestoredSuccessfully)
        record.DeleteSilinenKayit();
}

void TfrmSilinenBelgeler::WaitBeside(const std::function<void(WindowRun& run, std::function<void()> ended)>& start)
{
    lblDurum.SetVisible(true);
    btnIptal.SetVisible(true);
    btnIptal.SetFocus();
    start(run_, [this] {
        lblDurum.SetVisible(false);
        btnIptal.SetVisible(false);
        // Comes before the focus is moved, because the choice below reads whether the restore
        // button is enabled.
        RefreshButtons();
        // The keyboard goes back to the restore button, or to the list where nothing is left to restore.
        if (Active() != this)
            return;
        if (btnBelgeyiGeriAl.Enabled())
            btnBelgeyiGeriAl.SetFocus();
        else if (TableView* grid = CurrentGrid())
            grid->SetFocus();
    });
    // Run after the start, so that the restore button is disabled if the wait is now running.
    RefreshButtons();
}

void TfrmSilinenBelgeler::LogClick()
{
    if (const TSilinenBelgeDesteklenenProgram* program = CurrentProgram(); program && CurrentRecord())
        LogAc(*this, program->ModulNo, program->ProgramNo);
}

// Gives the key values of the ticked record in column order. A visible key counts even when it is
// empty, a hidden one only when it has a value: KEY1 "A", a visible empty KEY2 and a hidden empty
// KEY3 give "A" and "". Without a ticked record the result is a single empty string, not an empty
// list.
TLogLinkDataArray TfrmSilinenBelgeler::GetLogKeyData()
{
    TSilinenBelgeDesteklenenProgram* program = CurrentProgram();
    const TSilinenKayit* record = CurrentRecord();
    if (!program || !record)
        return {QString()};
    TLogLinkDataArray keys;
    for (const auto& info : program->ColumnInfoList.Items()) {
        if (!info->Name.startsWith("KEY"))
            continue;
        const QString value = record->GetPropValue(info->Name);
        if (info->Visible || !value.isEmpty())
            keys << value;
    }
    return keys;
}

// Takes a link's name=value pairs, opens the page of the program they name, then ticks and focuses
// the record that matches the keys.
void TfrmSilinenBelgeler::DoFormLinkApplied(const QStringList& values)
{
    TFormChild::DoFormLinkApplied(values);
    QList<std::pair<QString, QString>> items;
    // Split at the first equals sign only, so KEY1=A=B gives the name KEY1 and the value A=B.
    for (const QString& value : values)
        items.append({value.section(u'=', 0, 0), value.section(u'=', 1)});
    // The page is changed before the record is looked for, since the search covers only the active
    // page's program. Without XProgramNo it stays on the page already open.
    for (const auto& [name, value] : items) {
        if (name != "XProgramNo")
            continue;
        for (int index = 0; index < pcgSilinenBelgeProgramlari.PageCount(); ++index) {
            if (pcgSilinenBelgeProgramlari.PageAt(index)->Name() == "ts_" + value.trimmed())
                pcgSilinenBelgeProgramlari.SetActivePage(*pcgSilinenBelgeProgramlari.PageAt(index));
        }
        RefreshButtons();
    }
    TSilinenBelgeDesteklenenProgram* program = CurrentProgram();
    if (!program)
        return;
    QList<std::pair<QString, QString>> keys;
    QDateTime deleted;
    for (const auto& [name, value] : items) {
        if (name.contains("KEY"))
            keys.append({name, value});
        else if (name == "SilinmeTarihi")
            deleted = ParseDateTime(value);
    }
    // Without any key in the link nothing is found, and the ticks stay as they are.
    if (TSilinenKayit* found = program->SilinenKayitList.GetSilinenKayit(keys, deleted)) {
        found->SetSecim(true);
        RefreshGrid();
        const auto& items = program->SilinenKayitList.Items;
        const auto at = std::ranges::find_if(items, [found](const auto& item) { return item.get() == found; });
        if (TableView* grid = CurrentGrid())
            grid->SetCurrentRecord(static_cast<int>(at - items.begin()));
    }
}

} // namespace tavelmor
