// The window of the electronic records: gathers one kind or all, follows each kind's steps, shows each kind as grids
// or as its result page, and writes them as a workbook or as the authority's file. The gathering runs on the workers;
// the window only reads what they leave.

#include "core/db/connection_warm_up.h"
#include "core/lib/desktop.h"
#include "core/lib/number_settings.h"
#include "core/session/session.h"
#include "ledger/vuk431/e_record_director.h"
#include "ledger/vuk431/e_record_export.h"
#include "ledger/vuk431/e_record_grid_sources.h"
#include "ledger/vuk431/e_record_page.h"
#include "ledger/vuk431/e_record_serial_form.h"
#include "ledger/vuk431/invoice_records.h"
#include "platform/clock.h"
#include "platform/dates.h"
#include "platform/message_box.h"
#include "platform/table/table_view.h"
#include "platform/widgets/containers.h"
#include "platform/widgets/menu.h"
#include "platform/widgets/pages.h"
#include "platform/widgets/theme.h"
#include "ui/controls/buttons.h"
#include "ui/controls/edit.h"
#include "ui/controls/progress_bar.h"
#include "ui/controls/radio_group.h"
#include "ui/forms/kov_form.h"
#include "ui/html/web_browser.h"
#include "ui/services/window_run.h"

#include <QSplitter>
#include <QTimer>

namespace tavelmor {
namespace {

namespace msg {
constexpr Message KayitGetirIpucu{2199};
constexpr Message TumKayitGetirIpucu{2200};
constexpr Message ParametreDegistirIpucu{2201};
constexpr Message GridGorunum{2732};
constexpr Message HtmlGorunum{3851, kGeneralMessageModule};
constexpr Message Bekliyor{4756, kGeneralMessageModule};
constexpr Message DevamEdiyor{1230, 28};
constexpr Message Tamamlandi{223, 42};
constexpr Message Hata{188, kGeneralMessageModule};
constexpr Message Adim{1384, kGeneralMessageModule};
constexpr Message Aciklama{201, kGeneralMessageModule};
constexpr Message Durum{2597, kGeneralMessageModule};
constexpr Message Sure{160, 43};
constexpr Message HtmlSayfasiGosterilemedi{15126};
} // namespace msg

constexpr int kParameterProgram = 277;
constexpr int kViewGrid = 0;
constexpr int kViewPage = 1;
/// The production kinds stand on pages of their own under the sixth tab.
constexpr int kProductionPage = 5;
/// How many rows, spread over a kind's records, its grids fit their columns to.
constexpr int kRowsFitted = 100;

/// The step list of a kind: that of sales has no suffix, that of purchases its own.
QString StepListName(TVUK431DetayKayitTipi kind)
{
    switch (kind) {
    case vuk431detSatisFat: return "lvIslemSonuc";
    case vuk431detAlisFat: return "lvIslemSonucAlis";
    default: return "lvIslemSonuc" + QString::fromLatin1(KindOf(kind).suffix);
    }
}

/// The panel of a kind's results: that of a stock-shaped kind or of the recipes is its general one.
QString ResultPanelName(TVUK431DetayKayitTipi kind)
{
    const ERecordFamily family = KindOf(kind).family;
    const bool documents = family == ERecordFamily::Invoice || family == ERecordFamily::ForeignTrade;
    return "pnl" + QString::fromLatin1(KindOf(kind).suffix) + (documents ? "" : "Genel");
}

QString StatusText(TStepStatusType status)
{
    static const Message texts[]{msg::Bekliyor, msg::DevamEdiyor, msg::Tamamlandi, msg::Hata};
    return texts[status].Text();
}

class TFrmVUK431 : public TFormChild {
public:
    explicit TFrmVUK431(const ProgramContext& context) : TFormChild(context)
    {
        SetCaption("431 Numaralı VUK E-Kayıtları");
        const QDate today = Today();
        medtBasTar.SetValue(QDate(today.year(), today.month(), 1));
        medtBitTar.SetValue(LastDayOfMonth(today));
        TBtnKayitGetir.setToolTip(msg::KayitGetirIpucu.Text());
        TBtnTumKayitGetir.setToolTip(msg::TumKayitGetirIpucu.Text());
        TBtnParametreDegis.setToolTip(msg::ParametreDegistirIpucu.Text());
        // The records go to workbooks; the XML commands are kept, unseen, for whatever presses them by name.
        for (TKovBitButton* xml : {&btnDetayKayitTipiXML, &TBtnTumXMLOlustur})
            xml->SetVisible(false);

        Form{Panel{TBIslemler, Row{TBtnKayitGetir, TBtnTumKayitGetir, TBtnParametreDegis, btnDetayKayitTipiXML,
                                   btnDetayKayitTipiExcel, TBtnTumXMLOlustur, TBtnTumExcelOlustur, Stretch{}}},
             Row{Field{"Başlangıç Tarihi", medtBasTar}, Field{"Bitiş Tarihi", medtBitTar},
                 Field{"Görünüm", rgViewComponent}, Stretch{}},
             Grow{Tabs{PCVUK431, KindPage(vuk431detSatisFat), KindPage(vuk431detAlisFat), KindPage(vuk431detIthalat),
                       KindPage(vuk431detIhracat), KindPage(vuk431detStok),
                       Page{tsVUKUretim, Grow{Tabs{PCVUK431Uretim, KindPage(vuk431detUretimGirdi),
                                                   KindPage(vuk431detUretimCikti), KindPage(vuk431detUretimRecete)}}}}}}
            .AttachTo(*this);
        SetDesignedSize(150, 30);

        medtBasTar.OnExit += [this] {
            if (const QDate start = medtBasTar.AsDate(); start.isValid())
                medtBitTar.SetValue(LastDayOfMonth(start));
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
        for (TPageControl* pages : {&PCVUK431, &PCVUK431Uretim}) {
            pages->OnChange += [this] {
                if (!gathering_)
                    ShowViews();
            };
        }
        SetUpSerialDetail();
        poll_.setInterval(50);
        QObject::connect(&poll_, &QTimer::timeout, [this] { Poll(); });
        for (KindTab& tab : tabs_)
            ShowView(tab, kViewGrid);
    }

    /// Stops every kind that still runs.
    ~TFrmVUK431() override
    {
        poll_.stop();
        gathering_.reset();
    }

protected:
    /// The user gives the dates first; the buttons above them act on what has been given.
    void FormShow() override { medtBasTar.SetFocus(); }

private:
    struct KindTab {
        TVUK431DetayKayitTipi kind;
        TLabel* percent;
        TProgressBar* bar;
        TPanel* info;
        TableView* stepList;
        TLabel* balloon;
        TPanel* result;
        TableView* master;
        TableView* lines;
        TKovWebBrowser* browser;
        std::vector<EKayitStepState> steps = {};
        QString page = {};
        /// The selection of the kind's last gathering, whose period its page tells.
        TVUK431FilterData filter = {};
        bool pageMade = false;
        /// The run has ended and left the page for its first showing, which is no longer part of the run.
        bool pageDeferred = false;
        EKayitMasterSource* masterSource = nullptr;
        EKayitDetailSource* lineSource = nullptr;
        TTabSheet* sheet = nullptr;
    };

    Page KindPage(TVUK431DetayKayitTipi kind)
    {
        const QString suffix = QString::fromLatin1(KindOf(kind).suffix);
        const bool lined = !ColumnsOf(KindOf(kind).family).lines.isEmpty();
        KindTab tab{kind, &Add<TLabel>("lblCompletedPart" + suffix + "_L", "% 0"),
                    &Add<TProgressBar>("pbBarStatus" + suffix), &Add<TPanel>("pnlInfo" + suffix),
                    &Add<TableView>(StepListName(kind)), &Add<TLabel>("trayVUK431" + suffix),
                    &Add<TPanel>(ResultPanelName(kind)),
                    // A stock-shaped kind has one view.
                    &Add<TableView>("cxTableView" + suffix + (lined ? "Mas" : "")),
                    &Add<TableView>("cxTableView" + suffix + "Tra"), &Add<TKovWebBrowser>("wbVUK431" + suffix)};
        const EKayitKind& row = KindOf(kind);
        // A page too large for the memory of the process that draws it would otherwise look like a kind without
        // records.
        tab.browser->OnPageLost += [kind] { Warn(msg::HtmlSayfasiGosterilemedi.Format(EKayitTabCaption(kind))); };
        tab.master->SetColumns(EKayitGridColumns(row.family, false, row));
        tab.lines->SetColumns(EKayitGridColumns(row.family, true, row));
        tab.lines->setVisible(!ColumnsOf(row.family).lines.isEmpty());
        // The step and its description fit their texts.
        tab.stepList->SetColumns({TableColumn("ADIM", msg::Adim), TableColumn("ACIKLAMA", msg::Aciklama),
                                  TableColumn("DURUM", msg::Durum, 110), TableColumn("SURE", msg::Sure, 110)});
        tab.stepList->SetPreferredRows(6);
        tab.info->setVisible(false);
        tab.balloon->setToolTip("E-Kayıt saklama sürecini takip edebilirsiniz.");
        tab.bar->setRange(0, TVUK431ProgressHelper::kStepCount);
        tab.bar->setValue(0);
        // The label beside it tells the percentage; a second one inside the bar would only repeat it.
        tab.bar->setTextVisible(false);
        const size_t index = tabs_.size();
        tab.master->OnFocusRowChanged += [this, index](int, int record) { ShowLines(tabs_[index], record); };
        tab.sheet = &Add<TTabSheet>(EKayitTabName(kind), EKayitTabCaption(kind));
        tabs_.push_back(tab);
        return Page{
            *tab.sheet, Row{Field{"Durum", *tab.bar}, *tab.percent, Grow{*tab.balloon}},
            Panel{*tab.info, *tab.stepList},
            Grow{Panel{*tab.result, Grow{Splitter{Qt::Vertical, *tab.master, *tab.lines}}, Grow{*tab.browser}}}};
    }

    /// Of the production tab, the kind of its active page.
    TVUK431DetayKayitTipi ActiveKind() const
    {
        int index = PCVUK431.ActivePageIndex();
        if (index == kProductionPage)
            index += std::max(0, PCVUK431Uretim.ActivePageIndex());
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
        TBIslemler.SetEnabled(enabled);
        rgViewComponent.setEnabled(enabled);
    }

    /// The balloon of the kind's progress: a line of its tab, as the desktop has no notifications; none on the
    /// web-style desktop.
    void ShowProgressInfo(KindTab& tab, const QString& title, const QString& text)
    {
        if (!IsDesktopWebStyle())
            tab.balloon->SetCaption(title + ": " + text);
    }

    static QString BalloonTitle(const KindTab& tab)
    {
        return QString::fromUtf8(KindOf(tab.kind).displayName) + " E-Kayıt Saklama";
    }

    /// A date that is no date takes the focus back, silently.
    bool DatesValid()
    {
        for (TDateEdit* edit : {&medtBasTar, &medtBitTar}) {
            if (!edit->AsDate().isValid()) {
                edit->setFocus();
                return false;
            }
        }
        return true;
    }

    void Fetch(const QList<TVUK431DetayKayitTipi>& kinds)
    {
        // A workbook being written reads the records that a gathering replaces.
        if (gathering_ || export_.Running())
            return;
        if (!DatesValid())
            return;
        TVUK431FilterData filter{.StartDateTime = medtBasTar.AsDate(),
                                 .EndDateTime = medtBitTar.AsDate(),
                                 .DetailType = kinds.size() == 1 ? kinds.front() : vuk431detNone};
        for (const TVUK431DetayKayitTipi kind : kinds) {
            KindTab& tab = *TabOf(kind);
            tab.filter = filter;
            tab.filter.DetailType = kind;
            // The grids read the pool that the run replaces.
            Fill(tab, nullptr);
            tab.steps.clear();
            ShowSteps(tab);
            ShowProgressInfo(tab, BalloonTitle(tab), "Kayıt oluşturma işlemleri başlatılıyor.");
            ShowRunning(tab, true);
        }
        taken_.clear();
        gathering_ = std::make_unique<EKayitGathering>(filter, kinds);
        kinds_ = kinds;
        SetButtons(false);
        setProperty("busy", true);
        // The steps are followed as they change, and the results taken as soon as a kind ends.
        gathering_->Start(this, [this] { Poll(); });
        poll_.start();
    }

    void Poll()
    {
        if (!gathering_)
            return;
        const bool finished = gathering_->Finished();
        for (const TVUK431DetayKayitTipi kind : kinds_) {
            // A kind taken has the window's own steps after its gathering's.
            if (taken_.contains(kind))
                continue;
            KindTab& tab = *TabOf(kind);
            if (std::vector<EKayitStepState> steps = gathering_->Steps(kind);
                steps.size() != tab.steps.size() ||
                !std::ranges::equal(steps, tab.steps, {}, &EKayitStepState::status, &EKayitStepState::status)) {
                tab.steps = std::move(steps);
                ShowSteps(tab);
            }
        }
        // Each kind shows what it gathered as soon as it has ended, while the others still run.
        for (const TVUK431DetayKayitTipi kind : kinds_) {
            if (!taken_.contains(kind) && gathering_->Ended(kind))
                TakeKind(kind);
            // A page shown may let a later look end the run meanwhile.
            if (!gathering_)
                return;
        }
        if (!finished)
            return;
        poll_.stop();
        gathering_->Wait();
        QStringList failures;
        QStringList details;
        for (const TVUK431DetayKayitTipi kind : kinds_) {
            if (!gathering_->Errors.contains(kind))
                continue;
            const Notice& failure = gathering_->Errors[kind];
            // Kinds that failed alike, as on restrictions that cannot be read, are told once.
            if (!failures.contains(failure.text))
                failures << failure.text;
            if (!failure.details.isEmpty() && !details.contains(failure.details))
                details << failure.details;
        }
        gathering_.reset();
        taken_.clear();
        SetButtons(true);
        ShowViews();
        setProperty("busy", false);
        if (!failures.isEmpty())
            PresentNotice({.text = failures.join("\n"), .kind = MessageKind::Warning, .details = details.join("\n\n")});
    }

    /// A kind's tab while its gathering runs, its steps shown in place of its results, or once it has ended.
    static void ShowRunning(KindTab& tab, bool running)
    {
        tab.result->SetEnabled(!running);
        tab.bar->setEnabled(!running);
        tab.info->setVisible(running);
        tab.sheet->SetIcon(ThemeIcon(running ? "chronometer" : "dialog-ok-apply"));
    }

    /// The records of a kind whose worker has ended, or its failure.
    void TakeKind(TVUK431DetayKayitTipi kind)
    {
        taken_ << kind;
        KindTab& tab = *TabOf(kind);
        if (gathering_->Errors.contains(kind)) {
            records_.pools.erase(kind);
            ShowProgressInfo(tab, "431 VUK E-Kayıt oluşturma işlemi kesildi.", gathering_->Errors[kind].text);
        } else {
            records_.pools[kind] = gathering_->TakePool(kind);
            ShowResults(tab);
            ShowProgressInfo(tab, BalloonTitle(tab), "Kayıt oluşturma işlemleri tamamlandı.");
        }
        // Gathered, also when it failed.
        ShowRunning(tab, false);
        // A kind in sight shows its records as the view chosen, the others their grids until they are turned to,
        // so that none shows a page of an earlier gathering.
        ShowView(tab, kind == ActiveKind() ? rgViewComponent.ItemIndex() : kViewGrid);
    }

    /// One of the window's own two steps, with its times.
    void RunStep(KindTab& tab, int number, const std::function<void()>& work)
    {
        auto found = std::ranges::find(tab.steps, number, &EKayitStepState::sequenceNo);
        if (found == tab.steps.end())
            return work();
        found->status = pstContinue;
        found->start = Now();
        ShowSteps(tab);
        work();
        found->status = pstCompleted;
        found->end = Now();
        ShowSteps(tab);
    }

    /// The grid shows at once; the page, which for a year's records is larger than all of them, is made when it is
    /// first asked for, and a kind without a page has its last step done. Either way the run shows itself finished.
    void ShowResults(KindTab& tab)
    {
        RunStep(tab, TVUK431ProgressHelper::kGridStep, [&] { Fill(tab, &records_.pools[tab.kind]); });
        if (!HasResultPage(tab.kind)) {
            MakePage(tab);
            return;
        }
        tab.pageDeferred = true;
        ShowSteps(tab);
    }

    void MakePage(KindTab& tab)
    {
        const EKayitPool* pool = records_.Pool(tab.kind);
        if (tab.pageMade || !pool)
            return;
        tab.pageDeferred = false;
        RunStep(tab, TVUK431ProgressHelper::kHtmlStep, [&] {
            // Made when first shown, it tells the period that its records were gathered for, not the one of a later
            // gathering of other kinds.
            try {
                tab.page = VUK431ResultPage(tab.filter, tab.kind, *pool, GetNDSVal());
            } catch (const Exception& error) {
                tab.page = "<html><body>" + error.Message.toHtmlEscaped() + "</body></html>";
            }
        });
        tab.pageMade = true;
    }

    /// The list of the kind's steps, and how far they have come: the last completed step of all, a page left for its
    /// first showing counted as done.
    void ShowSteps(KindTab& tab)
    {
        TableView& list = *tab.stepList;
        TableUpdate update(list);
        list.ClearRecords();
        int completed = 0;
        for (const EKayitStepState& step : tab.steps) {
            list.AppendRecord({step.caption, step.description, StatusText(step.status),
                               step.status == pstCompleted ? DurationText(step.start, step.end) : QString()});
            if (step.status == pstCompleted ||
                (tab.pageDeferred && step.sequenceNo == TVUK431ProgressHelper::kHtmlStep))
                completed = step.sequenceNo;
        }
        if (tab.steps.empty()) {
            tab.bar->setValue(0);
            tab.percent->SetCaption("% 0");
            return;
        }
        tab.bar->setValue(completed);
        tab.percent->SetCaption(
            QString::number(100.0 * completed / double(tab.steps.size()), 'f', 2).replace('.', ',') + " %");
    }

    void Fill(KindTab& tab, const EKayitPool* pool)
    {
        tab.page.clear();
        tab.pageMade = false;
        tab.pageDeferred = false;
        // Forgotten before the grids let go of them: emptying the master grid moves its current record, whose
        // handler shows the lines.
        tab.masterSource = nullptr;
        tab.lineSource = nullptr;
        tab.lines->SetSource(nullptr);
        tab.master->SetSource(nullptr);
        if (!pool)
            return;
        const ERecordFamily family = KindOf(tab.kind).family;
        auto master = std::make_unique<EKayitMasterSource>(*pool, family);
        auto lines = std::make_unique<EKayitDetailSource>(*master);
        tab.masterSource = master.get();
        tab.lineSource = lines.get();
        tab.master->SetSource(std::move(master));
        tab.lines->SetSource(std::move(lines));
        if (tab.master->RecordCount() > 0)
            tab.master->SetCurrentRecord(0);
        // From a sample, which a year's records do not make slow.
        tab.master->ApplyBestFitFromSample(kRowsFitted);
        tab.lines->ApplyBestFitFromSample(kRowsFitted);
    }

    void ShowLines(KindTab& tab, int record)
    {
        if (!tab.lineSource)
            return;
        tab.lineSource->SetMasterRecordIndex(record);
        tab.lines->Reload();
    }

    static QSplitter* SplitterOf(QWidget& view)
    {
        QWidget* pane = view.parentWidget();
        return pane ? qobject_cast<QSplitter*>(pane->parentWidget()) : nullptr;
    }

    /// A view of the grids' splitter goes with its pane, so that no empty pane or handle is left.
    static void ShowPane(QWidget& view, bool shown)
    {
        view.setVisible(shown);
        if (SplitterOf(view))
            view.parentWidget()->setVisible(shown);
    }

    void ShowView(KindTab& tab, int view)
    {
        const bool lines = !ColumnsOf(KindOf(tab.kind).family).lines.isEmpty();
        ShowPane(*tab.master, view == kViewGrid);
        ShowPane(*tab.lines, view == kViewGrid && lines);
        // A splitter whose panes are all hidden would still keep its room above the page.
        if (QWidget* splitter = SplitterOf(*tab.master))
            splitter->setVisible(view == kViewGrid);
        tab.browser->setVisible(view == kViewPage);
        if (view == kViewPage)
            MakePage(tab);
        if (view == kViewPage)
            tab.browser->LoadFromString(tab.page.isEmpty() ? "<html><body></body></html>" : tab.page);
    }

    void ShowViews()
    {
        if (KindTab* tab = TabOf(ActiveKind()))
            ShowView(*tab, rgViewComponent.ItemIndex());
    }

    /// The serial numbers of the recipes' products, when the books keep serial numbers.
    void SetUpSerialDetail()
    {
        KindTab& recipes = *TabOf(vuk431detUretimRecete);
        auto& menu = Add<TPopupMenu>("PopUpSeriDetay");
        TAction& item = menu.AddItem({"SeriDetayGoruntule", "Seri Detay Görüntüle", [this] { SeriDetayGoruntule(); }});
        const auto follow = [&item] {
            const bool tracked = Session().Seri_Takibi;
            item.setVisible(tracked);
            item.setEnabled(tracked);
        };
        follow();
        menu.OnPopup += follow;
        recipes.master->SetPopupMenu(&menu);
    }

    void SeriDetayGoruntule()
    {
        if (!DatesValid())
            return;
        TVUK431FilterData filter{.StartDateTime = medtBasTar.AsDate(),
                                 .EndDateTime = medtBitTar.AsDate(),
                                 .DetailType = vuk431detUretimReceteSeri};
        const KindTab& recipes = *TabOf(vuk431detUretimRecete);
        if (const int record = recipes.master->CurrentRecord(); recipes.masterSource && record >= 0)
            filter.CurrentStockCode = recipes.masterSource->Ref(record).stock->StokKodu;
        ShowVUK431Seri(OwnedContext(), filter);
    }

    /// Nothing before a first gathering.
    void Export(TVUK431ExportOpt option, TVUK431ExportPartType part)
    {
        if (records_.pools.empty() || export_.Running())
            return;
        auto param = std::make_unique<TExportParam>();
        param->ExportPartType = part;
        param->FExportOpt = option;
        TVUK431ExportManager manager(option);
        manager.Initialize(records_, std::move(param));
        if (option == vuk431eoXML)
            manager.XMLOlustur(OwnedContext());
        else
            manager.ExcelOlustur(export_);
    }

    TPanel& TBIslemler = Add<TPanel>("TBIslemler");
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
    TTabSheet& tsVUKUretim = Add<TTabSheet>("tsVUKUretim", "Üretim Kayıtları");
    TPageControl& PCVUK431Uretim = Add<TPageControl>("PCVUK431Uretim");
    std::vector<KindTab> tabs_;
    QTimer poll_;
    QList<TVUK431DetayKayitTipi> kinds_;
    /// The kinds of the gathering whose records the window has taken.
    QList<TVUK431DetayKayitTipi> taken_;
    /// The connections of a gathering of the first tab's invoices, opened while the user chooses the period.
    const ConnectionWarmUp warmUp_{InvoiceGatheringConnections()};
    std::unique_ptr<EKayitGathering> gathering_;
    EKayitSet records_;
    /// Writes and saves the workbook while the window answers.
    WindowRun export_{*this, [](const QString&) {}};
};

} // namespace

REGISTER_FORM(TFrmVUK431);

} // namespace tavelmor
