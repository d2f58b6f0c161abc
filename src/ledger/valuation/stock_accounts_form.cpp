// Program 12/33: the stock accounts that the stock valuation restates, each with its method and, for the turnover
// method, the shares and holding days of its five costs.

#include "core/db/spare_columns.h"
#include "core/db/sql.h"
#include "core/lib/standard_lookups.h"
#include "ledger/posting/account_codes.h"
#include "platform/message_box.h"
#include "ui/controls/combo_box.h"
#include "ui/controls/controls.h"
#include "ui/controls/focus_on_page.h"
#include "ui/excel/import_row.h"
#include "ui/forms/data_import.h"
#include "ui/forms/kov_form.h"
#include "ui/grid/query_grid.h"
#include "ui/links/form_link.h"

#include <array>

namespace tavelmor {

namespace {

namespace msg {
constexpr Message HesapKodu{503};
constexpr Message HesapAdi{504};
constexpr Message IlkMaddeDurma{1411};
constexpr Message IlkMaddeOran{1416};
constexpr Message IscilikOran{1417};
constexpr Message AmortismanOran{1418};
constexpr Message GenUretimGiderOran{1419};
constexpr Message FinansmanGiderOran{1483};
constexpr Message IscilikDurma{1484};
constexpr Message AmortismanDurma{1485};
constexpr Message GenUretimGiderDurma{1486};
constexpr Message FinansmanGiderDurma{1487};
constexpr Message Yontem{1489};
constexpr Message BasitOrtalama{1490};
constexpr Message DevirHizi{1491};
constexpr Message OranlarYuzOlmali{1493};
constexpr Message YontemGecersiz{3272};
constexpr Message HesapGecersiz{2877, 37};
constexpr Message MuavinHesapDegil{14242};
constexpr Message MuavinHesapYazin{14254};
} // namespace msg

/// The five costs: the share's field and column, the days' field and column, their captions. Depreciation's days are
/// never entered.
struct Cost {
    const char* share;
    const char* shareColumn;
    Message shareCaption;
    const char* days;
    const char* daysColumn;
    Message daysCaption;
};
// clang-format off
constexpr std::array<Cost, 5> kCosts{{
    {"IlkMaddeOran",       "ILKMADDEORAN",       msg::IlkMaddeOran,       "DurmaGunu",            "DURMAGUNU",               msg::IlkMaddeDurma},
    {"IscilikOran",        "ISCILIKORAN",        msg::IscilikOran,        "IscilikDurGun",        "ISCILIKDURMAGUNU",        msg::IscilikDurma},
    {"AmortismanOran",     "AMORTISMANORAN",     msg::AmortismanOran,     "AmortismanDurGun",     "AMORTISMANDURMAGUNU",     msg::AmortismanDurma},
    {"GenUretimGiderOran", "GENURETIMGIDERORAN", msg::GenUretimGiderOran, "GenUretimGiderDurGun", "GENURETIMGIDERDURMAGUNU", msg::GenUretimGiderDurma},
    {"FinGidOran",         "FINANSMANGIDERORAN", msg::FinansmanGiderOran, "FinGidDurGun",         "FINANSMANGIDERDURMAGUNU", msg::FinansmanGiderDurma},
}};
// clang-format on
constexpr size_t kDepreciation = 2;

QString AccountName(const QString& code)
{
    return SelectValue("SELECT HS_ADI FROM MUPLAN WHERE HESAP_KODU = :kod AND AGM = 'M'", {{"kod", code}}).AsString();
}

/// A row of a sheet of stock accounts. Every column may stay empty: a row without a method keeps the window's, and
/// one without an account is refused when it is saved.
struct TStokDegExcelData : TFormExcelData {
    QString fHesapKodu;
    QString fYontem;
    Decimal fIlkMaddeOran;
    Decimal fIlkMaddeDurmaGunu;
    Decimal fIscilikOran;
    Decimal fIscilikDurmaGunu;
    Decimal fAmortismanOran;
    Decimal fGenelUretimGiderOran;
    Decimal fGenelUretimGiderDurmaGunu;
    Decimal fFinansmanGiderOran;
    Decimal fFinansmanGiderDurmaGunu;

    /// B or D, or empty.
    QString Method() const { return fYontem.trimmed().toUpper(); }

    static ImportColumns Columns()
    {
        using Row = TStokDegExcelData;
        // The method sets the window's list itself, before the costs, which only the turnover method takes.
        return {
            {"fHesapKodu", &Row::fHesapKodu, msg::HesapKodu, "HesapKodu", OptionalColumn},
            {"fYontem", &Row::fYontem, msg::Yontem, {}, OptionalColumn},
            {"fIlkMaddeOran", &Row::fIlkMaddeOran, msg::IlkMaddeOran, "IlkMaddeOran", OptionalColumn, ndstOran},
            {"fIlkMaddeDurmaGunu", &Row::fIlkMaddeDurmaGunu, msg::IlkMaddeDurma, "DurmaGunu", OptionalColumn},
            {"fIscilikOran", &Row::fIscilikOran, msg::IscilikOran, "IscilikOran", OptionalColumn, ndstOran},
            {"fIscilikDurmaGunu", &Row::fIscilikDurmaGunu, msg::IscilikDurma, "IscilikDurGun", OptionalColumn},
            {"fAmortismanOran", &Row::fAmortismanOran, msg::AmortismanOran, "AmortismanOran", OptionalColumn, ndstOran},
            {"fGenelUretimGiderOran", &Row::fGenelUretimGiderOran, msg::GenUretimGiderOran, "GenUretimGiderOran",
             OptionalColumn, ndstOran},
            {"fGenelUretimGiderDurmaGunu", &Row::fGenelUretimGiderDurmaGunu, msg::GenUretimGiderDurma,
             "GenUretimGiderDurGun", OptionalColumn},
            {"fFinansmanGiderOran", &Row::fFinansmanGiderOran, msg::FinansmanGiderOran, "FinGidOran", OptionalColumn,
             ndstOran},
            {"fFinansmanGiderDurmaGunu", &Row::fFinansmanGiderDurmaGunu, msg::FinansmanGiderDurma, "FinGidDurGun",
             OptionalColumn},
        };
    }
};

class TfrmStokHesDegGir : public TFormChild, public DataImportTarget {
public:
    explicit TfrmStokHesDegGir(const ProgramContext& context)
        : TFormChild(context), DataImportTarget(static_cast<TBasisKovForm&>(*this))
    {
        SetCaption("Değerlenecek Stok Hesapları Kayıtları");
        SetDesignedSize(110, 30);
        LayoutItems costs;
        std::vector<TableColumn> columns{
            {"HESAPKODU", msg::HesapKodu}, {"HESAP_ADI", msg::HesapAdi}, {spare::stokhesdeg::Yontem, msg::Yontem}};
        for (size_t index = 0; index < kCosts.size(); ++index) {
            const Cost& cost = kCosts[index];
            shares_[index] =
                &Add<TDBNumber>(cost.share, QStokHesDeg_ds, {.DataField = cost.shareColumn, .NDSType = ndstOran});
            days_[index] = &Add<TDBNumber>(cost.days, QStokHesDeg_ds, {.DataField = cost.daysColumn});
            costs.push_back(Row{Field{cost.shareCaption, *shares_[index]}, Field{cost.daysCaption, *days_[index]}});
            columns.push_back({cost.daysColumn, cost.daysCaption});
            columns.push_back({cost.shareColumn, cost.shareCaption, ndstOran});
        }
        // The account's caption leads to its card.
        LinkLabel(HesapKoduLbl, ActMuplan, {&HesapKodu});
        LayoutItems items{Field{HesapKoduLbl, HesapKodu, NRHesapKodu, neHesapIsmi}, Field{msg::Yontem, Yontem}};
        for (LayoutItem& item : costs)
            items.push_back(std::move(item));
        items.push_back(golgetext);
        items.push_back(xgStokHesDeg);
        Form{std::move(items)}.AttachTo(*this);

        neHesapIsmi.SetEnabled(false);
        xgStokHesDeg.SetColumns(std::move(columns));
        xgStokHesDeg.SetSQL(R"(SELECT S.*, M.HS_ADI AS HESAP_ADI FROM STOKHESDEG S
                               LEFT JOIN MUPLAN M ON M.HESAP_KODU = S.HESAPKODU AND M.AGM = 'M'
                               ORDER BY S.HESAPKODU)");
        xgStokHesDeg.SetSourceQuery(&QStokHesDeg);
        BindNavigator(QStokHesDeg_ds);

        HesapKodu.OnExit += [this] { FindOrStartRow(); };
        Yontem.OnChange += [this] { EnableCosts(); };
        Yontem.OnExit += [this] {
            // The simple average has nothing more to enter.
            if (!Turnover())
                PostTyped();
        };
        golgetext.OnEnter += [this] { PostTyped(); };
        QStokHesDeg_ds.OnDataChange += [this](TField* field) {
            if (!field && !inserting_ && !ImportDataFlag() && QStokHesDeg.Active()) {
                neHesapIsmi.SetText(AccountName(QStokHesDeg["HESAPKODU"].AsString()));
                EnableCosts();
            }
        };
        QStokHesDeg.AfterInsert += [this] {
            begun_.clear();
            // An imported row brings its own method, or keeps the one the list shows.
            if (ImportDataFlag())
                return;
            QStokHesDeg[spare::stokhesdeg::Yontem] = "B";
            EnableCosts();
            if (!inserting_)
                HesapKodu.SetFocus();
        };
        QStokHesDeg.AfterPost += [this] { HesapKodu.SetFocus(); };
        QStokHesDeg.AfterDelete += [this] { HesapKodu.SetFocus(); };
        xgStokHesDeg.OnDblClick += [this] { HesapKodu.SetFocus(); };
        QStokHesDeg.BeforePost += [this] { CheckRow(); };
        SetEnableDragDropExcelImport(true);
    }

    void DataImportWizardShow(const QString& fileName) override { ShowExcelImport<TStokDegExcelData>(fileName); }

    void DataImportValidation(TBaseExcel& row) override
    {
        DataImportTarget::DataImportValidation(row);
        if (row.Status() == dsFail)
            return;
        const auto& data = dynamic_cast<const TStokDegExcelData&>(row);
        // A code with its "-" is looked up as it stands, as the account edit takes it: an account opened before the
        // levels were changed keeps its code, which the levels may no longer write.
        QString code = data.fHesapKodu.trimmed();
        if (!code.isEmpty() && (!AccountCodeAsKept(code) || !IsDetailAccount(code)))
            row.SetStatus(dsFail, msg::HesapGecersiz.Text());
        else if (!data.Method().isEmpty() && data.Method() != "B" && data.Method() != "D")
            row.SetStatus(dsFail, msg::YontemGecersiz.Text());
        else if (data.Method() == "D" && data.fIlkMaddeOran + data.fIscilikOran + data.fAmortismanOran +
                                                 data.fGenelUretimGiderOran + data.fFinansmanGiderOran !=
                                             100)
            row.SetStatus(dsFail, msg::OranlarYuzOlmali.Text());
    }

    /// Each row as if typed into a new record; the first that cannot be saved ends the import there.
    void DataImportProgress(ImportRows& rows, const TOnImportProgressDone& done) override
    {
        ImportEachRow<TStokDegExcelData>(rows, done, [this](TStokDegExcelData& row) {
            if (!QStokHesDeg.Editing())
                QStokHesDeg.Insert();
            const QString method = row.Method();
            if (!method.isEmpty()) {
                Yontem.SetItemIndex(method == "D" ? 1 : 0);
                EnableCosts();
            }
            SetControlValues(row.JsonData(), false);
            if (!method.isEmpty())
                QStokHesDeg[spare::stokhesdeg::Yontem] = method;
            QStokHesDeg.Post();
        });
        xgStokHesDeg.Refresh();
    }

private:
    /// Leaving the last field saves what was typed; an import saves each row itself. A row that holds nothing typed
    /// has nothing to save, and passing it must not tell a user who may not add one that he may not.
    void PostTyped()
    {
        if (QStokHesDeg.Editing() && QStokHesDeg.Modified() && !ImportDataFlag())
            QStokHesDeg.Post();
    }

    void FormCreate() override { QStokHesDeg.Open(); }

    bool Turnover() const { return Yontem.ItemIndex() == 1; }

    /// The costs are the turnover method's; depreciation's days are never entered.
    void EnableCosts()
    {
        for (size_t index = 0; index < kCosts.size(); ++index) {
            shares_[index]->SetEnabled(Turnover());
            days_[index]->SetEnabled(Turnover() && index != kDepreciation);
        }
    }

    /// An account that has a row opens it; another detail account starts one.
    void FindOrStartRow()
    {
        neHesapIsmi.Clear();
        QString code = HesapKodu.Text().trimmed();
        if (code.isEmpty())
            return;
        QString name;
        if (!HesapKoduKontrol(code, name))
            RefuseAt(HesapKodu, msg::MuavinHesapDegil.Format(HesapKodu.Text().trimmed()));
        neHesapIsmi.SetText(name);
        // What was typed into the row shown is kept before another account shows its row or begins one.
        if (!SaveChangedRow(QStokHesDeg, "HESAPKODU", HesapKodu))
            return;
        // A new row begun is kept under its account. Only its shares and days count as typed: beginning the row sets
        // its method.
        QStringList typed;
        for (const Cost& cost : kCosts)
            typed << cost.shareColumn << cost.daysColumn;
        SaveTypedBegunRow(QStokHesDeg, "HESAPKODU", begun_, code, typed);
        if (QStokHesDeg.State() != dsInsert && QStokHesDeg["HESAPKODU"].OldValue().AsString() == code)
            return;
        if (QStokHesDeg.FindKey({code}))
            return;
        inserting_ = true;
        if (QStokHesDeg.State() != dsInsert)
            QStokHesDeg.Insert();
        QStokHesDeg["HESAPKODU"] = code;
        inserting_ = false;
        begun_ = code;
        neHesapIsmi.SetText(name);
    }

    void CheckRow()
    {
        QStokHesDeg[spare::stokhesdeg::Yontem] = Turnover() ? "D" : "B";
        const QString code = QStokHesDeg["HESAPKODU"].AsString().trimmed();
        if (code.isEmpty())
            RefuseAt(HesapKodu, msg::MuavinHesapYazin);
        if (!IsDetailAccount(code))
            RefuseAt(HesapKodu, msg::MuavinHesapDegil.Format(code));
        if (Turnover()) {
            Decimal total;
            for (const Cost& cost : kCosts)
                total += QStokHesDeg[cost.shareColumn].AsDecimal();
            if (total != 100) {
                shares_[0]->SetFocus();
                TellAndAbort(msg::OranlarYuzOlmali, MessageKind::Warning);
            }
        } else {
            for (const Cost& cost : kCosts) {
                QStokHesDeg[cost.shareColumn] = 0;
                QStokHesDeg[cost.daysColumn] = 0;
            }
        }
    }

    bool inserting_ = false;
    /// The account that began the new row.
    QString begun_;
    TXQuery& QStokHesDeg = AddQuery("QStokHesDeg", "STOKHESDEG", {"HESAPKODU"});
    TDataSource& QStokHesDeg_ds = AddDataSource("DSStokHesDeg", QStokHesDeg);
    TDBNEdit& HesapKodu =
        Add<TDBNEdit>("HesapKodu", QStokHesDeg_ds, {.DataField = "HESAPKODU", .MaxLength = 35, .Width = 18});
    TKovLabel& HesapKoduLbl = Add<TKovLabel>("HesapKoduLbl", msg::HesapKodu);
    TRehberBtn& NRHesapKodu = Add<TRehberBtn>("NRHesapKodu", HesapKodu, AccountLookup("AGM = 'M'"));
    TKovEdit& neHesapIsmi = Add<TKovEdit>("neHesapIsmi", {.Width = 40, .ReadOnly = true});
    TKovComboBox& Yontem = Add<TKovComboBox>(
        "Yontem", QStokHesDeg_ds,
        {.Items = {msg::BasitOrtalama, msg::DevirHizi}, .Values = {"B", "D"}, .DataField = spare::stokhesdeg::Yontem});
    std::array<TDBNumber*, kCosts.size()> shares_{};
    std::array<TDBNumber*, kCosts.size()> days_{};
    TShadowEdit& golgetext = Add<TShadowEdit>("golgetext");
    TKovrelGrid2& xgStokHesDeg = Add<TKovrelGrid2>("xgStokHesDeg");
};
REGISTER_FORM(TfrmStokHesDegGir);

} // namespace

} // namespace tavelmor
