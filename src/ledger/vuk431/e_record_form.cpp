// The window of the electronic records: gathers one kind or all, shows each kind as grids or as its result page, and
// writes them as a workbook. The gathering runs on the workers; the window only reads what they leave.

#include "core/lib/number_settings.h"
#include "ledger/vuk431/e_record_columns.h"
#include "ledger/vuk431/e_record_director.h"
#include "ledger/vuk431/e_record_export.h"
#include "ledger/vuk431/e_record_page.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/table/table_view.h"
#include "platform/widgets/pages.h"
#include "ui/controls/buttons.h"
#include "ui/controls/edit.h"
#include "ui/controls/progress_bar.h"
#include "ui/controls/radio_group.h"
#include "ui/forms/kov_form.h"
#include "ui/html/web_browser.h"

#include <QTimer>

namespace tavelmor {
namespace {

namespace msg {
constexpr Message KayitGetirIpucu{2199};
constexpr Message TumKayitGetirIpucu{2200};
constexpr Message ParametreDegistirIpucu{2201};
constexpr Message GridGorunum{2732};
constexpr Message HtmlGorunum{3851, kGeneralMessageModule};
} // namespace msg

constexpr int kParameterProgram = 277;
constexpr int kViewGrid = 0;
constexpr int kViewPage = 1;

QString TabCaption(TVUK431DetayKayitTipi kind)
{
    return kind == vuk431detStok ? "Stok Kayıtları" : QString::fromUtf8(KindOf(kind).sheetName);
}

std::vector<TableColumn> GridColumns(const QList<ERecordColumn>& columns, const EKayitKind& kind)
{
    std::vector<TableColumn> shown;
    for (int i = 0; i < columns.size(); ++i) {
        TableColumn column(QString("C%1").arg(i), CaptionFor(columns[i], kind), columns[i].figure);
        if (columns[i].form == EValueForm::Date)
            column.As(CellType::Date);
        shown.push_back(column);
    }
    return shown;
}

std::vector<Variant> GridValues(const QList<ERecordColumn>& columns, const ERecordRef& ref)
{
    std::vector<Variant> values;
    for (const ERecordColumn& column : columns) {
        const EValue value = column.value(ref);
        switch (value.form) {
        case EValueForm::Number: values.emplace_back(value.number); break;
        case EValueForm::Date: values.emplace_back(value.date.isValid() ? Variant(value.date) : Variant()); break;
        case EValueForm::Text: {
            // A quantity kept as text shows in the user's decimals.
            bool number = false;
            const double quantity = column.figure == ndstNone ? 0 : value.text.toDouble(&number);
            values.emplace_back(number ? Variant(quantity) : Variant(value.text));
            break;
        }
        }
    }
    return values;
}

class TFrmVUK431 : public TFormChild {
public:
    explicit TFrmVUK431(const ProgramContext& context) : TFormChild(context)
    {
        SetCaption("431 Numaralı VUK E-Kayıtları");
        const QDate today = Today();
        medtBasTar.SetValue(QDate(today.year(), today.month(), 1));
        medtBitTar.SetValue(QDate(today.year(), today.month(), today.daysInMonth()));
        TBtnKayitGetir.setToolTip(msg::KayitGetirIpucu.Text());
        TBtnTumKayitGetir.setToolTip(msg::TumKayitGetirIpucu.Text());
        TBtnParametreDegis.setToolTip(msg::ParametreDegistirIpucu.Text());

        Form{Row{TBtnKayitGetir, TBtnTumKayitGetir, TBtnParametreDegis, btnDetayKayitTipiXML, btnDetayKayitTipiExcel,
                 TBtnTumXMLOlustur, TBtnTumExcelOlustur, Stretch{}},
             Row{Field{"Başlangıç Tarihi", medtBasTar}, Field{"Bitiş Tarihi", medtBitTar},
                 Field{"Görünüm", rgViewComponent}, Stretch{}},
             Grow{Tabs{PCVUK431, KindPage(vuk431detSatisFat), KindPage(vuk431detAlisFat),
                       KindPage(vuk431detIthalat), KindPage(vuk431detIhracat), KindPage(vuk431detStok),
                       KindPage(vuk431detUretimGirdi), KindPage(vuk431detUretimCikti),
                       KindPage(vuk431detUretimRecete)}}}
            .AttachTo(*this);
        SetDesignedSize(150, 30);

        medtBasTar.OnExit += [this] {
            if (const QDate start = medtBasTar.AsDate(); start.isValid())
                medtBitTar.SetValue(QDate(start.year(), start.month(), start.daysInMonth()));
        };
        TBtnKayitGetir.OnClick += [this] { Fetch({ActiveKind()}); };
        TBtnTumKayitGetir.OnClick += [this] {
            Fetch({vuk431detSatisFat, vuk431detAlisFat, vuk431detIthalat, vuk431detIhracat, vuk431detStok,
                   vuk431detUretimGirdi, vuk431detUretimCikti, vuk431detUretimRecete});
        };
        TBtnParametreDegis.OnClick += [] { OpenProgram(kParameterProgram); };
        btnDetayKayitTipiExcel.OnClick += [this] { Export(vuk431eoExcel, GetExpPartType(ActiveKind())); };
        TBtnTumExcelOlustur.OnClick += [this] { Export(vuk431eoExcel, vuk431eptWhole); };
        btnDetayKayitTipiXML.OnClick += [this] { Export(vuk431eoXML, GetExpPartType(ActiveKind())); };
        TBtnTumXMLOlustur.OnClick += [this] { Export(vuk431eoXML, vuk431eptWhole); };
        rgViewComponent.OnClick += [this] { ShowViews(); };
        PCVUK431.OnChange += [this] {
            if (!gathering_)
                ShowViews();
        };
        poll_.setInterval(100);
        QObject::connect(&poll_, &QTimer::timeout, [this] { Poll(); });
        for (KindTab& tab : tabs_)
            ShowView(tab, kViewGrid);
    }

    ~TFrmVUK431() override
    {
        poll_.stop();
        gathering_.reset();
    }

private:
    struct KindTab {
        TVUK431DetayKayitTipi kind;
        TLabel* state;
        TProgressBar* bar;
        TableView* master;
        TableView* lines;
        TKovWebBrowser* browser;
        QString page = {};
    };

    Page KindPage(TVUK431DetayKayitTipi kind)
    {
        const QString suffix = QString::fromLatin1(KindOf(kind).suffix);
        KindTab tab{kind,
                    &Add<TLabel>("lblCompletedPart" + suffix + "_L", "% 0"),
                    &Add<TProgressBar>("pbBarStatus" + suffix),
                    &Add<TableView>("cxTableView" + suffix + "Mas"),
                    &Add<TableView>("cxTableView" + suffix + "Tra"),
                    &Add<TKovWebBrowser>("wbVUK431" + suffix)};
        const EKayitKind& row = KindOf(kind);
        const EColumnTable& columns = ColumnsOf(row.family);
        tab.master->SetColumns(GridColumns(columns.records, row));
        tab.lines->SetColumns(GridColumns(columns.lines, row));
        tab.lines->setVisible(!columns.lines.isEmpty());
        tab.bar->setRange(0, 100);
        tab.bar->setValue(0);
        const size_t index = tabs_.size();
        tab.master->OnFocusRowChanged += [this, index](int, int record) { ShowLines(tabs_[index], record); };
        tabs_.push_back(tab);
        return Page{Add<TTabSheet>("tsVUK" + suffix, TabCaption(kind)),
                    Row{Field{"Durum", *tab.bar}, *tab.state, Stretch{}},
                    Grow{Splitter{Qt::Vertical, *tab.master, *tab.lines}}, Grow{*tab.browser}};
    }

    TVUK431DetayKayitTipi ActiveKind() const
    {
        const int index = PCVUK431.ActivePageIndex();
        return index >= 0 && size_t(index) < tabs_.size() ? tabs_[size_t(index)].kind : vuk431detSatisFat;
    }

    KindTab* TabOf(TVUK431DetayKayitTipi kind)
    {
        for (KindTab& tab : tabs_) {
            if (tab.kind == kind)
                return &tab;
        }
        return nullptr;
    }

    void SetButtons(bool enabled)
    {
        for (TKovBitButton* button :
             {&TBtnKayitGetir, &TBtnTumKayitGetir, &TBtnParametreDegis, &btnDetayKayitTipiXML, &btnDetayKayitTipiExcel,
              &TBtnTumXMLOlustur, &TBtnTumExcelOlustur})
            button->setEnabled(enabled);
        rgViewComponent.setEnabled(enabled);
    }

    /// A date that is no date takes the focus back, and nothing is gathered.
    void Fetch(const QList<TVUK431DetayKayitTipi>& kinds)
    {
        if (gathering_)
            return;
        for (TDateEdit* edit : {&medtBasTar, &medtBitTar}) {
            if (!edit->AsDate().isValid()) {
                edit->setFocus();
                return;
            }
        }
        TVUK431FilterData filter{.StartDateTime = medtBasTar.AsDate(), .EndDateTime = medtBitTar.AsDate(),
                                 .DetailType = kinds.size() == 1 ? kinds.front() : vuk431detNone};
        filter_ = filter;
        for (const TVUK431DetayKayitTipi kind : kinds) {
            KindTab& tab = *TabOf(kind);
            tab.bar->setRange(0, 0);
            tab.state->SetCaption("Devam ediyor");
        }
        gathering_ = std::make_unique<EKayitGathering>(filter, kinds);
        kinds_ = kinds;
        SetButtons(false);
        gathering_->Start();
        poll_.start();
    }

    void Poll()
    {
        if (!gathering_ || !gathering_->Finished())
            return;
        poll_.stop();
        gathering_->Wait();
        QStringList failures;
        for (const TVUK431DetayKayitTipi kind : kinds_) {
            KindTab& tab = *TabOf(kind);
            tab.bar->setRange(0, 100);
            if (gathering_->Errors.contains(kind)) {
                tab.bar->setValue(0);
                tab.state->SetCaption("Hata");
                records_.pools.erase(kind);
                failures << gathering_->Errors[kind];
                Fill(tab, nullptr);
                continue;
            }
            records_.pools[kind] = gathering_->Records().pools.at(kind);
            tab.bar->setValue(100);
            tab.state->SetCaption("% 100");
            Fill(tab, &records_.pools[kind]);
        }
        gathering_.reset();
        SetButtons(true);
        ShowViews();
        if (!failures.isEmpty())
            Warn(failures.join("\n"));
    }

    void Fill(KindTab& tab, const EKayitPool* pool)
    {
        tab.master->ClearRecords();
        tab.lines->ClearRecords();
        tab.page.clear();
        if (!pool)
            return;
        const EKayitKind& row = KindOf(tab.kind);
        const EColumnTable& columns = ColumnsOf(row.family);
        for (const TVUKEKayitBelgeMas& document : pool->documents)
            tab.master->AppendRecord(GridValues(columns.records, {.document = &document}));
        for (const TVUKEKayitStok& stock : pool->stocks)
            tab.master->AppendRecord(GridValues(columns.records, {.stock = &stock}));
        TVUK431FilterData filter = filter_;
        filter.DetailType = tab.kind;
        try {
            tab.page = VUK431ResultPage(filter, tab.kind, *pool, GetNDSVal());
        } catch (const Exception& error) {
            tab.page = "<html><body>" + error.Message.toHtmlEscaped() + "</body></html>";
        }
        if (tab.master->RecordCount() > 0)
            tab.master->SetCurrentRecord(0);
    }

    void ShowLines(KindTab& tab, int record)
    {
        tab.lines->ClearRecords();
        const EKayitPool* pool = records_.Pool(tab.kind);
        if (!pool || record < 0)
            return;
        const EColumnTable& columns = ColumnsOf(KindOf(tab.kind).family);
        if (size_t(record) < pool->documents.size()) {
            const TVUKEKayitBelgeMas& document = pool->documents[size_t(record)];
            for (const TVUKEKayitBelgeTra& line : document.BelgeTraList)
                tab.lines->AppendRecord(GridValues(columns.lines, {.document = &document, .line = &line}));
        } else if (size_t(record) < pool->stocks.size()) {
            const TVUKEKayitStok& stock = pool->stocks[size_t(record)];
            for (const TVUKEKayitStok& component : stock.KalemList)
                tab.lines->AppendRecord(GridValues(columns.lines, {.stock = &stock, .component = &component}));
        }
    }

    void ShowView(KindTab& tab, int view)
    {
        const bool lines = !ColumnsOf(KindOf(tab.kind).family).lines.isEmpty();
        tab.master->setVisible(view == kViewGrid);
        tab.lines->setVisible(view == kViewGrid && lines);
        tab.browser->setVisible(view == kViewPage);
        if (view == kViewPage)
            tab.browser->LoadFromString(tab.page.isEmpty() ? "<html><body></body></html>" : tab.page);
    }

    void ShowViews()
    {
        if (KindTab* tab = TabOf(ActiveKind()))
            ShowView(*tab, rgViewComponent.ItemIndex());
    }

    /// Nothing before a first gathering.
    void Export(TVUK431ExportOpt option, TVUK431ExportPartType part)
    {
        if (records_.pools.empty())
            return;
        auto param = std::make_unique<TExportParam>();
        param->ExportPartType = part;
        param->FExportOpt = option;
        TVUK431ExportManager manager(option);
        manager.Initialize(records_, std::move(param));
        if (option == vuk431eoXML)
            manager.XMLOlustur(OwnedContext());
        else
            manager.ExcelOlustur();
    }

    TKovBitButton& TBtnKayitGetir = Add<TKovBitButton>("TBtnKayitGetir", "Kayıt Getir");
    TKovBitButton& TBtnTumKayitGetir = Add<TKovBitButton>("TBtnTumKayitGetir", "Tüm Kayıtları Getir");
    TKovBitButton& TBtnParametreDegis = Add<TKovBitButton>("TBtnParametreDegis", "Parametre Değiştir");
    TKovBitButton& btnDetayKayitTipiXML = Add<TKovBitButton>("btnDetayKayitTipiXML", "XML Oluştur");
    TKovBitButton& TBtnTumXMLOlustur = Add<TKovBitButton>("TBtnTumXMLOlustur", "Tüm XML Oluştur");
    TKovBitButton& btnDetayKayitTipiExcel = Add<TKovBitButton>("btnDetayKayitTipiExcel", "Excel Oluştur");
    TKovBitButton& TBtnTumExcelOlustur = Add<TKovBitButton>("TBtnTumExcelOlustur", "Tüm Excel Oluştur");
    TDateEdit& medtBasTar = Add<TDateEdit>("medtBasTar");
    TDateEdit& medtBitTar = Add<TDateEdit>("medtBitTar");
    TRadioGroup& rgViewComponent =
        Add<TRadioGroup>("rgViewComponent", RadioOptions{.Items = {msg::GridGorunum, msg::HtmlGorunum}});
    TPageControl& PCVUK431 = Add<TPageControl>("PCVUK431");
    std::vector<KindTab> tabs_;
    QTimer poll_;
    TVUK431FilterData filter_;
    QList<TVUK431DetayKayitTipi> kinds_;
    std::unique_ptr<EKayitGathering> gathering_;
    EKayitSet records_;
};

} // namespace

REGISTER_FORM(TFrmVUK431);

} // namespace tavelmor
