#pragma once

// The sample family's file: the common head of every declaration and, under the root, the family part `ozel`, whose
// elements the tree file beside this one lists (a full VAT return's tree: withholding tables, deductions, exports,
// exemptions, refunds and the annexes).

#include "declarations/framework/xml/declaration_head.h"
#include "declarations/framework/xml/xml_binding.h"

#include <memory>

namespace tavelmor {

/// The elements of `ozel` and below.
const XmlTree& XXXBeyannameTree();

/// The root of the family's file. The common root offers no `ozel`; this one does.
class TXMLBeyannameXXX_type : public TXMLBeyanname_type {
public:
    using TXMLBeyanname_type::TXMLBeyanname_type;
    /// Reading it places it, after the children touched before.
    XmlBinding Ozel() const;
};

/// The root of a version 1 file; it adds nothing to the family's.
class TXMLBeyannameXXX1_type : public TXMLBeyannameXXX_type {
public:
    using TXMLBeyannameXXX_type::TXMLBeyannameXXX_type;
};

/// A new version 1 file, with its empty root `beyanname`.
std::unique_ptr<XmlDocument> NewBeyanname();

} // namespace tavelmor
