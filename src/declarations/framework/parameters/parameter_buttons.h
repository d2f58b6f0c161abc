#pragma once

// The buttons beside a declaration's fields and grids that define a field parameter and fetch its value, and the
// row buttons of a grid.

#include "declarations/framework/declaration_form.h"
#include "declarations/framework/parameters/field_parameter.h"
#include "platform/event.h"
#include "platform/widgets/containers.h"

#include <functional>

namespace tavelmor {

class DeclarationGrid;
class TableView;
class TKovSpeedButton;
class TPanel;

/// The window whose fields a component's parameter reads: the nearest one around it that owns components and is no
/// frame, so that a control inside a frame finds the form's fields too; else the component's owner.
ComponentOwner* DeclarationFormOf(const Component& component);

/// All four kinds.
TBynTanimTipleri AllTanimTipleri();

/// "P" beside an input defines its parameter; "V" computes it and writes the value into the input, also when the
/// window fetches all values.
class TKovBeyannameParamSaveGetButtons : public TFrame, public DeclarationWindowPart {
public:
    TKovBeyannameParamSaveGetButtons();

    /// Clicks "V".
    void FetchPartValue() override;

    /// The edit, check box, combo box or radio group the parameter is for; its name is the field name.
    void SetOwnedControl(Component* control);
    Component* OwnedControl() const;
    TPrmTanimDataType OwnedControlDataType = TPrmTanimDataType::ptdtString;
    TBynTanimTipleri ParamTanimTipleri = AllTanimTipleri();

    /// The number of the declaration the form shows; the one set here when the form is no declaration's.
    QString BeyannameNo() const;
    void SetBeyannameNo(const QString& number);
    QString GetAlanAdi() const;
    /// The hint of "V", shown only when it is not empty.
    void SetVButtonHint(const QString& hint);

    void btnPClick();
    /// Writes the value into the control when the field has a definition, then tells `OnAfterValueClick` either way.
    void btnVClick();

    /// After every click of "V".
    Event<> OnAfterValueClick;

    TKovSpeedButton& btnP;
    TKovSpeedButton& btnV;

private:
    void AskHint();

    Component* ownedControl_ = nullptr;
    QString beyannameNo_;
    bool hintAsked_ = false;
};

/// The events of one of a grid's buttons: `Before` first, then `InsteadOf` in place of the button's own action when
/// it is bound, then `After`.
struct GridButtonEvents {
    Event<> Before;
    Event<> InsteadOf;
    Event<> After;
};

/// Beside a grid: add a row, delete the current one, Excel, clear all rows, define the grid's parameter and fill the
/// grid from its value. Clearing the window clicks its "T", fetching all values its "V" and then its cells' "V".
class TKovBeyannameGridButtons : public TFrame, public DeclarationWindowPart {
public:
    TKovBeyannameGridButtons();
    ~TKovBeyannameGridButtons() override;

    void ClearPart() override;
    void FetchPartValue() override;
    /// The declaration grid over the view, whose cells' parameters fetching all values fetches too. Without one the
    /// buttons ask their declaration window for the grid of the view's name when they first need it, so that a
    /// family can make them with the view in its constructor, before the window has its engine and its grids.
    void SetDeclarationGrid(DeclarationGrid* grid);

    void SetOwnedGridView(TableView* view);
    TableView* OwnedGridView() const;

    void SetShowAddRowButton(bool show);
    void SetShowDelRowButton(bool show);
    void SetShowExcelButton(bool show);
    void SetShowClearRowsButton(bool show);
    void SetShowParamterButton(bool show);
    void SetShowValueButton(bool show);

    /// An SQL parameter's rows are appended after the grid's, instead of written over them from the first.
    bool AppendRecordOnPrmResult = false;
    TBynTanimTipleri ParamTanimTipleri = AllTanimTipleri();

    QString BeyannameNo() const;
    void SetBeyannameNo(const QString& number);
    /// The name of the grid.
    QString GetAlanAdi() const;
    void SetVButtonHint(const QString& hint);
    /// Whether the grid has a stored definition.
    bool ParametreTanimlamasiVarmi() const;

    /// The value the last click of "V" computed; empty when the grid has no definition.
    QString ResultValue;
    /// During `OnValueButton.After`, the rows of an SQL parameter's statement that filled the grid; null otherwise.
    const DbRows* ResultRows() const;

    /// Runs `action` after the buttons deleted a row or cleared the rows: the window works out its totals again.
    template <class Action>
    void AfterRowsGone(const Action& action)
    {
        OnDelRowButton.After += action;
        OnClearRowsButton.After += action;
    }

    GridButtonEvents OnAddRowButton;
    GridButtonEvents OnDelRowButton;
    GridButtonEvents OnExcelButton;
    GridButtonEvents OnClearRowsButton;
    GridButtonEvents OnParameterButton;
    GridButtonEvents OnValueButton;

    TPanel& pnlAddRow;
    TKovSpeedButton& btnAddRow;
    TPanel& pnlDelRow;
    TKovSpeedButton& btnDelRow;
    TPanel& pnlExcel;
    TKovSpeedButton& btnExcel;
    TPanel& pnlClearRows;
    TKovSpeedButton& btnClearRows;
    TPanel& pnlParamter;
    TKovSpeedButton& btnParameter;
    TPanel& pnlValue;
    TKovSpeedButton& btnValue;

private:
    void Clicked(GridButtonEvents& events, const std::function<void()>& own);
    void ShowPanel(TPanel& panel, bool show);
    void AddRow();
    void DelRow();
    void ClearRows();
    void DefineParameter();
    void FillFromValue();
    void AskHint();
    /// The grid handed over, or the one the window has under the view's name; null when it has none.
    DeclarationGrid* Grid();

    TableView* view_ = nullptr;
    DeclarationGrid* grid_ = nullptr;
    QString beyannameNo_;
    const DbRows* resultRows_ = nullptr;
    bool hintAsked_ = false;
};

/// Writes a parameter's value into an input as its "V" does: an edit's text, a check box's tick, the item of a
/// combo box that stores the value, a radio group's item by its index. A value that the control cannot take
/// changes nothing.
void WriteParameterValue(Component& control, const QString& value);

/// Fills the grid with a statement's rows from its first record, or after its last, each result column into the
/// next editable column. Written over the records, it leaves those beyond the result as they are: a grid holds rows
/// typed by hand beside a statement's, and nothing tells them from those of an earlier result, which the grid's
/// clearing removes. Warns, with the cells written so far kept, when the columns run out.
void FillGridFromRows(TableView& grid, const DbRows& rows, bool append);

} // namespace tavelmor
