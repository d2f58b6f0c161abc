#pragma once

#include "platform/errors.h"

namespace tavelmor {

/// Lets a user who lacks a right ask for it.
struct RightsRequestService {
    static constexpr const char* kServiceName = "Yetki talebi";
    virtual ~RightsRequestService() = default;
    /// Whether requests apply to the calling thread's session.
    virtual bool IsActive() = 0;
    virtual void Request(int modul, int program) = 0;
};

/// While it lives, it decides how each exception that reaches `Guarded` is shown: a network error gets the
/// catalogue's text, a missing right the offer of a request, and every error the module's file and version.
class TKovExpEngine {
public:
    TKovExpEngine();
    ~TKovExpEngine();
    TKovExpEngine(const TKovExpEngine&) = delete;
    TKovExpEngine& operator=(const TKovExpEngine&) = delete;

    static void CatchException(const Exception& error);

private:
    ExceptionHandler previous_;
};

} // namespace tavelmor
