// Shows vouchers as they will be printed, and prints or saves them.

#include "core/lib/exception_engine.h"
#include "core/session/suite_services.h"
#include "ledger/vouchers/voucher_printing.h"
#include "platform/errors.h"
#include "platform/formats.h"
#include "platform/message_box.h"
#include "platform/services.h"
#include "platform/widgets/file_dialogs.h"
#include "suite/vouchers/voucher_printout.h"
#include "ui/controls/buttons.h"
#include "ui/forms/kov_form.h"
#include "ui/services/background_worker.h"
#include "ui/services/message_list.h"
#include "ui/workbook/print_job.h"

#include <QAbstractScrollArea>
#include <QPaintEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QScrollBar>

#include <atomic>
#include <memory>

namespace tavelmor {
namespace {

namespace msg {
constexpr Message FislerOkunamadi{15100};
} // namespace msg

/// "8.000".
QString Count(int vouchers)
{
    return FormatNumber(Decimal(vouchers), 0);
}

/// The voucher is laid out on A4, to the sheet's edges.
QPageLayout Paper()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, {}, QPageLayout::Millimeter);
}

/// The pages one under the other, as wide as the view. Only those in sight are painted, so that a preview of
/// thousands of vouchers opens at once.
class PageView : public QAbstractScrollArea {
public:
    PageView()
    {
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        viewport()->setBackgroundRole(QPalette::Dark);
        viewport()->setAutoFillBackground(true);
        verticalScrollBar()->setSingleStep(40);
    }

    void Show(std::shared_ptr<const VoucherPrintout> printout)
    {
        printout_ = std::move(printout);
        Fit();
        viewport()->update();
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QAbstractScrollArea::resizeEvent(event);
        Fit();
    }

    void paintEvent(QPaintEvent* event) override
    {
        if (!printout_)
            return;
        QPainter painter(viewport());
        painter.setRenderHint(QPainter::Antialiasing);
        const int height = PageHeight();
        const qint64 top = verticalScrollBar()->value() + event->rect().top();
        const qint64 bottom = verticalScrollBar()->value() + event->rect().bottom();
        for (qint64 page = std::max<qint64>(0, (top - kGap) / (height + kGap));
             page < printout_->PageCount() && kGap + page * (height + kGap) <= bottom; ++page) {
            const QRect box(kGap, int(kGap + page * (height + kGap) - verticalScrollBar()->value()), PageWidth(),
                            height);
            painter.fillRect(box, Qt::white);
            painter.save();
            painter.translate(box.topLeft());
            const double scale = double(box.width()) / VoucherPrintout::kPageWidth;
            painter.scale(scale, scale);
            painter.setPen(QPen(Qt::black, 1.5));
            printout_->PaintPage(painter, int(page));
            painter.restore();
        }
    }

private:
    static constexpr int kGap = 12;

    int PageWidth() const { return std::max(1, viewport()->width() - 2 * kGap); }
    int PageHeight() const { return PageWidth() * VoucherPrintout::kPageHeight / VoucherPrintout::kPageWidth; }

    void Fit()
    {
        const qint64 pages = printout_ ? printout_->PageCount() : 0;
        const qint64 whole = kGap + pages * (PageHeight() + kGap);
        QScrollBar& bar = *verticalScrollBar();
        bar.setRange(0, int(std::clamp<qint64>(whole - viewport()->height(), 0, std::numeric_limits<int>::max())));
        bar.setPageStep(viewport()->height());
    }

    std::shared_ptr<const VoucherPrintout> printout_;
};

/// Reads the vouchers, and prints or saves them, on a thread of its own: the window answers meanwhile and shows how
/// far the run is, and `btnDurdur` or closing the window stops it within a moment. A stopped reading prints nothing;
/// a stopped printing leaves on the printer the vouchers printed before the stop, and a stopped PDF writes no file.
/// The printing is a print job as every printout's, on the printer that the reports use too.
class VoucherPreview : public TKovForm {
public:
    /// One that is read already.
    explicit VoucherPreview(std::shared_ptr<const VoucherPrintout> printout) : VoucherPreview()
    {
        Show(std::move(printout));
    }

    /// Reads them once the window is open.
    explicit VoucherPreview(QList<VoucherKey> vouchers) : VoucherPreview()
    {
        total_ = int(vouchers.size());
        Start(Run::Reading, [this, vouchers = std::move(vouchers)] {
            printout_ = std::make_shared<const VoucherPrintout>(
                vouchers, [this](int done) { Done(done); }, VoucherPrintout::Lineless::LeftOut);
        });
    }

    /// Gone without being closed, as with the window that opened it: the run stops before the parts that it reads go.
    ~VoucherPreview() override { worker_.Abandon(); }

private:
    enum class Run { Reading, Printing, Saving };

    VoucherPreview()
    {
        SetCaption("Fiş Basımı");
        SetDesignedSize(110, 38);
        Form{Grow{pages_}, StatusBarInfo, Buttons{btnYazdir, btnPdf, btnDurdur, btnKapat}}.AttachTo(*this);
        btnYazdir.OnClick += [this] {
            if (worker_.IsWorking() || !printout_)
                return;
            auto job = std::make_unique<PrintJob>(GetCaption(), Paper());
            if (!job->Ask(this))
                return;
            job_ = std::move(job);
            Start(Run::Printing, [this] { Print(); });
        };
        btnPdf.OnClick += [this] {
            if (worker_.IsWorking() || !printout_)
                return;
            if (const QString path = AskSaveFile({.Filter = "PDF|*.pdf", .FileName = "fis.pdf"}); !path.isEmpty())
                Start(Run::Saving, [this, path] { printout_->SaveAsPdf(path, [this](int done) { Done(done); }); });
        };
        btnDurdur.OnClick += [this] { worker_.Stop(); };
        btnKapat.OnClick += [this] { Close(); };
        worker_.OnWork += [this] {
            try {
                work_();
            } catch (...) {
                failure_ = std::current_exception();
            }
        };
        worker_.OnWorkProgress += [this](int done) { ShowProgress(done); };
        worker_.OnWorkComplete += [this](bool) { Finish(); };
        // Closing stops the run; the window goes once it has ended, which takes a moment.
        AddCloseGuard([this] { return worker_.MayClose(); }, [this] { worker_.StopAndWait(); });
        SetRunning(false);
    }

    void Show(std::shared_ptr<const VoucherPrintout> printout)
    {
        printout_ = std::move(printout);
        total_ = printout_->VoucherCount();
        pages_.Show(printout_);
        SetRunning(false);
    }

    void Start(Run run, std::function<void()> work)
    {
        run_ = run;
        work_ = std::move(work);
        failure_ = nullptr;
        done_ = 0;
        ShowProgress(0);
        SetRunning(true);
        worker_.Execute();
    }

    /// On the run's thread. A stop ends the job with the vouchers printed before it, which go to the printer.
    void Print()
    {
        std::exception_ptr stop;
        job_->Draw([&](QPainter& painter) {
            try {
                printout_->Print(painter, [this](int done) { Done(done); });
            } catch (const EAbort&) {
                stop = std::current_exception();
            }
        });
        if (stop)
            std::rethrow_exception(stop);
    }

    /// On the run's thread, after each voucher: a stop takes effect here.
    void Done(int done)
    {
        done_ = done;
        worker_.AbortIfCancelled();
        // Of the printing the window shows every twentieth voucher, which is enough to see the run go.
        if (run_ == Run::Reading || done % 20 == 0 || done == total_)
            worker_.ReportProgress(done);
    }

    void ShowProgress(int done)
    {
        const QString count = Count(done) + " / " + Count(total_);
        switch (run_) {
        case Run::Reading: return StatusBarInfo.SetCaption("Fişler okunuyor: " + count);
        case Run::Printing: return StatusBarInfo.SetCaption("Basılıyor: " + count + " fiş");
        case Run::Saving: return StatusBarInfo.SetCaption("PDF yazılıyor: " + count + " fiş");
        }
    }

    void SetRunning(bool running)
    {
        setProperty("busy", running);
        btnYazdir.SetEnabled(!running && printout_);
        btnPdf.SetEnabled(!running && printout_);
        btnDurdur.SetEnabled(running);
        if (!running)
            StatusBarInfo.SetCaption({});
    }

    void Finish()
    {
        work_ = {};
        const int done = done_;
        SetRunning(false);
        bool close = worker_.TakeCloseRequest();
        std::exception_ptr failure = std::exchange(failure_, nullptr);
        if (const std::unique_ptr<PrintJob> job = std::move(job_)) {
            try {
                job->Hand();
            } catch (...) {
                failure = std::current_exception();
            }
        }
        const auto closeIfAsked = qScopeGuard([this, &close] {
            if (close)
                Close();
        });
        if (worker_.EndedByStop(failure)) {
            Tell(StoppedText(done));
            close = close || run_ == Run::Reading;
        } else if (failure) {
            // A reading that the server refused is told in the program's words, the server's folded away.
            HandleException(run_ == Run::Reading ? InProgramWords(msg::FislerOkunamadi, failure) : failure);
            close = close || run_ == Run::Reading;
        } else if (run_ == Run::Reading) {
            ListLeftOut();
            if (printout_->VoucherCount() > 0)
                Show(printout_);
            else
                close = true;
        }
    }

    /// A voucher cancelled since it was chosen keeps none of the others from being printed; it is named before they
    /// are shown.
    void ListLeftOut()
    {
        THataForm failures(this);
        for (const QString& reason : printout_->LeftOut())
            failures.Ekle(false, 0, reason, Severity::Error);
        failures.Kontrol();
    }

    QString StoppedText(int done) const
    {
        const QString count = Count(total_);
        switch (run_) {
        case Run::Reading: return "Fişler okunurken durduruldu: hiçbiri basılmadı.";
        case Run::Printing: return "Basım durduruldu: " + count + " fişin ilk " + Count(done) + " tanesi basıldı.";
        case Run::Saving:
            return "PDF durduruldu: " + count + " fişin " + Count(done) + " tanesi yazılmıştı; dosya yazılmadı.";
        }
        return {};
    }

    Run run_ = Run::Reading;
    /// Of the run, which calls it on its thread.
    std::function<void()> work_;
    std::exception_ptr failure_;
    /// How many vouchers the run has done, as its thread sets it.
    std::atomic<int> done_ = 0;
    std::atomic<int> total_ = 0;
    /// Written by the reading, so read by the window only while no run goes, and by the runs after it.
    std::shared_ptr<const VoucherPrintout> printout_;
    /// The printing's job, asked for on the window's thread and drawn on the run's.
    std::unique_ptr<PrintJob> job_;
    PageView pages_;
    TLabel& StatusBarInfo = Add<TLabel>("StatusBarInfo");
    TButton& btnYazdir = Add<TButton>("btnYazdir", "&Yazdır", nbtnPrint);
    TButton& btnPdf = Add<TButton>("btnPdf", "&PDF Kaydet", nbtnSaveRap);
    TButton& btnDurdur = Add<TButton>("btnDurdur", "&Durdur", nbtnAbort);
    TButton& btnKapat = Add<TButton>("btnKapat", "&Kapat", nbtnClose);
    TKovBackgroundWorker& worker_ = Add<TKovBackgroundWorker>("KovBackgroundWorker");
};

struct SingleVoucher : VoucherPrinter {
    void FisBasim(int, const QString& voucherNumber, int year, int month) override
    {
        VoucherPreview(std::make_shared<const VoucherPrintout>(QList<VoucherKey>{{{year, month}, voucherNumber}}))
            .ShowModal();
    }
};

struct ManyVouchers : BulkVoucherPrinter {
    void Preview(const QList<VoucherKey>& vouchers) override { VoucherPreview(vouchers).ShowModal(); }
};

const Provide<VoucherPrinter, SingleVoucher> provideSingle;
const Provide<BulkVoucherPrinter, ManyVouchers> provideMany;

} // namespace
} // namespace tavelmor
