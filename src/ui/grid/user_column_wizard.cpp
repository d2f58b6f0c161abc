/*
 * Lets users define extra columns for one grid in a modal form, stored as rows of GRIDCUSTOMCOLUMN
 * under the grid's control name. The constructor binds the controls and handlers to `Query`, and
 * `FormCreate` opens it. A post passes through `BeforePost`, which fills the identifying fields
 * and has `CheckDefinition` run the grid's statement with the column merged in. A definition that
 * fails there is sent back to the field at fault.
 */
#include "core/db/query.h"
#include "core/db/sql.h"
#include "core/lib/text_helpers.h"
#include "platform/message_box.h"
#include "platform/turkish_text.h"
#include "ui/controls/controls.h"
#include "ui/controls/focus_on_page.h"
#include "ui/controls/memo.h"
#include "ui/forms/branch_selector.h"
#include "ui/forms/kov_form.h"
#include "ui/grid/query_grid.h"
#include "ui/grid/user_columns.h"

namespace tavelmor {

namespace {

namespace msg {
constexpr Message Sube{-783};
constexpr Message SayiTipi{-2151};
constexpr Message Isletme{-6105};
constexpr Message SahaAdi{-6757};
constexpr Message MevcutSorgu{-7131};
constexpr Message KullaniciTanimliKolonlar{-7132};
constexpr Message KolonBasligi{-7133};
constexpr Message KolonGenisligi{-7134};
constexpr Message OrnekSorgu{-7135};
constexpr Message DenenecekSorgu{-7151};
constexpr Message SorguHatali{-7153};
constexpr Message AyniSahaAdi{15097};
} // namespace msg

constexpr int kDefaultWidth = 50;
/// The SQLSTATE of a statement that does not parse.
constexpr QLatin1StringView syntaxError{"42601"};

class TGridCustomColWizard : public TKovForm {
public:
    TGridCustomColWizard(TKovrelGrid2& grid, const QString& originalSql);

protected:
    void FormCreate() override { Query.Open(); }

private:
    void BeforePost();
    void CheckDefinition();
    void CheckOnItsOwn(const TGridColumnExt& column);

    const QString gridName_;
    /// Of the window that shows the grid; -1 when it stands in none.
    int gridModule_ = -1;
    int gridProgram_ = -1;
    const QString originalSql_;
    // The grid's statement may name parameters, so the values it was using are taken along for the
    // trial runs.
    const Params gridParams_;

    // Members are initialised in the order they are declared, so `Query` has to stand before
    // `Source`, and `Source` before the controls bound to it.
    TXQuery& Query = AddQuery("Query", "GRIDCUSTOMCOLUMN", {"INCKEYNO"});
    TDataSource& Source = AddDataSource("Source", Query);
    TMemo& OriginalSQL = Add<TMemo>("OriginalSQL", {.Lines = 3, .ReadOnly = true, .Code = true});
    TSubeIsletme& SubeIsl = Add<TSubeIsletme>("SubeIsl");
    TDBNEdit& COLUMNCAPTION = Add<TDBNEdit>("COLUMNCAPTION", Source, {.MaxLength = 35});
    TDBNEdit& FIELDNAME = Add<TDBNEdit>("FIELDNAME", Source);
    TKovComboBox& NDS = Add<TKovComboBox>("NDS", Source);
    TDBNEdit& COLUMNWIDTH = Add<TDBNEdit>("COLUMNWIDTH", Source, {.Width = 6});
    TMemo& COLUMNQUERY = Add<TMemo>("COLUMNQUERY", Source, {.Lines = 3, .Code = true});
    TShadowEdit& GolgeText = Add<TShadowEdit>("GolgeText");
    TKovrelGrid2& Liste = Add<TKovrelGrid2>("Liste");
};

TGridCustomColWizard::TGridCustomColWizard(TKovrelGrid2& grid, const QString& originalSql)
    : gridName_(grid.GridControlName()), originalSql_(originalSql), gridParams_(grid.GridQuery().NamedParams())
{
    // The cast gives null when the grid stands in no such window; both numbers then stay -1 and
    // are stored that way.
    if (const auto* window = dynamic_cast<const TBasisKovForm*>(FocusScope::Of(&grid))) {
        gridModule_ = window->KovMdlNo();
        gridProgram_ = window->KovPrgNo();
    }
    SetCaption(msg::KullaniciTanimliKolonlar);
    SetCanDoSaveFormLayout(false);
    auto& example =
        Add<TLabel>("Sablon", msg::OrnekSorgu.Text() + "\nSELECT CUSTOMFIELD FROM TABLENAME WHERE TABLENAME.FIELD=" +
                                  msg::MevcutSorgu.Text() + ".FIELD");
    Form{
        Group{msg::MevcutSorgu, OriginalSQL},
        SubeIsl,
        Row{Grow{Column{Field{msg::KolonBasligi, COLUMNCAPTION}, Field{msg::SahaAdi, FIELDNAME}}},
            Column{Field{msg::SayiTipi, NDS}, Field{msg::KolonGenisligi, COLUMNWIDTH, Add<TLabel>("Birim", "Piksel")}}},
        Group{"Kolon Sorgu Cümlesi", example, COLUMNQUERY},
        GolgeText,
        Grow{Liste},
    }
        .AttachTo(*this);
    OriginalSQL.SetText(originalSql);
    OriginalSQL.SetTabStop(false);

    std::vector<CellChoice> kinds;
    // Walks the kinds by number, so the values between these two must be consecutive. The combo
    // box and the list below get the same caption for each.
    for (int kind = ndstNone; kind <= ndstDovFiyat; ++kind) {
        NDS.AddItem(GetCustomColumnKindCaption(kind), QString::number(kind));
        kinds.push_back({kind, GetCustomColumnKindCaption(kind)});
    }
    Liste.SetColumns({{"ISLETME_KODU", msg::Isletme},
                      {"SUBE_KODU", msg::Sube},
                      {"FIELDNAME", msg::SahaAdi},
                      {"COLUMNCAPTION", msg::KolonBasligi},
                      TableColumn("NDS", msg::SayiTipi).Choices(kinds),
                      {"COLUMNWIDTH", msg::KolonGenisligi}});
    Liste.SetPreferredRows(4);
    Liste.SetCustomColumnsEnabled(false);

    // Definitions of every branch are listed here, whereas `FillGridExtColumns` takes those for -1
    // and for the session's branch.
    Query.SetSQL("SELECT * FROM GRIDCUSTOMCOLUMN WHERE CONTROLNAME = :grid", {{"grid", gridName_}});
    Query.RightChecking = false;
    Liste.SetSourceQuery(&Query);
    SubeIsl.Attach(Source);
    Query.AfterInsert += [this] {
        Query["COLUMNWIDTH"] = kDefaultWidth;
        Query["NDS"] = ndstNone;
    };
    Query.BeforePost += [this] { BeforePost(); };
    // This edit comes after the column's query in the form: entering it saves the row and leads
    // back to the caption.
    GolgeText.OnEnter += [this] {
        if (Query.Editing())
            Query.Post();
        COLUMNCAPTION.SetFocus();
    };
    BindNavigator(Source);
}

// The plain field checks come first, so that an incomplete row is turned back before any statement
// is run.
void TGridCustomColWizard::BeforePost()
{
    if (Query["COLUMNCAPTION"].AsString().isEmpty())
        AbortAt(COLUMNCAPTION);
    if (Query["FIELDNAME"].AsString().isEmpty())
        AbortAt(FIELDNAME);
    if (Query["COLUMNWIDTH"].AsInteger() < 1)
        AbortAt(COLUMNWIDTH);
    Query["MODUL_NO"] = gridModule_;
    Query["PROGRAM_NO"] = gridProgram_;
    Query["CONTROLNAME"] = gridName_;
    CheckDefinition();
    // The key is drawn last, so that a refused definition uses up no number. An edited row keeps
    // its own, by which `CheckDefinition` tells it from the others.
    if (Query.State() == dsInsert)
        Query["INCKEYNO"] = NextSequenceValue("TBLGRIDCUSTOMCOLUMN_SEQ");
}

void TGridCustomColWizard::CheckDefinition()
{
    TGridColumnExtList columns = FillGridExtColumns(gridName_);
    // Without this an edited row would clash with its own stored name, and its old query would be
    // tried next to the new one.
    std::erase_if(columns, [this](const TGridColumnExt& column) {
        return Query.State() == dsEdit && column.Inckeyno == Query["INCKEYNO"].AsInteger();
    });
    const TGridColumnExt edited{
        .Caption = {}, .FieldName = Query["FIELDNAME"].AsString(), .Query = Query["COLUMNQUERY"].AsString()};
    // Each column is read from the list's rows by its field's name: a second column of the same name would show the
    // first one's values under its own title.
    const auto sameName = [&](const TGridColumnExt& other) {
        return SameText(other.DataFieldName().trimmed(), edited.DataFieldName().trimmed());
    };
    if (const auto other = std::ranges::find_if(columns, sameName); other != columns.end()) {
        Warn(msg::AyniSahaAdi.Format(edited.FieldName, other->Caption));
        AbortAt(FIELDNAME);
    }
    // Added after the search for the name, which would otherwise find the column itself.
    columns.push_back(edited);
    // The name clash is dealt with outside this block, so that its abort is not reported as a
    // faulty query.
    try {
        // Comes before the merge, since `WithUserColumns` calls the same `ColSQL` and would raise
        // its refusal without asking the server.
        CheckOnItsOwn(edited);
        const QString sql = WithUserColumns(originalSql_, columns);
        Tell(Caption(msg::DenenecekSorgu.Text() + "\n\n" + sql, msg::DenenecekSorgu));
        constexpr int kRowsTried = 1000;
        // Rows are read as well, because some errors show up only then: a subquery that yields two
        // rows for one record fails when that record is reached.
        SelectReadOnly(sql, gridParams_, kRowsTried);
    } catch (const Exception& error) {
        Warn(Caption(msg::SorguHatali.Text() + '\n' + error.Message, msg::SorguHatali));
        AbortAt(COLUMNQUERY);
    }
}

// Returns quietly when `ColSQL` accepts the query, and otherwise leaves by an exception. For
// `SELECT SUM(A FROM B` the brackets do not match, but the user is told the server's syntax error.
void TGridCustomColWizard::CheckOnItsOwn(const TGridColumnExt& column)
{
    try {
        column.ColSQL();
    } catch (const Exception& refused) {
        // A query that would leave its brackets is never joined to the list's statement. The server reads it on its
        // own, read-only, so that a typo is told as the server sees it rather than as a second statement.
        Tell(Caption(msg::DenenecekSorgu.Text() + "\n\n" + column.Query, msg::DenenecekSorgu));
        try {
            SelectReadOnly(column.Query, gridParams_, 1);
        } catch (const EKovDataBaseError& error) {
            if (error.Failure.State == syntaxError)
                throw;
        } catch (const Exception&) {
        }
        // The inner handlers have ended here, so this raises the refusal from `ColSQL` again,
        // whether the server read the query without complaint or failed for another reason than
        // syntax.
        throw;
    }
}

} // namespace

// The form is a temporary that lives until `ShowModal` returns, so the grid has to outlive just
// this call.
void ShowColumnWizard(TKovrelGrid2& grid, const QString& originalSql)
{
    TGridCustomColWizard(grid, originalSql).ShowModal();
}

} // namespace tavelmor
