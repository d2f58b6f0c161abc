// What is kept for a report under its key: the header and footer of its pages, for each user.

#include "core/db/sql.h"
#include "core/session/session.h"
#include "platform/services.h"
#include "reporting/result/result_services.h"
#include "ui/workbook/page_setup.h"

namespace tavelmor {
namespace {

struct ReportExtension : ReportExtensionService {
    void RaporSakla(TRaporForm&) override { RaiseUnavailable("Raporun kişisel kopyası"); }
    void RaporOku(TRaporForm&) override { RaiseUnavailable("Raporun kişisel kopyası"); }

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
