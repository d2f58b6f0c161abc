#pragma once

#include "ui/attachments/attachments.h"

#include <optional>

namespace tavelmor {

/// Asks for a file and its description, and stores them: as a new attachment of the record when `attachment` has no
/// number. Returns the attachment's number; nothing when the user cancelled.
std::optional<int> EvrakSakla(const AttachmentOwner& record, const Attachment& attachment, const QString& file);
/// Lets the user pick one, and returns its index.
std::optional<int> Listele(QList<Attachment> attachments);

} // namespace tavelmor
