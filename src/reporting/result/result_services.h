#pragma once

// What the result window asks of those who keep drafts, results and layouts. Each is a service (platform/services.h).

#include "reporting/result/draft_print.h"

#include <QString>

#include <exception>

#include <optional>

namespace tavelmor {

class TRaporForm;

/// Results that are kept in the database, and the log of what was printed.
struct SavedResultService {
    static constexpr const char* kServiceName = "Rapor sonuçlarının saklanması";
    virtual ~SavedResultService() = default;

    enum class Mode { Off, OnRequest, Always };
    virtual Mode SavingMode() = 0;
    struct Saving {
        bool kept = false;
        /// Why the oldest result beyond the limit stayed, where the new one was kept but the oldest could not go.
        std::exception_ptr oldestStayed = {};
    };
    virtual Saving SaveResult(TRaporForm& result, const QString& description) = 0;
    /// Writes nothing unless the company logs its printing.
    virtual void LogPrint(const QString& printer, int pages) = 0;
};

/// The user's own columns of a report that was run from a draft.
struct CustomColumnService {
    static constexpr const char* kServiceName = "Kullanıcı tanımlı rapor kolonları";
    virtual ~CustomColumnService() = default;

    virtual bool Offered(const TRaporForm& result) = 0;
    /// Adds them to the finished workbook.
    virtual void WriteColumns(TRaporForm& result) = 0;
    virtual void ShowWizard(TRaporForm& result) = 0;
};

struct ReportChartService {
    static constexpr const char* kServiceName = "Grafik";
    virtual ~ReportChartService() = default;
    virtual void PrepChartByReport(TRaporForm& result) = 0;
};

struct ReportMailService {
    static constexpr const char* kServiceName = "Raporun e-postayla gönderilmesi";
    virtual ~ReportMailService() = default;
    virtual void RaporPostala(TRaporForm& result) = 0;
};

/// What is kept for a report under its identifier.
struct ReportExtensionService {
    static constexpr const char* kServiceName = "Rapor ayarlarının saklanması";
    virtual ~ReportExtensionService() = default;

    /// The user's private copy of a result.
    virtual void RaporSakla(TRaporForm& result) = 0;
    virtual void RaporOku(TRaporForm& result) = 0;
    /// The sections of the page's header and footer that the user gave them; a section that is not kept stays as the
    /// page has it. False when none are kept.
    virtual bool SayfaDuzeniOku(const QString& reportId, PageSetup& page) = 0;
    virtual void SayfaDuzeniSakla(const QString& reportId, const PageSetup& page) = 0;
    /// The set-up of dot-matrix printing, and its dialog.
    virtual std::optional<TDraftParam> TaslakParamOku(const QString& reportId) = 0;
    virtual void TaslakGoster(TRaporForm& result) = 0;
};

} // namespace tavelmor
