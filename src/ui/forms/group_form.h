#pragma once

#include "ui/controls/controls.h"
#include "ui/forms/branch_selector.h"
#include "ui/forms/kov_form.h"
#include "ui/grid/query_grid.h"

namespace tavelmor {

/// The base of windows that keep a list of codes and names: two edits for the current row above a grid of all rows.
class TGrup1Form : public TFormChild {
protected:
    struct Setup {
        Caption caption;
        Caption codeLabel;
        Caption nameLabel;
        QString codeField = "GRUP_KOD";
        QString nameField = "GRUP_ISIM";
        /// What stands beside the code: its lookup button.
        LayoutItem afterCode = {};
        /// What the window asks besides: more fields, or a panel.
        LayoutItem more = {};
    };

    explicit TGrup1Form(const ProgramContext& context);

    /// Lays the window out and binds its edits, grid, owner panel and navigator to the source's query. The query opens
    /// when the window is created, so the constructor may go on to add columns and handlers.
    void ShowGrup_Form(TDataSource& source, const Setup& setup);
    /// After those that the grid has; the title is shown in upper case.
    void AddColumn(const Caption& title, const QString& field);
    void FormCreate() override;

    TKovLabel& grup_kod_l = Add<TKovLabel>("grup_kod_l");
    TDBNEdit& grup_kod = Add<TDBNEdit>("grup_kod", {.Width = 16});
    TKovLabel& grup_isim_l = Add<TKovLabel>("grup_isim_l");
    TDBNEdit& grup_isim = Add<TDBNEdit>("grup_isim");
    TSubeIsletme& SubeIsl = Add<TSubeIsletme>("SubeIsl");
    /// Entering it saves the row.
    TShadowEdit& golge_text = Add<TShadowEdit>("golge_text");
    TPanel& pnlUst = Add<TPanel>("pnlUst");
    TKovrelGrid2& GrupGrid = Add<TKovrelGrid2>("GrupGrid");

private:
    TXQuery* query_ = nullptr;
};

} // namespace tavelmor
