#pragma once

// The reference codes as the tree that their links to a parent make: each code once, under the first parent through
// which the walk reaches it, or on a row of its own.

#include "reporting/parameters/criteria.h"

namespace tavelmor {

class ReportWriter;

struct ReferenceTreeOptions {
    /// Each level below the first moves the kind five blanks to the right, up to twenty levels.
    bool indented = true;
    Criteria criteria;
};

/// Reads the references once, and walks the codes that the user's restrictions leave, in the order of their kind.
void WriteReferenceTree(const ReferenceTreeOptions& options, ReportWriter& report);

} // namespace tavelmor
