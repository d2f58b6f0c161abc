// The user-defined columns of the result of a report that was run from a draft: they are taken from the draft's
// definition when the report is finished, and edited in the wizard from the result's menu.

#include "core/lib/rights.h"
#include "core/lib/special_parameters.h"
#include "core/session/session.h"
#include "platform/errors.h"
#include "platform/message_box.h"
#include "platform/services.h"
#include "reporting/columns/user_defined_columns.h"
#include "reporting/drafts/report_draft.h"
#include "reporting/drafts/report_draft_engine.h"
#include "reporting/result/result_form.h"
#include "reporting/result/result_services.h"

#include <map>

namespace tavelmor {

namespace msg {
constexpr Message KolonlarTaslaktanTanimlanir{14785};
constexpr Message KolonlarSahibinin{15079};
} // namespace msg

namespace {

/// The program whose right lets a user define columns.
constexpr int kColumnsModule = 22, kColumnsProgram = 92;

class DraftColumns : public CustomColumnService {
public:
    bool Offered(const TRaporForm& result) override
    {
        if (result.RapForDataSiraNo <= 0 || !HasSession() || Session().GetUrunTipi() != ptCommercial ||
            GetPrgParamBool("RAPOR", "OZELKOLONKAPAT") ||
            !HakVeTarihKilidiKontrol(kColumnsModule, kColumnsProgram, Access::Query, {}, false))
            return false;
        return StateOf(result).draft != nullptr;
    }

    void WriteColumns(TRaporForm& result) override
    {
        State& state = StateOf(result);
        std::unique_ptr<TUserDefinedReportFieldsManager> run;
        try {
            run = TUserDefinedReportFieldsManager::Deserialize(state.draft->UserDefinedReportFields(), true);
        } catch (const Exception& error) {
            // The report stands without them; the wizard can define them anew.
            MesajGoster(error.Message, MessageKind::Warning);
            return;
        }
        if (!run || run->isEmpty())
            return;
        TRaporBook& book = result.Report.Book;
        // The worker wrote the cells; their keys are taken from the finished sheets, as written.
        for (int number = 1; number <= book.NumSheets(); ++number) {
            const Worksheet& sheet = book.Sheet(number);
            for (const auto& field : run->UserDefinedKeyFieldList) {
                if (field->ValuationType != vCellValue || field->ColumnUsedQuery < 1)
                    continue;
                for (int row = 1; row <= sheet.LastRow(); ++row)
                    if (const QString text = sheet.TextRC(row, field->ColumnUsedQuery); !text.isEmpty())
                        run->Validate(number, field->ColumnUsedQuery, row, text);
            }
        }
        run->UpdateValidatedResult(book);
        run->SaveValidatedResultToDB();
        run->WriteResultsToRaporBook(book, result.Report.Layout);
        state.run = std::move(run);
    }

    void ShowWizard(TRaporForm& result) override
    {
        State& state = StateOf(result);
        if (!state.draft)
            RaiseWarning(msg::KolonlarTaslaktanTanimlanir);
        // The columns are the draft's, and every user who reads it gets them: only its owner changes them.
        if (!Session().GetAdminKullanici() && !state.draft->OwnedBySessionUser())
            RaiseWarning(msg::KolonlarSahibinin.Format(state.draft->RapForDataAciklama));
        std::unique_ptr<TUserDefinedReportFieldsManager> manager;
        try {
            manager = TUserDefinedReportFieldsManager::Deserialize(state.draft->UserDefinedReportFields(), true);
        } catch (const Exception& error) {
            MesajGoster(error.Message, MessageKind::Warning);
        }
        if (!manager)
            manager = std::make_unique<TUserDefinedReportFieldsManager>();
        TRaporTaslakBilgi& draft = *state.draft;
        manager->OnSaveItem = [&draft](TUserDefinedReportFieldsManager& saved) {
            draft.SaveUserDefinedReportFields(saved.Serialize(true));
        };
        manager->OnDeleteItem = [&draft] { draft.DeleteUserDefinedReportFields(); };
        manager->ShowWizard();
    }

private:
    struct State {
        int draftNumber = 0;
        std::unique_ptr<TRaporTaslakBilgi> draft;
        /// Holds the run's keys in the database while the result is open.
        std::unique_ptr<TUserDefinedReportFieldsManager> run;
    };

    State& StateOf(const TRaporForm& result)
    {
        auto [found, added] = states_.try_emplace(&result);
        State& state = found->second;
        if (added)
            QObject::connect(&result, &QObject::destroyed, [this, key = &result] { states_.erase(key); });
        if (added || state.draftNumber != result.RapForDataSiraNo) {
            state.draftNumber = result.RapForDataSiraNo;
            state.draft = TRaporTaslakEngine::FindRaporTaslakBilgi(result.RapForDataSiraNo);
        }
        return state;
    }

    std::map<const TRaporForm*, State> states_;
};

const Provide<CustomColumnService, DraftColumns> provide;

} // namespace

} // namespace tavelmor
