/*
 * Hands lookup requests to the registered LookupService and keeps the last answer for each thread.
 */
#include "core/lib/lookup.h"

#include "platform/services.h"

namespace tavelmor {

QString RehberCagir(const LookupRequest& request)
{
    constexpr int kLongestRestriction = 2048;
    if (request.Restriction.size() > kLongestRestriction)
        throw Exception("LookUpError.RestrictionSizeExceeded");
    // Cleared first, so that a Choose that throws leaves no earlier answer behind.
    LookupResultText().clear();
    return LookupResultText() = RequireService<LookupService>().Choose(request);
}

void TuzoDBQuickView(const QuickViewRequest& request)
{
    RequireService<LookupService>().QuickView(request);
}

QString& LookupResultText()
{
    thread_local QString result;
    return result;
}

} // namespace tavelmor
