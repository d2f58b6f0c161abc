#pragma once

#include "ui/controls/controls.h"
#include "ui/controls/status_bar.h"
#include "ui/forms/kov_form.h"
#include "ui/services/window_run.h"

#include <optional>

namespace tavelmor {

/// The window of a text import: the file, the checks of the file as a whole, the run with its log, and the error file.
class TTextImportForm : public TKovForm {
protected:
    struct FileKind {
        /// What the first line says.
        QString keyword;
        /// Line 3 must be below it, when there is one.
        std::optional<int> lineLimit;
        /// Of the error file.
        QString errorFile;
    };

    TTextImportForm(const ProgramContext& context, FileKind kind);

    /// The file above `fields`, the buttons and the status bar below.
    void LayOut(LayoutItems fields);
    virtual void OkbtnClick() = 0;

    /// The name must be a whole path, and the file must exist; else the user is told and the name takes the focus.
    bool CheckFileName();
    /// Asks whether to import, then reads the file and checks its first and third lines. Nothing after a notice.
    std::optional<QStringList> LoadFile();
    /// Runs the import on a thread of its own, so that the window answers and shows its progress while the file is
    /// checked and written; meanwhile `Okbtn` is off, and `Iptbtn` or closing the window stops the run: its running
    /// statement is cancelled, and the work stops where it calls `StopIfCancelled`. Logs the start and end under the
    /// import's name; on success tells so and then calls `done`, on the main thread. What `work` raises is logged as a
    /// failure and told: as it was raised where it was written for the user, else in the program's words with the
    /// server's folded away. A stop is logged and told as such (`CancelledMessage`).
    void Run(const QString& importName, std::function<void()> work, std::function<void()> done);
    /// From the work, between its lines and steps: raises when the user stopped the run.
    void StopIfCancelled();
    /// What the user is told after a stop, of what the run left in the books.
    virtual Caption CancelledMessage() const;
    /// From the work: says in the status bar where the run is, without waiting for the text to be shown (a text
    /// that comes before the last one was shown replaces it), and raises when the user stopped the run.
    void Progress(const QString& text);
    /// Writes the error lines, replacing an older file, and stops the import with an error that says where they are.
    [[noreturn]] void RaiseErrors(const QStringList& errors) const;

    TKovEdit& Sablon = Add<TKovEdit>("Sablon", {.MaxLength = 1024, .Width = 48});
    TKovSpeedButton& NRSablon = Add<TKovSpeedButton>("NRSablon", "Dosya Seç", nbtnOpenFile);
    TKovBitButton& Okbtn = Add<TKovBitButton>("Okbtn", "&Tamam", nbtnOk);
    TKovBitButton& Iptbtn = Add<TKovBitButton>("Iptbtn", "İ&ptal", nbtnCancel);
    TKovStatusBar& StatusBar = Add<TKovStatusBar>("StatusBar");

private:
    void ChooseFile();
    void CancelClick();

    FileKind kind_;
    /// The file of the run, read before it starts, since the work may not touch the window.
    QString fileName_;
    WindowRun run_{*this, [this](const QString& text) { StatusBar.SetText(text); }};
};

} // namespace tavelmor
