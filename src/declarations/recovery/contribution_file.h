#pragma once

// What the files of the recovery and the tourism contribution share: the head, which is the common head of every
// declaration with the taxpayer's texts as typed, the preparer's block and no currency; the name, which the taxpayer's
// citizen number gives, else the tax number, both standing in the taxpayer's block once it is named (an empty one
// last); and the checks of the preparer's numbers and surname after those of every declaration.

#include "declarations/framework/version_descriptor.h"

namespace tavelmor {

class DeclarationSource;
class XmlDocument;

/// The column "cl<G>_<n>" of the grid "cxgrdtblvw<G>", from 1: how both families name their grids' columns.
QString Sutun(const QString& grid, int n);

RowList<XmlRow> ContributionHeadRows();

/// The identity that names the file. Places an empty `vergiNo`, then an empty `tcKimlikNo`, at the end of `mukellef`
/// for the one that was not written, as the authority's reader expects both.
QString ContributionIdentity(XmlDocument& document);

/// The preparer gives a citizen or a tax number; the citizen numbers given (taxpayer's, capacity's, preparer's) have
/// 11 characters and the tax numbers (taxpayer's, preparer's) 10; the preparer's surname is given. The first broken
/// rule stops the writing with its message.
void CheckContributionPreparer(DeclarationSource& source);

} // namespace tavelmor
