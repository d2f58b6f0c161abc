#pragma once

#include "platform/messages.h"

namespace tavelmor::summary_captions {

/// The captions that the summary sheets of the ledger checks share: one line per check or error code, with the
/// number of records it found.
inline constexpr Message Kod{2200, kGeneralMessageModule};
inline constexpr Message KayitSayisi{3001};

} // namespace tavelmor::summary_captions
