#pragma once

// A user who lacks a right may ask the company's approver for it.

namespace tavelmor {

/// Whether requests apply to this login: the company uses them, and the user is no administrator.
bool IsYetkiTalepSistemiAktif();
bool HasPendingRightsRequest(int module, int program);

struct RightsRequestOptions {
    bool askFirst = false;
    /// Refuses while an earlier request waits; with `showMessage` it says so.
    bool checkPending = true;
    bool showMessage = true;
};
/// Shows the host's request dialog; true when the user made a request.
bool YetkiTalepKontrol(int module, int program, const RightsRequestOptions& options = {});

} // namespace tavelmor
