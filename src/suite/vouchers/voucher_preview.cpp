// Shows vouchers as they will be printed, and prints or saves them.

#include "core/session/suite_services.h"
#include "ledger/vouchers/voucher_printing.h"
#include "platform/errors.h"
#include "platform/services.h"
#include "platform/widgets/file_dialogs.h"
#include "suite/vouchers/voucher_printout.h"
#include "ui/controls/buttons.h"
#include "ui/forms/kov_form.h"

#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>

namespace tavelmor {
namespace {

class VoucherPreview : public TKovForm {
public:
    explicit VoucherPreview(const QList<VoucherKey>& vouchers) : printout_(vouchers)
    {
        SetCaption("Fiş Basımı");
        SetDesignedSize(110, 38);
        printer_.setPageSize(QPageSize(QPageSize::A4));
        printer_.setDocName(GetCaption());
        Form{Grow{pages_}, Buttons{btnYazdir, btnPdf, btnKapat}}.AttachTo(*this);
        pages_.setZoomMode(QPrintPreviewWidget::FitToWidth);
        connect(&pages_, &QPrintPreviewWidget::paintRequested, this,
                [this](QPrinter* printer) { Guarded([&] { printout_.Print(*printer); }); });
        btnYazdir.OnClick += [this] {
            if (QPrintDialog(&printer_, this).exec() == QDialog::Accepted)
                printout_.Print(printer_);
        };
        btnPdf.OnClick += [this] {
            if (const QString path = AskSaveFile({.Filter = "PDF|*.pdf", .FileName = "fis.pdf"}); !path.isEmpty())
                printout_.SaveAsPdf(path);
        };
        btnKapat.OnClick += [this] { Close(); };
    }

private:
    const VoucherPrintout printout_;
    QPrinter printer_{QPrinter::HighResolution};
    QPrintPreviewWidget pages_{&printer_};
    TButton& btnYazdir = Add<TButton>("btnYazdir", "&Yazdır", nbtnPrint);
    TButton& btnPdf = Add<TButton>("btnPdf", "&PDF Kaydet", nbtnSaveRap);
    TButton& btnKapat = Add<TButton>("btnKapat", "&Kapat", nbtnCancel);
};

struct SingleVoucher : VoucherPrinter {
    void FisBasim(int, const QString& voucherNumber, int year, int month) override
    {
        VoucherPreview({VoucherKey{{year, month}, voucherNumber}}).ShowModal();
    }
};

struct ManyVouchers : BulkVoucherPrinter {
    void Preview(const QList<VoucherKey>& vouchers) override { VoucherPreview(vouchers).ShowModal(); }
};

const Provide<VoucherPrinter, SingleVoucher> provideSingle;
const Provide<BulkVoucherPrinter, ManyVouchers> provideMany;

} // namespace
} // namespace tavelmor
