// 12/237: the payee lines of the withholding return's annex of the older form, one a month and payee, with the list
// of all of them below.

#include "core/db/query.h"
#include "core/db/sql.h"
#include "declarations/pages/page_messages.h"
#include "declarations/pages/page_text.h"
#include "platform/widgets/focus.h"
#include "ui/controls/controls.h"
#include "ui/controls/db_edit.h"
#include "ui/controls/focus_on_page.h"
#include "ui/forms/form_registry.h"
#include "ui/forms/kov_form.h"
#include "ui/grid/query_grid.h"

namespace tavelmor::pages {

namespace {

constexpr Message AyKoduBaslik{529};
constexpr Message TurKoduBaslik{12037};
constexpr Message Ay{1432};
constexpr Message Unvan{1840};
constexpr Message VergiDairesiVergiNo{1835};
constexpr Message TurKodu{1836};
constexpr Message Tutar{632};
constexpr Message Vergi{1667};
constexpr Message Fon{1841};

class TMtasarEkFrm : public TFormChild {
public:
    explicit TMtasarEkFrm(const ProgramContext& context) : TFormChild(context)
    {
        SetCaption(msg::MuhtasarEkParametreler);
        Form{Column{Field{AyKoduBaslik, AyKodu}, Field{msg::AdiSoyadiUnvani, unvan},
                    Field{msg::VergiDairesiVeNo, VergiDaireveNo}, Field{TurKoduBaslik, tur},
                    Field{msg::GayriSafiTutar, matrah}, Field{msg::VergiTutari, vergi},
                    Field{msg::KesilenFonTutari, fon}, Grow{EkGrid}}}
            .AttachTo(*this);
        SetDesignedSize(90, 30);
        EkGrid.SetColumns({{"AYKODU", Ay},
                           {"UNVAN_ADRES", Unvan, 250},
                           {"VERGI_DAIRESI_NO", VergiDairesiVergiNo, 180},
                           {"TUR", TurKodu},
                           {"MATRAH", Tutar, ndstTutar},
                           {"VERGI", Vergi, ndstTutar},
                           {"FON", Fon, ndstTutar}});
        EkGrid.SetSourceQuery(&Tablo3Q);
        BindNavigator(MuhekSource);
        AyKodu.OnExit += [this] { AyKoduExit(); };
        unvan.OnExit += [this] { unvanExit(); };
    }

private:
    void FormCreate() override { Tablo3Q.Open(); }

    /// The user who clicks into the list leaves the line as it is.
    bool GoingToList() const
    {
        const FocusScope* scope = FocusScope::Of(this);
        return scope && scope->ActiveControl() == &EkGrid;
    }

    void AyKoduExit()
    {
        if (GoingToList())
            return;
        // A code that is no number is told, as its conversion tells it; one that is no month keeps the focus.
        const int month = MonthCodeNumber(AyKodu.Text());
        if (month < 1 || month > 12)
            AbortAt(AyKodu);
    }

    /// A payee who has a line for the month shows it; another starts one.
    void unvanExit()
    {
        if (GoingToList())
            return;
        const QString name = unvan.Text().trimmed();
        if (name.isEmpty())
            AbortAt(unvan);
        const QString month = AyKodu.Text().trimmed();
        if (Tablo3Q.State() != dsInsert && Tablo3Q["AYKODU"].OldValue().AsString() == month &&
            Tablo3Q["UNVAN_ADRES"].OldValue().AsString() == name)
            return;
        if (Tablo3Q.State() == dsEdit) {
            // The line shown keeps its own month and payee, and what was typed into it, before the month and payee
            // typed over them show another line or begin one. The part of the key typed anew names the line to go to.
            const bool samePayee = Tablo3Q["UNVAN_ADRES"].OldValue().AsString() == name;
            const char* kept = samePayee ? "UNVAN_ADRES" : "AYKODU";
            Tablo3Q[kept] = Tablo3Q[kept].OldValue();
            if (!SaveChangedRow(Tablo3Q, samePayee ? "AYKODU" : "UNVAN_ADRES", samePayee ? AyKodu : unvan))
                return;
        }
        if (Tablo3Q.State() == dsInsert) {
            // The new line being typed is this payee's as long as none is kept for the month: what was typed into it
            // stays, also where the user comes back to the name or corrects it.
            if (!Exists("SELECT 1 FROM MUHTASAR_TABLO3 WHERE AYKODU = :ay AND UNVAN_ADRES = :unvan",
                        {{"ay", month}, {"unvan", name}})) {
                Tablo3Q["AYKODU"] = month;
                Tablo3Q["UNVAN_ADRES"] = name;
                return;
            }
            Tablo3Q.Cancel();
        }
        if (Tablo3Q.FindKey({month, name}))
            return;
        Tablo3Q.Insert();
        Tablo3Q["AYKODU"] = month;
        Tablo3Q["UNVAN_ADRES"] = name;
    }

    TXQuery& Tablo3Q = AddQuery("Tablo3Q", "MUHTASAR_TABLO3", {"AYKODU", "UNVAN_ADRES"});
    TDataSource& MuhekSource = AddDataSource("MuhekSource", Tablo3Q);
    TDBNEdit& AyKodu = Add<TDBNEdit>("AYKODU", MuhekSource, {.MaxLength = 2, .Width = 4});
    TDBNEdit& unvan = Add<TDBNEdit>("UNVAN_ADRES", MuhekSource, {.MaxLength = 200, .Width = 50});
    TDBNEdit& VergiDaireveNo = Add<TDBNEdit>("VERGI_DAIRESI_NO", MuhekSource, {.MaxLength = 100, .Width = 40});
    TDBNEdit& tur = Add<TDBNEdit>("TUR", MuhekSource, {.MaxLength = 10, .Width = 8});
    TDBNumber& matrah = Add<TDBNumber>("MATRAH", MuhekSource, {.NDSType = ndstTutar, .Width = 16});
    TDBNumber& vergi = Add<TDBNumber>("VERGI", MuhekSource, {.NDSType = ndstTutar, .Width = 16});
    TDBNumber& fon = Add<TDBNumber>("FON", MuhekSource, {.NDSType = ndstTutar, .Width = 16});
    TKovrelGrid2& EkGrid = Add<TKovrelGrid2>("EkGrid");
};

} // namespace

REGISTER_FORM(TMtasarEkFrm);

} // namespace tavelmor::pages
