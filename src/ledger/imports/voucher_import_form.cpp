// Imports one journal voucher from a text file of fixed-width lines.

#include "ledger/imports/text_import_form.h"
#include "ledger/imports/voucher_text_import.h"
#include "platform/formats.h"

namespace tavelmor {

namespace {

// `LoadFile` refuses a count equal to the limit, so the largest that passes is 32766.
constexpr int kLineLimit = 32767;

} // namespace

// Imports in two passes: the whole file is parsed first, and writing starts only when no line has
// failed, so one faulty line keeps the entire voucher out.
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
        if (!lines)
            return;
        // The work holds its own copy of the lines, since it runs on another thread and may
        // outlast this method.
        Run(
            lines->value(1).trimmed(),
            [this, lines = *lines] {
                Progress("Satırlar denetleniyor...");
                const BetweenSteps between = [this] { StopIfCancelled(); };
                VoucherFile file = ParseVoucherFile(lines, between);
                // `RaiseErrors` does not return. Past this point the file has at least one parsed
                // line, which `WriteVoucherFile` needs to take the voucher's period from.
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
