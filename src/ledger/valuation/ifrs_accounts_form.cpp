// Program 12/274: the counter accounts that the IFRS discount books against, by account and kind of operation.

#include "core/db/sql.h"
#include "core/lib/standard_lookups.h"
#include "ledger/posting/account_codes.h"
#include "ui/controls/combo_box.h"
#include "ui/controls/controls.h"
#include "ui/controls/focus_on_page.h"
#include "ui/forms/kov_form.h"
#include "ui/grid/query_grid.h"

namespace tavelmor {

namespace {

namespace msg {
constexpr Message HesapKodu{503};
constexpr Message HesapAdi{504};
constexpr Message MuavinHesapDegil{14242};
constexpr Message MuavinHesapYazin{14254};
constexpr Message IslemTipiSecin{14255};
} // namespace msg

/// Why an account of a row is refused: none given, or one that is no detail account.
Caption AccountRefused(const QString& code)
{
    return code.isEmpty() ? Caption(msg::MuavinHesapYazin) : msg::MuavinHesapDegil.Format(code);
}

QString AccountName(const QString& code)
{
    return SelectValue("SELECT HS_ADI FROM MUPLAN WHERE HESAP_KODU = :kod AND AGM = 'M'", {{"kod", code}}).AsString();
}

class TfrmUfrsHesapEslestir : public TFormChild {
public:
    explicit TfrmUfrsHesapEslestir(const ProgramContext& context) : TFormChild(context)
    {
        SetCaption("Hesap Planı - UFRS Hesapları Eşleştirme");
        SetDesignedSize(96, 26);
        Form{
            Field{msg::HesapKodu, Hesap_Kodu, NRHesap_Kodu, neHesapIsmi},
            Field{"İşlem Tipi", Islem_Tipi},
            Field{"Karşılık Hesap", Karsilik_Hesap_Kodu, NRKarsilik_Hesap_Kodu, neKarsilik_Hesap_Kodu},
            golgetext,
            xgMuplanUFRS,
        }
            .AttachTo(*this);
        neHesapIsmi.SetEnabled(false);
        neKarsilik_Hesap_Kodu.SetEnabled(false);
        xgMuplanUFRS.SetColumns({{"HESAP_KODU", msg::HesapKodu},
                                 {"HESAP_ADI", msg::HesapAdi},
                                 {"ISLEM_ADI", "İşlem Tipi"},
                                 {"ISLEM_TIPI", "Tip"},
                                 {"KARSILIK_HESAP_KODU", "Karşılık Hesap"},
                                 {"KARSILIK_ADI", "Karşılık Hesap Adı"}});
        xgMuplanUFRS.SetSQL(R"(SELECT U.HESAP_KODU, H.HS_ADI AS HESAP_ADI,
                                      CASE U.ISLEM_TIPI WHEN 1 THEN '1-Vade Farkı Gider' WHEN 2 THEN '2-Vade Farkı Gelir'
                                           WHEN 3 THEN '3-Gelecek Dönem Hasılat' WHEN 4 THEN '4-Değer Düşüklüğü'
                                           ELSE CAST(U.ISLEM_TIPI AS VARCHAR) END AS ISLEM_ADI,
                                      U.ISLEM_TIPI, U.KARSILIK_HESAP_KODU, K.HS_ADI AS KARSILIK_ADI
                               FROM MUPLANUFRS U
                               LEFT JOIN MUPLAN H ON H.HESAP_KODU = U.HESAP_KODU AND H.AGM = 'M'
                               LEFT JOIN MUPLAN K ON K.HESAP_KODU = U.KARSILIK_HESAP_KODU AND K.AGM = 'M'
                               ORDER BY U.HESAP_KODU, U.ISLEM_TIPI)");
        xgMuplanUFRS.SetSourceQuery(&QMuplanUFRS);
        BindNavigator(dsMuplanUFRS);

        Hesap_Kodu.OnExit += [this] {
            if (CheckAccount(Hesap_Kodu, neHesapIsmi))
                FindOrStartRow();
        };
        Islem_Tipi.OnExit += [this] { FindOrStartRow(); };
        Karsilik_Hesap_Kodu.OnExit += [this] { CheckAccount(Karsilik_Hesap_Kodu, neKarsilik_Hesap_Kodu); };
        NRHesap_Kodu.OnClick += [this] { Hesap_Kodu.SetFocus(); };
        NRKarsilik_Hesap_Kodu.OnClick += [this] { Karsilik_Hesap_Kodu.SetFocus(); };
        golgetext.OnEnter += [this] {
            // A row that holds nothing typed has nothing to save, and passing it must not tell a user who may not
            // add one that he may not.
            if (QMuplanUFRS.Editing() && QMuplanUFRS.Modified())
                QMuplanUFRS.Post();
        };
        dsMuplanUFRS.OnDataChange += [this](TField* field) {
            if (!field && !inserting_ && QMuplanUFRS.Active()) {
                neHesapIsmi.SetText(AccountName(QMuplanUFRS["HESAP_KODU"].AsString()));
                neKarsilik_Hesap_Kodu.SetText(AccountName(QMuplanUFRS["KARSILIK_HESAP_KODU"].AsString()));
            }
        };
        QMuplanUFRS.AfterInsert += [this] {
            if (inserting_)
                return;
            QMuplanUFRS["ISLEM_TIPI"] = 1;
            Hesap_Kodu.SetFocus();
        };
        QMuplanUFRS.AfterPost += [this] {
            // The names and the kind's text are the statement's: a changed row reads them again.
            xgMuplanUFRS.Refresh();
            Hesap_Kodu.SetFocus();
        };
        QMuplanUFRS.AfterDelete += [this] { Hesap_Kodu.SetFocus(); };
        xgMuplanUFRS.OnDblClick += [this] { Hesap_Kodu.SetFocus(); };
        QMuplanUFRS.BeforePost += [this] { CheckRow(); };
    }

private:
    void FormCreate() override
    {
        QMuplanUFRS.Open();
        if (QMuplanUFRS.IsEmpty())
            QMuplanUFRS.Insert();
    }

    /// A detail account of the chart, written back in its form; anything else keeps the focus.
    bool CheckAccount(TDBNEdit& edit, TKovEdit& name)
    {
        name.Clear();
        QString code = edit.Text().trimmed();
        if (code.isEmpty())
            return false;
        QString text;
        if (!HesapKoduKontrol(code, text))
            RefuseAt(edit, msg::MuavinHesapDegil.Format(edit.Text().trimmed()));
        if (code != edit.Text())
            edit.SetText(code);
        name.SetText(text);
        return true;
    }

    /// An account and kind that have a row open it for editing rather than start a second one.
    void FindOrStartRow()
    {
        const QString code = Hesap_Kodu.Text().trimmed();
        const int kind = QMuplanUFRS["ISLEM_TIPI"].AsInteger();
        if (code.isEmpty() || kind <= 0)
            return;
        // What was typed into the row shown is kept before another account or kind shows its row or begins one: the
        // row keeps its own key, the part of it typed again naming the row to go to.
        if (QMuplanUFRS.State() == dsEdit) {
            TField& account = QMuplanUFRS["HESAP_KODU"];
            const bool sameAccount = account.AsString() == account.OldValue().AsString();
            if (!sameAccount)
                QMuplanUFRS["ISLEM_TIPI"] = QMuplanUFRS["ISLEM_TIPI"].OldValue();
            if (!(sameAccount ? SaveChangedRow(QMuplanUFRS, "ISLEM_TIPI", Islem_Tipi)
                              : SaveChangedRow(QMuplanUFRS, "HESAP_KODU", Hesap_Kodu)))
                return;
        }
        // The record in hand keeps its key.
        if (QMuplanUFRS.State() != dsInsert && QMuplanUFRS["HESAP_KODU"].OldValue().AsString() == code &&
            QMuplanUFRS["ISLEM_TIPI"].OldValue().AsInteger() == kind)
            return;
        if (QMuplanUFRS.FindKey({code, kind}))
            return;
        inserting_ = true;
        if (QMuplanUFRS.State() != dsInsert)
            QMuplanUFRS.Insert();
        QMuplanUFRS["HESAP_KODU"] = code;
        QMuplanUFRS["ISLEM_TIPI"] = kind;
        inserting_ = false;
    }

    void CheckRow()
    {
        if (QMuplanUFRS["ISLEM_TIPI"].AsInteger() < 1)
            RefuseAt(Islem_Tipi, msg::IslemTipiSecin);
        const QString account = QMuplanUFRS["HESAP_KODU"].AsString().trimmed();
        if (!IsDetailAccount(account))
            RefuseAt(Hesap_Kodu, AccountRefused(account));
        const QString counter = QMuplanUFRS["KARSILIK_HESAP_KODU"].AsString().trimmed();
        if (!IsDetailAccount(counter))
            RefuseAt(Karsilik_Hesap_Kodu, AccountRefused(counter));
    }

    bool inserting_ = false;
    TXQuery& QMuplanUFRS = AddQuery("QMuplanUFRS", "MUPLANUFRS", {"HESAP_KODU", "ISLEM_TIPI"});
    TDataSource& dsMuplanUFRS = AddDataSource("dsMuplanUFRS", QMuplanUFRS);
    TDBNEdit& Hesap_Kodu =
        Add<TDBNEdit>("Hesap_Kodu", dsMuplanUFRS, {.DataField = "HESAP_KODU", .MaxLength = 35, .Width = 18});
    TRehberBtn& NRHesap_Kodu = Add<TRehberBtn>("NRHesap_Kodu", Hesap_Kodu, AccountLookup("AGM = 'M'"));
    TKovEdit& neHesapIsmi = Add<TKovEdit>("neHesapIsmi", {.Width = 40, .ReadOnly = true});
    TKovComboBox& Islem_Tipi = Add<TKovComboBox>(
        "Islem_Tipi", dsMuplanUFRS,
        {.Items = {"1-Vade Farkı Gider", "2-Vade Farkı Gelir", "3-Gelecek Dönem Hasılat", "4-Değer Düşüklüğü"},
         .Values = {"1", "2", "3", "4"},
         .DataField = "ISLEM_TIPI"});
    TDBNEdit& Karsilik_Hesap_Kodu = Add<TDBNEdit>("Karsilik_Hesap_Kodu", dsMuplanUFRS,
                                                  {.DataField = "KARSILIK_HESAP_KODU", .MaxLength = 35, .Width = 18});
    TRehberBtn& NRKarsilik_Hesap_Kodu =
        Add<TRehberBtn>("NRKarsilik_Hesap_Kodu", Karsilik_Hesap_Kodu, AccountLookup("AGM = 'M'"));
    TKovEdit& neKarsilik_Hesap_Kodu = Add<TKovEdit>("neKarsilik_Hesap_Kodu", {.Width = 40, .ReadOnly = true});
    TShadowEdit& golgetext = Add<TShadowEdit>("golgetext");
    TKovrelGrid2& xgMuplanUFRS = Add<TKovrelGrid2>("xgMuplanUFRS");
};
REGISTER_FORM(TfrmUfrsHesapEslestir);

} // namespace

} // namespace tavelmor
