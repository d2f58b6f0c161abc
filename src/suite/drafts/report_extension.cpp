// What is kept for a report under its key, for each user: the header and footer of its pages, and a copy of a result.

#include "core/db/sql.h"
#include "core/session/session.h"
#include "platform/message_box.h"
#include "platform/services.h"
#include "reporting/result/result_form.h"
#include "reporting/result/result_services.h"
#include "reporting/result/sheet_view.h"
#include "ui/workbook/page_setup.h"
#include "ui/workbook/workbook_file.h"

namespace tavelmor {
namespace {

struct ReportExtension : ReportExtensionService {
    /// Replaces the user's earlier copy of this report.
    void RaporSakla(TRaporForm& result) override
    {
        if (result.ReportUnqId().isEmpty())
            return;
        Execute(R"(INSERT INTO TBLRAPOROZELKOPYA (RAPNO, KULNO, SONUC) VALUES (:rapno, :kullanici, :sonuc)
                   ON CONFLICT (RAPNO, KULNO) DO UPDATE SET SONUC = EXCLUDED.SONUC)",
                {{"rapno", result.ReportUnqId()},
                 {"kullanici", Session().GetKullaniciNo()},
                 {"sonuc", SaveToBytes(result.Report.Book)}});
        Tell("Raporun bu sonucu size özel olarak saklandı.");
    }

    /// Shows the user's copy in place of the result; the window stays as it was when there is none.
    void RaporOku(TRaporForm& result) override
    {
        if (result.ReportUnqId().isEmpty())
            return;
        const DbRow row = SelectRow("SELECT SONUC FROM RAPOROZELKOPYA WHERE RAPNO = :rapno AND KULNO = :kullanici",
                                    {{"rapno", result.ReportUnqId()}, {"kullanici", Session().GetKullaniciNo()}});
        if (!row)
            return Tell("Bu rapor için saklanmış bir sonucunuz yok.");
        const QByteArray copy = row["SONUC"].AsBytes();
        // A copy that cannot be read must leave the result on the screen whole.
        TRaporBook trial;
        LoadFromBytes(trial, copy);
        TRaporBook& book = result.Report.Book;
        result.View().SetSheet(nullptr);
        book.Clear();
        LoadFromBytes(book, copy);
        result.Report.SelectSheet(1);
        result.ReportFileLoading = true;
    }

    bool SayfaDuzeniOku(const QString& reportId, PageSetup& page) override
    {
        if (reportId.isEmpty())
            return false;
        const DbRow row =
            SelectRow("SELECT USTBILGI, ALTBILGI FROM RAPORSAYFADUZENI WHERE RAPNO = :rapno AND KULNO = :kullanici",
                      {{"rapno", reportId}, {"kullanici", Session().GetKullaniciNo()}});
        if (!row)
            return false;
        page.PrintHeader = PageBand::FromCodes(row["USTBILGI"].AsString());
        page.PrintFooter = PageBand::FromCodes(row["ALTBILGI"].AsString());
        return true;
    }

    void SayfaDuzeniSakla(const QString& reportId, const PageSetup& page) override
    {
        if (reportId.isEmpty())
            return;
        Execute(R"(INSERT INTO TBLRAPORSAYFADUZENI (RAPNO, KULNO, USTBILGI, ALTBILGI)
                   VALUES (:rapno, :kullanici, :ust, :alt)
                   ON CONFLICT (RAPNO, KULNO) DO UPDATE SET USTBILGI = EXCLUDED.USTBILGI, ALTBILGI = EXCLUDED.ALTBILGI)",
                {{"rapno", reportId},
                 {"kullanici", Session().GetKullaniciNo()},
                 {"ust", page.PrintHeader.ToCodes()},
                 {"alt", page.PrintFooter.ToCodes()}});
    }

    /// Dot-matrix printing keeps no set-up of its own here: it follows the workbook's.
    std::optional<TDraftParam> TaslakParamOku(const QString&) override { return std::nullopt; }
    void TaslakGoster(TRaporForm&) override { RaiseUnavailable("Taslak yazıcı ayarları"); }
};

const Provide<ReportExtensionService, ReportExtension> provide;

} // namespace
} // namespace tavelmor
