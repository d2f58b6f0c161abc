// The older form of the monthly VAT return's parameters (12/239 on hosts before 3.0.4): for each month code the
// return's header, the account of each line and the amount that "Hesapla ve Kaydet" takes from its balance of the
// month. Its fields are a table of its own (kdv_parameters.tsv), page by page, one line to a row.

#include "core/db/query.h"
#include "core/db/sql.h"
#include "core/lib/conversions.h"
#include "core/lib/number_settings.h"
#include "core/lib/standard_lookups.h"
#include "core/session/session.h"
#include "declarations/pages/ledger_sums.h"
#include "declarations/pages/page_messages.h"
#include "declarations/pages/page_text.h"
#include "platform/clock.h"
#include "platform/turkish_text.h"
#include "platform/widgets/pages.h"
#include "ui/controls/controls.h"
#include "ui/controls/focus_on_page.h"
#include "ui/controls/lookup_button.h"
#include "ui/forms/kov_form.h"

namespace tavelmor::pages {

namespace {

namespace msg {
constexpr Message TavelmorKodu{11353};
constexpr Message Oran{11354};
constexpr Message Tutar{11355};
constexpr Message SayfaN{11356};
constexpr Message HesaplaVeKaydet{11357};
constexpr Message Mukellef{11358};
constexpr Message Mirasci{11359};
constexpr Message KanuniTemsilci{11360};
constexpr Message TavelmorKoduRehberi{11361};
} // namespace msg

constexpr int kPages = 7;

/// An amount that the button fills: its column, the account column before it, and whether it takes the account's
/// debit balance rather than its credit balance.
struct FilledAmount {
    QString column;
    QString account;
    bool debit;
};

class TKdvParForm : public TFormChild {
public:
    explicit TKdvParForm(const ProgramContext& context) : TFormChild(context)
    {
        SetCaption(pages::msg::KdvParametreleri);
        std::vector<LayoutItems> pages(kPages);
        for (const QStringList& parts : ReadTableFile(":/declarations/pages/kdv_parameters.tsv", 3))
            pages[parts[0].toInt() - 1].push_back(RowOf(Message(parts[1].toInt()), parts[2].split(u',')));
        // The five VAT lines stand under the heads of their columns, each as wide as the column below it.
        const auto width = [this](std::initializer_list<const char*> names) {
            int pixels = 0;
            for (const char* name : names)
                pixels += dynamic_cast<QWidget&>(*FindComponent(name)).sizeHint().width();
            return pixels + static_cast<int>(names.size() - 1) * 6;
        };
        TLabel& codeHead = Add<TLabel>("lblTavelmorKodu", msg::TavelmorKodu);
        TLabel& rateHead = Add<TLabel>("lblOran", msg::Oran);
        codeHead.setFixedWidth(width({"kdv1_mkod", "NRkdv1_mkod"}));
        rateHead.setFixedWidth(width({"Kdv1_oran"}));
        pages[0].insert(pages[0].begin() + 11,
                        Field{Caption(), codeHead, Row{rateHead, Add<TLabel>("lblTutar", msg::Tutar)}});
        pages[kPages - 1].push_back(Row{Hesapla, Stretch{}});
        LayoutItems tabs;
        std::vector<Page> shown;
        for (int page = 0; page < kPages; ++page) {
            TTabSheet& sheet = Add<TTabSheet>(QString("Sayfa%1").arg(page + 1), msg::SayfaN.Format(page + 1));
            TShadowEdit& last =
                Add<TShadowEdit>(page == 0 ? QString("Golgetext1") : QString("golgetext%1").arg(page + 1));
            pages[page].push_back(last);
            pages[page].push_back(Stretch{});
            sheets_.push_back(&sheet);
            last.OnEnter += [this, page] { GolgetextEnter(page); };
        }
        // Each page scrolls where the window is too small for it, as on a laptop's screen at a large scale.
        Form{Tabs{PageControl, Page{*sheets_[0], Scroll{Column(pages[0])}}, Page{*sheets_[1], Scroll{Column(pages[1])}},
                  Page{*sheets_[2], Scroll{Column(pages[2])}}, Page{*sheets_[3], Scroll{Column(pages[3])}},
                  Page{*sheets_[4], Scroll{Column(pages[4])}}, Page{*sheets_[5], Scroll{Column(pages[5])}},
                  Page{*sheets_[6], Scroll{Column(pages[6])}}}}
            .AttachTo(*this);
        SetDesignedSize(120, 30);
        BindNavigator(KdvSource);
        AYKODU().OnExit += [this] { AyKoduExit(); };
        Hesapla.OnClick += [this] { HesaplaClick(); };
        KdvQuery.AfterPost += [this] { BackToMonth(); };
        KdvQuery.AfterDelete += [this] { BackToMonth(); };
        // A row begun otherwise, by the navigator or after a save, has no month of its own until one is typed.
        KdvQuery.AfterInsert += [this] { begun_.clear(); };
    }

private:
    void FormCreate() override
    {
        KdvQuery.Open();
        PageControl.SetActivePage(*sheets_[0]);
    }

    TDBNEdit& AYKODU() { return *months_; }

    LayoutItem RowOf(const Message& caption, const QStringList& fields)
    {
        std::vector<QWidget*> controls;
        QString account;
        for (const QString& field : fields) {
            const QStringList parts = field.split(u':');
            const QString& column = parts[0];
            const QString kind = parts.value(1);
            if (kind == "month") {
                months_ = &Add<TDBNEdit>(column, KdvSource, {.MaxLength = 2, .Width = 4});
                controls.push_back(months_);
            } else if (kind.startsWith("text")) {
                const int length = kind.mid(4).toInt();
                controls.push_back(&Add<TDBNEdit>(column, KdvSource, {.MaxLength = length, .Width = 30}));
            } else if (kind == "code") {
                TDBNEdit& code = Add<TDBNEdit>(column, KdvSource, {.MaxLength = 35, .Width = 18});
                LookupRequest lookup = AccountLookup();
                lookup.Title = msg::TavelmorKoduRehberi;
                TRehberBtn& button = Add<TRehberBtn>("NR" + column, code, lookup);
                code.OnExit += [this, &code] { kdv1__1Exit(code); };
                controls.push_back(&code);
                controls.push_back(&button);
                account = column;
            } else if (kind == "amount" || kind == "rate" || kind == "count") {
                const TNDSType figure = kind == "amount" ? ndstTutar : kind == "rate" ? ndstOran : ndstNone;
                controls.push_back(&Add<TDBNumber>(column, KdvSource, {.NDSType = figure, .Width = 16}));
                if (parts.size() > 2 && !account.isEmpty())
                    amounts_.push_back({column, account, parts[2] == "D"});
            } else if (kind == "date") {
                controls.push_back(&Add<TDBNEdit>(column, KdvSource, {.Width = 12}));
            } else if (kind == "radio") {
                controls.push_back(&Add<TRadioGroup>(column, KdvSource,
                                                     {.Items = {msg::Mukellef, msg::Mirasci, msg::KanuniTemsilci},
                                                      .Values = {"M", "I", "K"},
                                                      .Columns = 3}));
            } else if (kind == "combo") {
                const QStringList steps{"0", "10000", "50000", "100000", "250000"};
                controls.push_back(&Add<TKovComboBox>(column, KdvSource, {.Items = Choices(steps), .Values = steps}));
            }
        }
        LayoutItems rest;
        for (auto widget = controls.begin() + 1; widget != controls.end(); ++widget)
            rest.push_back(**widget);
        return rest.empty() ? LayoutItem(Field{caption, *controls.front()})
                            : Field{caption, *controls.front(), Row(rest)};
    }

    /// A month that has a row shows it; another month starts one, dated today.
    void AyKoduExit()
    {
        const QString code = AYKODU().Text().trimmed();
        // A code that is no number is told, as its conversion tells it; one that is no month keeps the focus.
        const int month = MonthCodeNumber(code);
        if (month < 1 || month > 12)
            AbortAt(AYKODU());
        // What was typed into the month shown is kept before another month's code shows that month or begins it.
        if (!SaveChangedRow(KdvQuery, "AYKODU", AYKODU()))
            return;
        SaveBegunRow(KdvQuery, "AYKODU", begun_, code, {"AYKODU", "TARIH_65", "TARIH_66"});
        if (KdvQuery.State() != dsInsert && KdvQuery["AYKODU"].OldValue().AsString() == code)
            return;
        if (KdvQuery.FindKey({code}))
            return;
        if (KdvQuery.State() != dsInsert)
            KdvQuery.Insert();
        KdvQuery["AYKODU"] = code;
        KdvQuery["TARIH_65"] = Today();
        KdvQuery["TARIH_66"] = Today();
        begun_ = code;
    }

    void kdv1__1Exit(TDBNEdit& edit)
    {
        const QString code = edit.Text().trimmed();
        if (!code.isEmpty() && !Exists("SELECT 1 FROM MUPLAN WHERE HESAP_KODU = :kod", {{"kod", code}}))
            AbortAt(edit);
    }

    void GolgetextEnter(int page)
    {
        if (page + 1 < kPages)
            return PageControl.SetActivePage(*sheets_[page + 1]);
        PageControl.SetActivePage(*sheets_[0]);
        if (KdvQuery.Editing())
            KdvQuery.Post();
    }

    void BackToMonth()
    {
        PageControl.SetActivePage(*sheets_[0]);
        AYKODU().SetFocus();
    }

    /// Each amount takes its account's balance of the month: the month's number, however it was typed, in the books of
    /// the year that holds that month of the company's year. The fiscal year's last month leaves its closing vouchers
    /// out, which take the year's sales to the result and the VAT left on to the next year: read again after the
    /// closing, it still takes its own.
    void HesaplaClick()
    {
        CommitActiveControl();
        const int month = KdvQuery["AYKODU"].AsString().trimmed().toInt();
        if (month < 1 || month > 12)
            AbortAt(AYKODU());
        QList<LedgerSum> sums;
        for (const FilledAmount& amount : amounts_) {
            const QString code = KdvQuery[amount.account].AsString().trimmed();
            if (!code.isEmpty())
                sums << LedgerSum{.field = amount.column,
                                  .mask = code,
                                  .months = {month},
                                  .withoutClosing = month == FiscalYearsLastMonth()};
        }
        const QMap<QString, Decimal> balances = SumLedger(sums, YearOfCompanyMonth(month));
        for (const FilledAmount& amount : amounts_) {
            if (balances.contains(amount.column))
                KdvQuery[amount.column] = amount.debit ? -balances[amount.column] : balances[amount.column];
        }
        Decimal bases;
        for (int line = 1; line <= 5; ++line) {
            const Decimal rate = KdvQuery[QString("Kdv%1_oran").arg(line)].AsDecimal();
            const QString base = QString("KDV%1_MATRAH").arg(line);
            if (rate > 0)
                KdvQuery[base] = KdvQuery[QString("kdv%1").arg(line)].AsDecimal() / (rate / 100);
            bases += KdvQuery[base].AsDecimal();
        }
        KdvQuery["teslim_hizmet"] = Yuvarla(GetControlNDSVal(this)[ndstTutar], bases);
        KdvQuery.Post();
    }

    TXQuery& KdvQuery = AddQuery("KdvQuery", "KDVBEYAN", {"AYKODU"});
    TDataSource& KdvSource = AddDataSource("KdvSource", KdvQuery);
    TPageControl& PageControl = Add<TPageControl>("PageControl");
    TKovBitButton& Hesapla = Add<TKovBitButton>("Hesapla", msg::HesaplaVeKaydet);
    std::vector<TTabSheet*> sheets_;
    std::vector<FilledAmount> amounts_;
    TDBNEdit* months_ = nullptr;
    /// The month of the new row that the month code began.
    QString begun_;
};
REGISTER_FORM(TKdvParForm);

} // namespace

} // namespace tavelmor::pages
