#pragma once

// The dialog in which a user edits a draft's description, who may use it, the default mark, the module that offers it
// and its dynamic dates. It changes the draft in memory only; the caller saves it.

#include "reporting/drafts/report_draft.h"
#include "ui/forms/program_context.h"

namespace tavelmor {

struct TRaporTaslakBilgiGirisiParams {
    ProgramContext Owner = {};
    /// Added to the caption.
    QString AdditionalFormCaption = {};
    bool AciklamaIsEnable = true;
    bool VarsaliyanTaslagimIsEnable = true;
    /// Not owned.
    TRaporTaslakBilgi* TaslakBilgi = nullptr;
    bool YetkilendirmeIsEnable = true;
    bool ModulInfoIsEnable = true;
};

/// The edited draft after OK, else null.
TRaporTaslakBilgi* RaporTaslakBilgiGirisiGoster(const TRaporTaslakBilgiGirisiParams& params);

/// Edits the draft's dynamic date rules; true after OK. The rules stay edited either way: the caller keeps a copy.
bool ShowDinamikTarihForm(const ProgramContext& owner, TRaporTaslakBilgi& draft);

} // namespace tavelmor
