// The journal vouchers that were deleted, and their way back.

#include "core/db/sql.h"
#include "core/session/session.h"
#include "ledger/deleted/deleted_documents_form.h"
#include "ledger/deleted/voucher_restore.h"
#include "ledger/posting/voucher_numbers.h"
#include "ledger/vouchers/numbers_wait.h"
#include "platform/errors.h"
#include "platform/formats.h"
#include "platform/message_box.h"
#include "ui/controls/wait_dialog.h"
#include "ui/links/form_link.h"

#include <QJsonArray>
#include <QScopeGuard>

namespace tavelmor {

namespace {

namespace msg {
constexpr Message Aciklama{541};
constexpr Message Tarih{533};
constexpr Message FisNo{651};
constexpr Message YalnizRakam{925};
constexpr Message FisRehberi{652};
constexpr Message BorcToplami{795};
constexpr Message AlacakToplami{796};
constexpr Message FisTarihi{2784};
constexpr Message FisNumarasi{2962};
constexpr Message NumaraKullanilmis{2967};
constexpr Message BaskasiGeriAldi{14360};
constexpr Message SatirlarYaziliyor{15031};
constexpr Message FisAciklamasi{-1350};
constexpr Message FisTipi{-1354};
constexpr Message KayitBulunamadi{-1429};
} // namespace msg

constexpr int kVoucherModule = 12;
constexpr int kVoucherProgram = 4;
constexpr int kNumberWidth = 15;
/// As the voucher window's steps: a short wait in turn with the other stations before waiting beside the window.
constexpr std::chrono::milliseconds kNumbersWaitInTurn{1000};

} // namespace

/// Chooses the number under which a deleted voucher comes back.
class TFrmYevFisGeriAl : public TKovForm {
public:
    TFrmYevFisGeriAl(const VoucherKey& deleted) : TKovForm({}), deleted_(deleted)
    {
        SetCaption("Yeni Fiş Numarası");
        neYilKodu.SetText(QString::number(deleted.period.year));
        neAyKodu.SetText(QString::number(deleted.period.month).rightJustified(2, u'0'));
        edtSilFisNo.SetText(deleted.number);
        for (TKovEdit* shown : {&neYilKodu, &neAyKodu, &edtSilFisNo})
            shown->SetEnabled(false);
        Column{Field{"Yıl Kodu", neYilKodu}, Field{"Ay Kodu", neAyKodu}, Field{"Silinen Belge Numarası", edtSilFisNo}}
            .AttachTo(pnlSilinenBelge);
        Form{pnlSilinenBelge, Field{"Yeni Belge Numarası", edtYeniBelgeNo, SpeedButton2}, Buttons{TamamBtn, IptalBtn}}
            .AttachTo(*this);
        edtYeniBelgeNo.OnExit += [this] { PadNumber(); };
        TamamBtn.OnClick += [this] { TamamBtnClick(); };
        IptalBtn.OnClick += [this] { Close(ModalResult::Cancel); };
        TamamBtn.setDefault(true);
    }

    /// Blanks left out, as the voucher windows leave them out of a typed number.
    QString YeniFisNo() const { return edtYeniBelgeNo.Text().remove(u' ').trimmed(); }

protected:
    void FormShow() override
    {
        TKovForm::FormShow();
        // A month whose numbers cannot be read gives no proposal; the user types one.
        Guarded([this] { edtYeniBelgeNo.SetText(ProposeRestoredNumber(deleted_)); });
        edtYeniBelgeNo.SetFocus();
    }

private:
    VoucherKey Chosen() const { return {deleted_.period, YeniFisNo()}; }

    void PadNumber()
    {
        if (!YeniFisNo().isEmpty())
            edtYeniBelgeNo.SetText(YeniFisNo().rightJustified(kNumberWidth, u'0'));
    }

    void TamamBtnClick()
    {
        // The voucher windows open no number but one of digits, and draw the month's next one from the highest.
        if (!IsVoucherNumberText(YeniFisNo())) {
            Tell(msg::YalnizRakam);
            edtYeniBelgeNo.SetFocus();
            return;
        }
        PadNumber();
        // An empty number closes the dialog as a cancel does: the restore ends and nothing is written.
        if (!YeniFisNo().isEmpty() && VoucherExists(Chosen())) {
            Tell(msg::NumaraKullanilmis);
            edtYeniBelgeNo.SetFocus();
            return;
        }
        Close(ModalResult::Ok);
    }

    /// The month's vouchers that have lines, each with the date of its first line.
    LookupRequest Numbers() const
    {
        return {.Table = "TAVMAS M JOIN TAVFIS F ON F.YIL_KODU = M.YIL_KODU AND F.AY_KODU = M.AY_KODU AND F.FISNO = "
                         "M.MAS_FISNO",
                .Columns = {{"M.MAS_FISNO", msg::FisNo}, {"F.TARIH", msg::Tarih}, {"M.MASACIK1", msg::Aciklama}},
                .Title = msg::FisRehberi,
                .Restriction = "M.YIL_KODU = :yil AND M.AY_KODU = :ay AND F.SIRA = (SELECT MIN(L.SIRA) FROM TAVFIS L "
                               "WHERE L.YIL_KODU = M.YIL_KODU AND L.AY_KODU = M.AY_KODU AND L.FISNO = M.MAS_FISNO)",
                .Parameters = deleted_.ToParams()};
    }

    VoucherKey deleted_;
    TPanel& pnlSilinenBelge = Add<TPanel>("pnlSilinenBelge");
    TKovEdit& neYilKodu = Add<TKovEdit>("neYilKodu", {.MaxLength = 15, .Width = 6});
    TKovEdit& neAyKodu = Add<TKovEdit>("neAyKodu", {.MaxLength = 15, .Width = 4});
    TKovEdit& edtSilFisNo = Add<TKovEdit>("edtSilFisNo", {.MaxLength = 15, .Width = 16});
    TKovEdit& edtYeniBelgeNo = Add<TKovEdit>("edtYeniBelgeNo", {.MaxLength = 15, .Width = 16, .CharCase = ecUpperCase});
    TRehberBtn& SpeedButton2 = Add<TRehberBtn>("SpeedButton2", edtYeniBelgeNo, [this] { return Numbers(); });
    TKovBitButton& TamamBtn = Add<TKovBitButton>("TamamBtn", "Tamam", nbtnOk);
    TKovBitButton& IptalBtn = Add<TKovBitButton>("IptalBtn", "İptal", nbtnCancel);
};

class TfrmSilinenBelgelerTav : public TfrmSilinenBelgeler {
public:
    explicit TfrmSilinenBelgelerTav(const ProgramContext& context) : TfrmSilinenBelgeler(context)
    {
        SetCaption("Silinen Yevmiye Fişi Belgeleri");
    }

private:
    void SetPreviewButtonVisible() override { btnBelgeIzleme.SetVisible(false); }

    void PrepareColumnInfos() override
    {
        auto* program = static_cast<TSilinenBelgeDesteklenenProgram*>(
            Engine().ProgramList.GetDesteklenenProgram(kVoucherModule, kVoucherProgram));
        if (!program)
            return;
        const struct {
            const char* name;
            Message caption;
            int width;
            CellType type = CellType::Auto;
        } shown[] = {
            {"KEY2", msg::FisNumarasi, 150},
            {"INFOCOLUMN1", msg::FisTarihi, 100, CellType::Date},
            {"INFOCOLUMN2", msg::FisTipi, 120},
            {"INFOCOLUMN3", msg::FisAciklamasi, 160},
            {"INFOCOLUMN4", msg::BorcToplami, 110, CellType::Number},
            {"INFOCOLUMN5", msg::AlacakToplami, 110, CellType::Number},
        };
        for (const auto& column : shown) {
            TSilinenBelgeColumnInfo& info = *program->ColumnInfoList.GetSilinenBelgeColumnInfo(column.name);
            info.Visible = true;
            info.DisplayText = column.caption.Text();
            info.Width = column.width;
            info.ColumnType = column.type;
        }
    }

    /// The change log knows a voucher by year, month and number, as the voucher window sends them; the log row keeps
    /// them as month, number and year.
    TLogLinkDataArray GetLogKeyData() override
    {
        const TSilinenBelgeDesteklenenProgram* program = CurrentProgram();
        const TSilinenKayit* record = CurrentRecord();
        if (!program || !record || program->ProgramNo != kVoucherProgram)
            return TfrmSilinenBelgeler::GetLogKeyData();
        return {record->KEY[2], record->KEY[0], record->KEY[1].trimmed()};
    }

    bool Restore() override
    {
        return Guard([this] {
            const std::optional<DeletedVoucherImage> deleted = DeletedVoucherImage::Load(CurrentRecord()->Inckeyno);
            if (!deleted) {
                MesajGoster(msg::KayitBulunamadi, MessageKind::Information);
                return false;
            }
            TFrmYevFisGeriAl dialog(deleted->key);
            if (dialog.ShowModal() != ModalResult::Ok || dialog.YeniFisNo().isEmpty())
                return false;
            return BringBack(*CurrentProgram(), *CurrentRecord(), deleted->image,
                             {deleted->key.period, dialog.YeniFisNo()});
        });
    }

    /// A failure's words come as a warning, which the list window shows.
    static bool Guard(const std::function<bool()>& restore)
    {
        try {
            return restore();
        } catch (const EAbort&) {
            throw;
        } catch (const Exception& error) {
            RaiseWarning(error.Message);
        }
    }

    /// Writes the voucher under `key`; false where nothing was written. Where another station's work holds the
    /// month's numbers, as the printing of its official journal book or a renumbering does, the restore waits for it
    /// beside the window, saying so, with İptal to stop it, and then writes the voucher under the number chosen.
    bool BringBack(const TSilinenBelgeDesteklenenProgram& program, TSilinenKayit& record, const QJsonObject& image,
                   const VoucherKey& key)
    {
        {
            // A voucher of thousands of lines takes a while to check and write, during which the window waits.
            const TWaitDialog wait(
                {}, msg::SatirlarYaziliyor.Format(FormatNumber(Decimal(image["Kalem"].toArray().size()), 0)));
            Transaction transaction;
            if (!LockVoucherNumbersInTurnWithin(key.period, kNumbersWaitInTurn)) {
                transaction.Rollback();
                WaitForNumbers(program, record, image, key);
                return false;
            }
            // The entry goes with the restore, so that a voucher comes back once: it goes before the voucher is
            // written, so that another station restoring it waits here and then finds it gone, rather than bringing
            // it back again.
            if (Execute("DELETE FROM SILINENKAYITLAR WHERE INCKEYNO = :no", {{"no", record.Inckeyno}}) == 0) {
                transaction.Rollback();
                record.DeleteSilinenKayit();
                MesajGoster(msg::BaskasiGeriAldi, MessageKind::Warning);
                return false;
            }
            RestoreVoucher(image, key);
            transaction.Commit();
        }
        // The link opens the window of the ledger that holds the voucher, as any link to a voucher does.
        OpenLink(ActYevmiyeFis, {QString::number(key.period.year), QString::number(key.period.month), key.number});
        return true;
    }

    void WaitForNumbers(const TSilinenBelgeDesteklenenProgram& program, TSilinenKayit& record, const QJsonObject& image,
                        const VoucherKey& key)
    {
        WaitBeside([&](WindowRun& run, std::function<void()> ended) {
            AwaitVoucherNumbers(
                run, key.period,
                [this, run = &run, &program, &record, image, key] {
                    // The run has ended, but the window still works until the voucher is back: its wait box lets
                    // the screen catch up, and nothing may come between. Numbers that another station has taken
                    // again meanwhile start another wait, which keeps the window busy in its turn.
                    setProperty("busy", true);
                    const auto free = qScopeGuard([this, run] { setProperty("busy", run->Running()); });
                    Guarded([&] {
                        RestoreUnder(program, record,
                                     [&] { return Guard([&] { return BringBack(program, record, image, key); }); });
                    });
                },
                std::move(ended));
        });
    }

    void Preview() override {}
};

namespace {

void OpenDeletedVouchers(const ProgramContext& context)
{
    TfrmSilinenBelgeler::SilinenBelgelerFormOlustur<TfrmSilinenBelgelerTav>(context);
}

} // namespace

REGISTER_PROGRAM(TfrmSilinenBelgelerTav, OpenDeletedVouchers);

} // namespace tavelmor
