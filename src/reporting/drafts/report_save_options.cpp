/*
 * Edits the rows of RAPSVDIR in a grid and in fields bound to the same query. The buttons and
 * pickers change the query's current row, and PostAndReturn posts it. RapSvDir_QBeforePost checks
 * the row on every post and stops it by Abort when a value is wrong. A data change also refreshes
 * the user's name, which is not a column of the table. The handlers are attached before the query
 * is opened, so they are in place for the first row.
 */
#include "reporting/drafts/report_save_options.h"

#include "core/db/query.h"
#include "core/db/sql.h"
#include "core/lib/lookup.h"
#include "core/lib/standard_lookups.h"
#include "core/session/session.h"
#include "platform/errors.h"
#include "reporting/result/result_form.h"
#include "ui/controls/controls.h"
#include "ui/forms/kov_form.h"
#include "ui/grid/query_grid.h"

#include <QFileInfo>

namespace tavelmor {
namespace {

namespace msg {
constexpr Message Baslik{1500};
constexpr Message Sirket{1501};
constexpr Message Dizin{1502};
constexpr Message KullaniciNo{1180};
} // namespace msg

constexpr int kModule = 14;
constexpr int kProgram = 75;

class TRapSaveForm : public TFormChild {
public:
    explicit TRapSaveForm(const ProgramContext& context) : TFormChild(context)
    {
        SetCaption(msg::Baslik);
        Form{
            Field{msg::Sirket, Sirket, SirketRehBtn},
            Field{msg::KullaniciNo, KulNo, KullReh, KulIsim},
            Field{msg::Dizin, Dizin},
            Golge_Text,
            RapSvDir_Grid,
            Buttons{EkleBtn, SilBtn, OkBtn, IptBtn},
        }
            .AttachTo(*this);
        SetDesignedSize(80, 18);
        KulIsim.SetEnabled(false);
        RapSvDir_Grid.SetColumns({{"KULL_NO", msg::KullaniciNo}, {"SIRKET", msg::Sirket}, {"DIZIN", msg::Dizin}});
        RapSvDir_Grid.OddRowColor = palette().color(QPalette::Button);
        RapSvDir_Grid.SetSourceQuery(&RapSvDir_Q);

        RapSvDir_Q.BeforePost += [this] { RapSvDir_QBeforePost(); };
        RapSvDir_DS.OnDataChange += [this](TField*) { ShowUserName(); };
        // Golge_Text follows the folder field in the form, so focus that moves on from there posts
        // the row and returns to the user number, ready for the next entry.
        Golge_Text.OnEnter += [this] { PostAndReturn(); };
        OkBtn.OnClick += [this] { PostAndReturn(); };
        IptBtn.OnClick += [this] {
            RapSvDir_Q.Cancel();
            KulNo.SetFocus();
        };
        EkleBtn.OnClick += [this] {
            RapSvDir_Q.Insert();
            KulNo.SetFocus();
        };
        SilBtn.OnClick += [this] {
            RapSvDir_Q.Delete();
            KulNo.SetFocus();
        };
        SirketRehBtn.OnClick += [this] {
            const QString company =
                RehberCagir({.Table = "SIRKETLER30", .Columns = {{"SIRKET", "Sirket"}}, .Title = "Sirket Rehberi"});
            // A picker that returns nothing leaves the field as it was.
            if (!company.isEmpty())
                RapSvDir_Q["SIRKET"] = company;
        };
        KullReh.OnClick += [this] {
            if (const QString user = KullaniciRehberi(); !user.isEmpty())
                RapSvDir_Q["KULL_NO"] = user.section(';', 0, 0).toInt();
        };
        BindNavigator(RapSvDir_DS);
        RapSvDir_Q.Open();
    }

protected:
    void FormActivate() override
    {
        TFormChild::FormActivate();
        // Set on each activation and not just once, since the window is not modal and others can
        // be active in between.
        Session().SetProgramNo(kProgram);
    }

private:
    void PostAndReturn()
    {
        // Only a row being edited or inserted is posted; in any other state just the focus moves.
        if (RapSvDir_Q.State() == dsEdit || RapSvDir_Q.State() == dsInsert)
            RapSvDir_Q.Post();
        // A refused post leaves by Abort before this line, so the focus stays on the field that
        // RapSvDir_QBeforePost chose.
        KulNo.SetFocus();
    }

    void ShowUserName()
    {
        const DbRow user = SelectRow("SELECT KULLANICI_ISIM FROM KULLANP WHERE KULLANICI_NO = :no",
                                     {{"no", RapSvDir_Q["KULL_NO"].AsInteger()}});
        // An unknown number clears the name, so that the previous row's user does not stay on
        // show.
        KulIsim.SetText(user ? user["KULLANICI_ISIM"].AsString() : QString());
    }

    /// A row that would not work stays in the edit, with the focus where it is wrong.
    void RapSvDir_QBeforePost()
    {
        // The focus is set first because Abort ends the post there and then. The checks run in the
        // order user, company, folder, and only the first wrong one is shown.
        const auto refuse = [](Control& control) {
            control.SetFocus();
            Abort();
        };
        if (!Exists("SELECT 1 FROM KULLANP WHERE KULLANICI_NO = :no", {{"no", RapSvDir_Q["KULL_NO"].AsInteger()}}))
            refuse(KulNo);
        if (!Exists("SELECT 1 FROM SIRKETLER30 WHERE SIRKET = CAST(:sirket AS varchar)",
                    {{"sirket", RapSvDir_Q["SIRKET"].AsString()}}))
            refuse(Sirket);
        const QFileInfo folder(RapSvDir_Q["DIZIN"].AsString());
        // The folder must exist already when the row is posted; a path that leads to an ordinary
        // file is refused too.
        if (RapSvDir_Q["DIZIN"].AsString().isEmpty() || !folder.isDir())
            refuse(Dizin);
    }

    // Members are made in the order of declaration: the data source takes the query and the edits
    // take the data source, so these two have to stay above them.
    TXQuery& RapSvDir_Q = AddQuery("RapSvDir_Q", "RAPSVDIR", {"KULL_NO", "SIRKET"});
    TDataSource& RapSvDir_DS = AddDataSource("RapSvDir_DS", RapSvDir_Q);
    TDBNEdit& Sirket = Add<TDBNEdit>("Sirket", RapSvDir_DS, "SIRKET");
    TDBNEdit& KulNo = Add<TDBNEdit>("KulNo", RapSvDir_DS, "KULL_NO");
    TDBNEdit& Dizin = Add<TDBNEdit>("Dizin", RapSvDir_DS, "DIZIN");
    TShadowEdit& Golge_Text = Add<TShadowEdit>("Golge_Text");
    TKovEdit& KulIsim = Add<TKovEdit>("KulIsim", {.Width = 20});
    TRehberBtn& SirketRehBtn = Add<TRehberBtn>("SirketRehBtn");
    TRehberBtn& KullReh = Add<TRehberBtn>("KullReh");
    TKovrelGrid& RapSvDir_Grid = Add<TKovrelGrid>("RapSvDir_Grid");
    TKovBitButton& OkBtn = Add<TKovBitButton>("OkBtn", "&Kaydet", nbtnSaveRap);
    TKovBitButton& IptBtn = Add<TKovBitButton>("IptBtn", "Ka&pat", nbtnClose);
    TKovBitButton& EkleBtn = Add<TKovBitButton>("EkleBtn", "&Ekle", nbtnAdd);
    TKovBitButton& SilBtn = Add<TKovBitButton>("SilBtn", "&Sil", nbtnDelete);
};

} // namespace

void ShowRapSaveForm(TRaporForm& result)
{
    OpenWindow<TRapSaveForm>({.module = kModule, .program = kProgram, .owner = &result});
}

} // namespace tavelmor
