#include "reporting/drafts/history_page.h"

#include "core/db/db_errors.h"
#include "core/lib/exception_engine.h"
#include "platform/data/data_set_error.h"
#include "platform/errors.h"
#include "platform/message_box.h"
#include "platform/services.h"
#include "platform/table/list_source.h"
#include "platform/table/table_view.h"
#include "reporting/drafts/saved_results.h"
#include "reporting/parameters/report_form.h"
#include "reporting/result/result_form.h"
#include "reporting/thread/report_thread.h"
#include "ui/controls/controls.h"
#include "ui/workbook/workbook_file.h"

#include <QFile>

#include <memory>

namespace tavelmor {
namespace {

namespace msg {
constexpr Message Aciklama{2667};
constexpr Message Tarih{-6608};
constexpr Message DosyaYok{-6366};
constexpr Message SunucuSilmedi{14592};
constexpr Message KuralSilmedi{14593};
constexpr Message DosyaSilinemedi{14594};
constexpr Message BirdenCokSilinmedi{14622};
} // namespace msg

/// What the page works on; it lives as long as the window's grid.
struct History {
    TOnSorguForm& form;
    TableView& grid;
    TKovBitButton& remove;
    TKovBitButton& open;
    std::unique_ptr<TRaporSonucEng> engine = {};
    std::vector<TRaporSonuc> shown = {};

    void Refresh()
    {
        engine = std::make_unique<TRaporSonucEng>(nullptr, form.ReportIncKeyNo);
        shown = engine->List;
        BindList(grid, shown,
                 {{&TRaporSonuc::RAPOR_ACIKLAMA, {"RAPOR_ACIKLAMA", msg::Aciklama}},
                  {&TRaporSonuc::RAPOR_TARIHI, {"RAPOR_TARIHI", msg::Tarih}}});
        UpdateCommands();
    }

    /// One result opens; any number are deleted.
    void UpdateCommands()
    {
        const std::size_t chosen = grid.SelectedRecords().size();
        open.SetEnabled(chosen == 1);
        remove.SetEnabled(chosen > 0);
    }

    void DeleteSelected()
    {
        QStringList guids;
        for (const int record : grid.SelectedRecords())
            guids << shown.at(record).RAPOR_GUID;
        // Each result that could not go is told, once the list shows those that stay. A lost connection ends the
        // deletion and is told in its usual words, as the program tells it everywhere.
        std::vector<Notice> refusals;
        std::exception_ptr lost;
        for (const QString& guid : guids) {
            try {
                if (!engine->RemoveRapor(guid))
                    refusals.push_back({.text = msg::DosyaSilinemedi.Text(), .source = msg::DosyaSilinemedi});
            } catch (const EConnectionError&) {
                lost = std::current_exception();
                break;
            } catch (const EANSDBError& rule) {
                // A rule of the database in its own words after the program's.
                refusals.push_back(FailureNotice(msg::KuralSilmedi, rule));
            } catch (const EDatabaseError& error) {
                // Any other refusal of the server in the program's words, with the server's folded into the details.
                refusals.push_back(FailureNotice(msg::SunucuSilmedi, error));
            }
        }
        if (lost) {
            // Where the server can be reached again, the list shows what stays.
            try {
                Refresh();
            } catch (const EDatabaseError&) {
            }
            std::rethrow_exception(lost);
        }
        Refresh();
        TellRefusals(refusals);
    }

    /// One refusal as it is; several under the count of the results that stayed, each reason once.
    static void TellRefusals(const std::vector<Notice>& refusals)
    {
        if (refusals.empty())
            return;
        Notice told = refusals.front();
        if (refusals.size() > 1) {
            const Caption heading = msg::BirdenCokSilinmedi.Format(int(refusals.size()));
            QStringList texts, details;
            for (const Notice& refusal : refusals) {
                if (!texts.contains(refusal.text))
                    texts << refusal.text;
                if (!refusal.details.isEmpty() && !details.contains(refusal.details))
                    details << refusal.details;
            }
            told = {.text = heading.Text() + "\n\n" + texts.join("\n\n"),
                    .source = heading.Source(),
                    .details = details.join("\n\n")};
        }
        told.kind = MessageKind::Warning;
        PresentNotice(told);
    }

    void Open()
    {
        const int row = grid.CurrentRow();
        if (row < 0 || row >= int(shown.size()))
            return;
        const TRaporSonuc item = shown[row];
        const QString file = engine->FileOf(item.RAPOR_GUID);
        if (!QFile::exists(file)) {
            MesajGoster(msg::DosyaYok, MessageKind::Warning);
            return;
        }
        // The result is kept whole in its file: a draft that cannot be read now, as one deleted or no longer shared
        // since, is told, and the result opens all the same.
        if (item.TASLAKID > 0)
            Guarded([&] { RequireService<CriteriaDraftService>().OnSorguOku(form, item.TASLAKID); });
        form.OnSorguPCont.SetActivePage(*form.OnSorguPCont.PageAt(0));
        TRaporForm& result = form.MoveRaporYapi();
        result.ReportFileLoading = true;
        // It was kept as it was shown, its columns mirrored already in a right-to-left session.
        result.Report.Layout.MirrorColumns = false;
        // A file that cannot be read is told as a run's failure is, and takes its window along, which would else wait
        // for it for ever.
        try {
            LoadFromFile(result.Report.Book, file);
        } catch (...) {
            return result.ReportFailed(std::current_exception());
        }
        // Nothing to run: the window only finishes and shows what was loaded.
        RunReport(result, [](ReportWriter&) {});
    }
};

} // namespace

void AttachHistoryPage(TOnSorguForm& form)
{
    if (!ReadSavedResultSettings().enabled || form.FindComponent("lvRaporGecmis"))
        return;
    auto& grid = form.Add<TableView>("lvRaporGecmis");
    auto& selectAll = form.Add<TKovBitButton>("btnRGSec", "&Tümünü Seç");
    auto& selectNone = form.Add<TKovBitButton>("btnRGSecKaldir", "Tümünü &Kaldır");
    auto& remove = form.Add<TKovBitButton>("btnRGSecSil", "Seçilenleri S&il", nbtnDelete);
    auto& open = form.Add<TKovBitButton>("btnRGSecAc", "Raporu &Aç");
    Column{grid, Buttons{selectAll, selectNone, remove, open}}.AttachTo(form.tsGecmis);
    grid.SetMultiSelect(true);
    grid.ColumnAutoWidth = true;
    auto history = std::make_shared<History>(History{form, grid, remove, open});
    grid.OnSelectionChanged += [history] { history->UpdateCommands(); };
    form.tsGecmis.OnShow += [history] { history->Refresh(); };
    selectAll.OnClick += [history] {
        for (int record = 0; record < int(history->shown.size()); ++record)
            history->grid.SelectRecord(record);
        history->grid.SetFocus();
        history->UpdateCommands();
    };
    selectNone.OnClick += [history] {
        history->grid.ClearSelection();
        history->grid.SetFocus();
        history->UpdateCommands();
    };
    remove.OnClick += [history] { history->DeleteSelected(); };
    open.OnClick += [history] { history->Open(); };
    grid.OnDblClick += [history] { history->Open(); };
    form.tsGecmis.SetVisible(true);
}

} // namespace tavelmor
