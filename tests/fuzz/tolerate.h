#pragma once

// A read of outside input that may refuse it.

#include "platform/errors.h"

namespace tavelmor {

/// Runs the read; a refusal in words, an exception of ours, is an answer. Anything else fails the run.
template <class Read>
void Tolerate(Read read)
{
    try {
        read();
    } catch (const Exception&) {
    }
}

} // namespace tavelmor
