/*
 * Puts small "P", "V" and row buttons beside declaration inputs and grids, and carries a click
 * through to the parameter engine. Both button frames find the declaration number and the form
 * through their owned control or view, and the component's name serves as the field name. A "V"
 * click loads the stored definition, computes it and writes the result into the input or, for an
 * SQL definition, into the grid's editable columns. Fetching and clearing by the window go through
 * the same button clicks, so bound handlers run there too. The control or view has to be set
 * first; until then the buttons have nothing to work on.
 */
#include "declarations/framework/parameters/parameter_buttons.h"

#include "core/lib/conversions.h"
#include "declarations/framework/declaration_source.h"
#include "declarations/framework/grids/declaration_grid.h"
#include "declarations/framework/parameters/field_parameter_engine.h"
#include "declarations/framework/parameters/parameter_definition_form.h"
#include "platform/errors.h"
#include "platform/table/table_view.h"
#include "platform/widgets/layout.h"
#include "ui/controls/buttons.h"
#include "ui/controls/check_box.h"
#include "ui/controls/combo_box.h"
#include "ui/controls/custom_edit.h"
#include "ui/controls/radio_group.h"

#include <QEvent>

namespace tavelmor {

namespace msg {
constexpr Message SorguKolonSayisiUymuyor{3188};
} // namespace msg

namespace {

/// A button that asks for its hint the first time the mouse comes over it.
class HintOnEnter : public QObject {
public:
    // The button becomes the parent, so Qt deletes the filter together with it and callers need
    // not keep the pointer.
    HintOnEnter(QWidget& button, std::function<void()> ask) : QObject(&button), ask_(std::move(ask))
    {
        button.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The ask runs at each entry of the mouse; it is the callers' AskHint that lets only the
        // first useful one reach the engine. The event is then passed on as usual, so the button
        // still reacts to the mouse.
        if (event->type() == QEvent::Enter)
            Guarded(ask_);
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> ask_;
};

TKovSpeedButton& SmallButton(TFrame& frame, const QString& name, const QString& caption)
{
    TKovSpeedButton& button = frame.Add<TKovSpeedButton>(name, caption);
    button.SetShowCaption(true);
    // AskHint looks up a hint only while the tooltip is empty, so the button must start without
    // one.
    button.setToolTip({});
    return button;
}

/// The number the form shows, when the frame sits on a declaration form.
QString HostBeyannameNo(const Component* control, const QString& fallback)
{
    if (control) {
        // A cross-cast: the form found need not be a declaration. The number is read anew at each
        // call, so a form that changes its number later is followed.
        if (const auto* declaration = dynamic_cast<const DeclarationSource*>(DeclarationFormOf(*control)))
            return declaration->BeyannameBaseData().BeyannameNo;
    }
    return fallback;
}

} // namespace

ComponentOwner* DeclarationFormOf(const Component& component)
{
    if (const auto* control = dynamic_cast<const Control*>(&component)) {
        // The walk starts at the parent, so a component is never taken for its own form. Frames
        // are passed over although they own components too.
        for (QWidget* widget = control->Widget().parentWidget(); widget; widget = widget->parentWidget()) {
            auto* owner = dynamic_cast<ComponentOwner*>(widget);
            if (owner && !dynamic_cast<TFrame*>(widget))
                return owner;
        }
    }
    return component.Owner();
}

TBynTanimTipleri AllTanimTipleri()
{
    return {TBynTanimTip::atSabitDeger, TBynTanimTip::atScript, TBynTanimTip::atHesapKodu, TBynTanimTip::atSql};
}

void WriteParameterValue(Component& control, const QString& value)
{
    if (auto* edit = dynamic_cast<TCustomEdit*>(&control)) {
        edit->SetText(value);
    } else if (auto* check = dynamic_cast<TKovCheckBox*>(&control)) {
        // Text that does not convert to a yes or no leaves the tick as it was.
        if (const std::optional<bool> checked = TextToBool(value))
            check->SetChecked(*checked);
    } else if (auto* combo = dynamic_cast<TKovComboBox*>(&control)) {
        // A combo box with stored values is searched by them, otherwise by its visible texts: with
        // values "A" and "B", the value "B" gives index 1 whatever the items say.
        combo->SetItemIndex(combo->Values().isEmpty() ? combo->Items().indexOf(value) : combo->Values().indexOf(value));
    } else if (auto* group = dynamic_cast<TRadioGroup*>(&control)) {
        bool isNumber = false;
        int index = value.trimmed().toInt(&isNumber);
        // Text that is no number counts as 0, the first item, while an index at or past the item
        // count leaves the choice alone: with three items, " 2 " picks the last one and "3" does
        // nothing.
        if (!isNumber)
            index = 0;
        if (index < group->Items().size())
            group->SetItemIndex(index);
    }
}

void FillGridFromRows(TableView& grid, const DbRows& rows, bool append)
{
    int record = -1;
    for (const DbRow& row : rows) {
        // With two records, three rows and no append, record goes from -1 to 0, then to 1, and the
        // third row is appended because 1 is already the last index. After one append the record
        // stays the last, so the remaining rows are appended as well.
        if (append || record >= grid.RecordCount() - 1)
            record = grid.AppendRecord();
        else
            ++record;
        int column = 0;
        for (int field = 0; field < row.Columns().Count(); ++field) {
            // Read-only columns are skipped without using up a field. If only columns 1 and 3 are
            // editable, field 0 goes to 1 and field 1 to 3; a third field finds no column and ends
            // in the warning.
            while (column < grid.ColumnCount() && !grid.Columns()[column].CanEdit)
                ++column;
            if (column >= grid.ColumnCount())
                RaiseWarning(msg::SorguKolonSayisiUymuyor);
            grid.SetValueAt(column, record, row[field]);
            ++column;
        }
    }
}

TKovBeyannameParamSaveGetButtons::TKovBeyannameParamSaveGetButtons()
    : btnP(SmallButton(*this, "btnP", "P")), btnV(SmallButton(*this, "btnV", "V"))
{
    SetTabStop(false);
    // Without a window's margins, so that the buttons take no more height than the field beside them.
    Column{Row{btnP, btnV}}.AttachTo(*this);
    btnP.OnClick += [this] { btnPClick(); };
    btnV.OnClick += [this] { btnVClick(); };
    // Not a leak: the filter is a child of btnV.
    new HintOnEnter(btnV, [this] { AskHint(); });
}

void TKovBeyannameParamSaveGetButtons::SetOwnedControl(Component* control)
{
    // Only the pointer is kept and nothing here deletes it, so the control has to live as long as
    // the buttons use it.
    ownedControl_ = control;
}

Component* TKovBeyannameParamSaveGetButtons::OwnedControl() const
{
    return ownedControl_;
}

QString TKovBeyannameParamSaveGetButtons::BeyannameNo() const
{
    return HostBeyannameNo(ownedControl_, beyannameNo_);
}

void TKovBeyannameParamSaveGetButtons::SetBeyannameNo(const QString& number)
{
    beyannameNo_ = number;
}

QString TKovBeyannameParamSaveGetButtons::GetAlanAdi() const
{
    return ownedControl_ ? ownedControl_->Name() : QString();
}

void TKovBeyannameParamSaveGetButtons::SetVButtonHint(const QString& hint)
{
    // A hint set here before the mouse first comes over the button also keeps AskHint from
    // replacing it.
    btnV.setToolTip(hint);
}

void TKovBeyannameParamSaveGetButtons::AskHint()
{
    if (hintAsked_ || !btnV.toolTip().isEmpty() || !ownedControl_)
        return;
    // Set before the engine is asked, so an empty answer is not looked up again at every entry.
    // Without a control the method returns earlier and leaves the flag alone, so a control set
    // later still gets its hint.
    hintAsked_ = true;
    SetVButtonHint(TBynParamTanimEngine().GetTanimParamAciklama(BeyannameNo(), GetAlanAdi()));
}

void TKovBeyannameParamSaveGetButtons::btnPClick()
{
    if (ownedControl_)
        OpenParameterDefinition(*ownedControl_, BeyannameNo(), GetAlanAdi(), OwnedControlDataType, ParamTanimTipleri);
}

void TKovBeyannameParamSaveGetButtons::FetchPartValue()
{
    btnV.Click();
}

void TKovBeyannameParamSaveGetButtons::btnVClick()
{
    if (ownedControl_) {
        const TBynParamTanimEngine engine;
        // No stored definition gives null, and the control keeps its value.
        if (std::unique_ptr<TBynParamTanim> tanim =
                engine.KayitGetir(DeclarationFormOf(*ownedControl_), BeyannameNo(), GetAlanAdi()))
            WriteParameterValue(*ownedControl_, engine.DegerHesapla(*tanim));
    }
    // Told last, so handlers read the control with its new value.
    OnAfterValueClick();
}

TKovBeyannameGridButtons::TKovBeyannameGridButtons()
    : pnlAddRow(Add<TPanel>("pnlAddRow")),
      btnAddRow(SmallButton(*this, "btnAddRow", "+")),
      pnlDelRow(Add<TPanel>("pnlDelRow")),
      btnDelRow(SmallButton(*this, "btnDelRow", "-")),
      pnlExcel(Add<TPanel>("pnlExcel")),
      btnExcel(SmallButton(*this, "btnExcel", "E")),
      pnlClearRows(Add<TPanel>("pnlClearRows")),
      btnClearRows(SmallButton(*this, "btnClearRows", "T")),
      pnlParamter(Add<TPanel>("pnlParamter")),
      btnParameter(SmallButton(*this, "btnParameter", "P")),
      pnlValue(Add<TPanel>("pnlValue")),
      btnValue(SmallButton(*this, "btnValue", "V"))
{
    SetTabStop(false);
    // A narrow strip of buttons one above the other beside its grid, which leaves the grid the width for its columns.
    Column{Panel{pnlAddRow, btnAddRow},
           Panel{pnlDelRow, btnDelRow},
           Panel{pnlExcel, btnExcel},
           Panel{pnlClearRows, btnClearRows},
           Panel{pnlParamter, btnParameter},
           Panel{pnlValue, btnValue},
           Stretch{}}
        .AttachTo(*this);
    btnAddRow.OnClick += [this] { Clicked(OnAddRowButton, [this] { AddRow(); }); };
    btnDelRow.OnClick += [this] { Clicked(OnDelRowButton, [this] { DelRow(); }); };
    // Excel has no action of its own: the empty function makes Clicked run just the bound events.
    btnExcel.OnClick += [this] { Clicked(OnExcelButton, {}); };
    btnClearRows.OnClick += [this] { Clicked(OnClearRowsButton, [this] { ClearRows(); }); };
    btnParameter.OnClick += [this] { Clicked(OnParameterButton, [this] { DefineParameter(); }); };
    btnValue.OnClick += [this] { Clicked(OnValueButton, [this] { FillFromValue(); }); };
    new HintOnEnter(btnValue, [this] { AskHint(); });
}

TKovBeyannameGridButtons::~TKovBeyannameGridButtons()
{
    view_ = nullptr;
}

void TKovBeyannameGridButtons::ClearPart()
{
    btnClearRows.Click();
}

void TKovBeyannameGridButtons::FetchPartValue()
{
    // The grid's own fill comes first, so the cell buttons of rows it has just appended are
    // pressed too.
    btnValue.Click();
    if (DeclarationGrid* grid = Grid())
        grid->PressRowValueButtons();
}

void TKovBeyannameGridButtons::SetDeclarationGrid(DeclarationGrid* grid)
{
    grid_ = grid;
}

DeclarationGrid* TKovBeyannameGridButtons::Grid()
{
    // A grid once found is kept, while a failed search is tried again at the next call, when the
    // window may have its grids.
    if (!grid_ && view_) {
        if (auto* form = dynamic_cast<TFrmBeyannameBase*>(DeclarationFormOf(*this)))
            grid_ = form->Grid(view_->Name());
    }
    return grid_;
}

void TKovBeyannameGridButtons::SetOwnedGridView(TableView* view)
{
    view_ = view;
}

TableView* TKovBeyannameGridButtons::OwnedGridView() const
{
    return view_;
}

void TKovBeyannameGridButtons::ShowPanel(TPanel& panel, bool show)
{
    // Each button sits in its own panel, so hiding the panel takes the button and its place in the
    // strip away together.
    panel.SetVisible(show);
}

void TKovBeyannameGridButtons::SetShowAddRowButton(bool show)
{
    ShowPanel(pnlAddRow, show);
}

void TKovBeyannameGridButtons::SetShowDelRowButton(bool show)
{
    ShowPanel(pnlDelRow, show);
}

void TKovBeyannameGridButtons::SetShowExcelButton(bool show)
{
    ShowPanel(pnlExcel, show);
}

void TKovBeyannameGridButtons::SetShowClearRowsButton(bool show)
{
    ShowPanel(pnlClearRows, show);
}

void TKovBeyannameGridButtons::SetShowParamterButton(bool show)
{
    ShowPanel(pnlParamter, show);
}

void TKovBeyannameGridButtons::SetShowValueButton(bool show)
{
    ShowPanel(pnlValue, show);
}

QString TKovBeyannameGridButtons::BeyannameNo() const
{
    return HostBeyannameNo(view_, beyannameNo_);
}

void TKovBeyannameGridButtons::SetBeyannameNo(const QString& number)
{
    beyannameNo_ = number;
}

QString TKovBeyannameGridButtons::GetAlanAdi() const
{
    return view_ ? view_->Name() : QString();
}

void TKovBeyannameGridButtons::SetVButtonHint(const QString& hint)
{
    btnValue.setToolTip(hint);
}

void TKovBeyannameGridButtons::AskHint()
{
    if (hintAsked_ || !btnValue.toolTip().isEmpty() || !view_)
        return;
    hintAsked_ = true;
    SetVButtonHint(TBynParamTanimEngine().GetTanimParamAciklama(BeyannameNo(), GetAlanAdi()));
}

bool TKovBeyannameGridButtons::ParametreTanimlamasiVarmi() const
{
    // Loads the whole definition and drops it again; every call asks the engine afresh.
    return view_ &&
           TBynParamTanimEngine().KayitGetir(DeclarationFormOf(*view_), BeyannameNo(), GetAlanAdi()) != nullptr;
}

const DbRows* TKovBeyannameGridButtons::ResultRows() const
{
    return resultRows_;
}

// Runs one click: Before, then InsteadOf or the button's own action, then After. The events are
// compared by address to recognise the value button, whose FillFromValue raises After itself; with
// InsteadOf bound that method does not run, so After is raised here.
void TKovBeyannameGridButtons::Clicked(GridButtonEvents& events, const std::function<void()>& own)
{
    events.Before();
    if (events.InsteadOf)
        events.InsteadOf();
    else if (own)
        own();
    // The value fill tells its After event itself, while its rows are at hand.
    if (&events != &OnValueButton || events.InsteadOf)
        events.After();
}

void TKovBeyannameGridButtons::AddRow()
{
    if (view_)
        view_->AppendRecord();
}

void TKovBeyannameGridButtons::DelRow()
{
    // The current record can be negative or past the end, and then nothing is removed.
    if (view_ && view_->CurrentRecord() >= 0 && view_->CurrentRecord() < view_->RecordCount())
        view_->RemoveRecord(view_->CurrentRecord());
}

void TKovBeyannameGridButtons::ClearRows()
{
    if (!view_)
        return;
    const TableUpdate update(*view_);
    view_->ClearRecords();
}

void TKovBeyannameGridButtons::DefineParameter()
{
    // The view's own name as field name is what tells the definition window that the parameter is
    // for the whole grid. The string type passed here then gives way to the types of the editable
    // columns.
    if (view_)
        OpenParameterDefinition(*view_, BeyannameNo(), GetAlanAdi(), TPrmTanimDataType::ptdtString, ParamTanimTipleri);
}

void TKovBeyannameGridButtons::FillFromValue()
{
    // Emptied first, so a click without a definition does not leave the previous value behind.
    ResultValue.clear();
    const TBynParamTanimEngine engine;
    std::unique_ptr<TBynParamTanim> tanim =
        view_ ? engine.KayitGetir(DeclarationFormOf(*view_), BeyannameNo(), GetAlanAdi()) : nullptr;
    if (tanim) {
        // Has to run before the rows are read, since the computation is what fills
        // DegerHesapSonucu. For the other kinds the grid is not written, and a handler takes the
        // value from ResultValue.
        ResultValue = engine.DegerHesapla(*tanim);
        if (tanim->TanimTipi == TBynTanimTip::atSql)
            FillGridFromRows(*view_, tanim->DegerHesapSonucu, AppendRecordOnPrmResult);
    }
    // The rows stay at hand for the form's handlers until the event has returned.
    resultRows_ = tanim && tanim->TanimTipi == TBynTanimTip::atSql ? &tanim->DegerHesapSonucu : nullptr;
    // resultRows_ points into tanim, which dies with this method. Declared after tanim, this guard
    // is destroyed before it and resets the pointer even when a handler throws.
    struct Forget {
        const DbRows*& rows;
        ~Forget() { rows = nullptr; }
    } forget{resultRows_};
    OnValueButton.After();
}

} // namespace tavelmor
