#pragma once

// The web buttons of a declaration's window: shown for the versions that the gateway takes, enabled by the
// declaration's state, and each starting one job of the gateway on the window's run.

#include "declarations/framework/gateway/e_beyan_engine.h"
#include "declarations/framework/gateway/web_actions.h"

#include <functional>
#include <memory>
#include <optional>

namespace tavelmor {

class Component;
class ComponentOwner;
class TBeyannameJsonHazirla;
class WindowRun;

/// Works on the window's own components, found by their names: the buttons tbbGonder, tbbTahakkuk, tbbOnay,
/// tbbGibSil and tbbPdf, the items mniBeyanname, mniTahakkuk and mniIhbarname of the PDF menu, and the edit
/// txtVergiKimlikNo, whose text is the taxpayer's number that every request carries. A name the window lacks is
/// left out.
class EBeyanWebActions {
public:
    struct Window {
        /// The window, whose components are found by name.
        ComponentOwner& form;
        /// The declaration, which the window owns.
        TBeyannameBaseData& data;
        /// The window's one run, whose progress the window shows.
        WindowRun& run;
        /// The declaration's version as the window writes it.
        std::function<QString()> surum;
        /// The window's writer of the bodies.
        std::function<std::unique_ptr<TBeyannameJsonHazirla>()> createJsonHazirla;
        /// Moves the focus to the toolbar; false when a field keeps it, which stops the action quietly.
        std::function<bool()> focusToolbar = [] { return true; };
        /// The window's control values as its draft holds them, and what the window is told once a send kept them as
        /// the draft; without them a send keeps no draft.
        std::function<QByteArray()> formData = {};
        std::function<void(const QByteArray&)> draftKept = {};
    };

    explicit EBeyanWebActions(Window window);

    /// Shows the five buttons for a version that the gateway takes, enabled by the state; hides them otherwise.
    void UpdateEBeyanButtons();

    /// The window now holds another declaration, as a copy made by "Farklı Kaydet": the accrual's documents of the
    /// one before are no longer on offer, and the buttons follow the new one's state.
    void NewDeclaration();

    void tbbGonderClick();
    void tbbTahakkukClick();
    void tbbOnayClick();
    void tbbGibSilClick();
    /// The declaration's own document; also the item mniBeyanname.
    void tbbPdfClick();
    void mniTahakkukClick();
    void mniIhbarnameClick();

    /// For tests: the client's limits.
    TEBeyanEngine& Engine() { return engine_; }

private:
    Component* Find(const char* name) const;
    void SetEnabled(const EBeyanButtons& buttons);
    void SetEBeyanWorkState(bool finished);
    void Start(TEBeyanWorkType type, QString jsonBody = {}, QString pdfBasePath = {},
               std::optional<QByteArray> draft = std::nullopt);
    void StartPdf(TPdfEBeyanTipi kind, TEBeyanWorkType type);
    /// The file chosen for the documents, without ".pdf"; nothing when the user cancelled.
    std::optional<QString> SelectPdfPath(TPdfEBeyanTipi kind) const;
    void ShowHataListesi(const QStringList& lines);

    Window window_;
    TEBeyanEngine engine_;
    std::optional<EBeyanJob> job_;
};

} // namespace tavelmor
