#pragma once

#include "ledger/deleted/deleted_records.h"
#include "ui/controls/controls.h"
#include "ui/forms/form_registry.h"
#include "ui/forms/kov_form.h"
#include "ui/services/window_run.h"

#include <functional>
#include <optional>

namespace tavelmor {

class TableView;
class TPageControl;
class TPopupMenu;

/// The deleted documents of one module, a page for each program that keeps them, from which the user brings one back.
/// A module's own subclass describes its columns and restores its documents.
class TfrmSilinenBelgeler : public TFormChild {
public:
    /// Opens the window of that class, unless the module keeps no deleted documents, which the user is told.
    template <class Window>
    static void SilinenBelgelerFormOlustur(const ProgramContext& context)
    {
        if (KeepsDeletedDocuments(context.module))
            OpenWindow<Window>(context);
    }

    explicit TfrmSilinenBelgeler(const ProgramContext& context);
    ~TfrmSilinenBelgeler() override;

protected:
    /// The base shows the preview button.
    virtual void SetPreviewButtonVisible();
    /// Adjusts the column descriptions of the engine's programs.
    virtual void PrepareColumnInfos() = 0;
    /// Brings the chosen record's document back; false when nothing was written.
    virtual bool Restore() = 0;
    virtual void Preview() = 0;

    TSilinenBelgelerEngine& Engine() const { return *engine_; }
    TSilinenBelgeDesteklenenProgram* CurrentProgram() const;
    TSilinenKayit* CurrentRecord() const;
    /// What the restore button does once the user has agreed: `restore` runs under the document's own program, the
    /// window's numbers come back even where it fails, and a record brought back leaves the list. For a restore that
    /// goes on once a wait beside the window has ended, as the button's own.
    void RestoreUnder(const TSilinenBelgeDesteklenenProgram& program, TSilinenKayit& record,
                      const std::function<bool()>& restore);
    /// Starts a restore's wait for another station's work beside the window, which says so in its progress line with
    /// İptal to stop it; the restore button waits with it. `start` starts the wait on `run`, with `ended` as its end.
    void WaitBeside(const std::function<void(WindowRun& run, std::function<void()> ended)>& start);

    void FormShow() override;
    void FormActivate() override;
    TLogLinkDataArray GetLogKeyData() override;
    void DoFormLinkApplied(const QStringList& values) override;

    TKovBitButton& btnBelgeIzleme;
    TKovBitButton& btnBelgeyiGeriAl;

private:
    static bool KeepsDeletedDocuments(int module);
    void BuildColumnInfos();
    void BuildPages();
    TableView* CurrentGrid() const;
    void RefreshButtons();
    void RefreshGrid();
    void MarkFocusedRow();
    void PreviewClick();
    void RestoreClick();
    void LogClick();

    TPageControl& pcgSilinenBelgeProgramlari;
    TLabel& lblDurum;
    TKovBitButton& btnIptal;
    std::unique_ptr<TSilinenBelgelerEngine> engine_;
    std::vector<TableView*> grids_;
    bool fRestoredSuccessfully = false;
    /// Last, so that it stops before the parts that a wait comes back to go.
    WindowRun run_{*this, lblDurum};
};

} // namespace tavelmor
