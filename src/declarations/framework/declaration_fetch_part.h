#pragma once

namespace tavelmor {

/// What a family reads for "Tüm Verileri Getir" beside the field parameters, kept in a piece of its own that the
/// window holds (`AddFetchPart`) and calls at each step of the fill, as it calls its own hooks of the same names.
class DeclarationFetchPart {
public:
    virtual ~DeclarationFetchPart() = default;
    /// On the window's thread, before the fill reads anything: where the part would ask the user, it asks here.
    virtual void AskBeforeFetch() = 0;
    /// On the fill's thread, which touches no control.
    virtual void PrepareFetch() = 0;
    /// At every end of the fill, whether it worked, failed or was stopped.
    virtual void FetchEnded() = 0;
};

} // namespace tavelmor
