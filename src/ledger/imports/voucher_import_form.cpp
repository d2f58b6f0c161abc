// Imports one journal voucher from a text file of fixed-width lines.

#include "ledger/imports/text_import_form.h"
#include "ledger/imports/voucher_text_import.h"
#include "platform/formats.h"
#include "platform/message_box.h"

namespace tavelmor {

namespace {

namespace msg {
constexpr Message DahaOnceAktarildi{14690};
} // namespace msg

constexpr int kLineLimit = 32767;
constexpr qsizetype kVouchersNamed = 5;

/// Whether the user still wants a file imported whose name an earlier import wrote a voucher under: a second run of
/// the same file would post its lines twice.
bool ImportAgain(const QString& name)
{
    const std::vector<VoucherKey> earlier = VouchersOfImport(name);
    if (earlier.empty())
        return true;
    QStringList named;
    for (const VoucherKey& voucher : earlier) {
        if (named.size() == kVouchersNamed) {
            named.back() += " ...";
            break;
        }
        named << QString("%1/%2 ayının %3 numaralı fişi")
                     .arg(voucher.period.month, 2, 10, QChar(u'0'))
                     .arg(voucher.period.year)
                     .arg(voucher.number);
    }
    return MesajGoster(msg::DahaOnceAktarildi.Format(named.join(", ")), MessageKind::Question) == Answer::Yes;
}

} // namespace

class TfrmTavFisAktar : public TTextImportForm {
public:
    explicit TfrmTavFisAktar(const ProgramContext& context)
        : TTextImportForm(context, {.keyword = "DETAY", .lineLimit = kLineLimit, .errorFile = "TAVFISAKTAR.ERR"})
    {
        SetCaption("Yevmiye Fişi Aktarımı");
        LayOut({});
    }

private:
    void OkbtnClick() override
    {
        if (!CheckFileName())
            return;
        const std::optional<QStringList> lines = LoadFile();
        if (!lines || !ImportAgain(lines->value(1).trimmed()))
            return;
        Run(
            lines->value(1).trimmed(),
            [this, lines = *lines] {
                Progress("Satırlar denetleniyor...");
                const BetweenSteps between = [this] { StopIfCancelled(); };
                VoucherFile file = ParseVoucherFile(lines, between);
                if (!file.errors.isEmpty())
                    RaiseErrors(file.errors);
                Progress(FormatNumber(Decimal(file.lines.size()), 0) + " satırlık fiş yazılıyor...");
                WriteVoucherFile(std::move(file), between);
            },
            [this] { Close(ModalResult::Ok); });
    }
};
REGISTER_FORM(TfrmTavFisAktar);

} // namespace tavelmor
