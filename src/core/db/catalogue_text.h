#pragma once

#include <QString>

namespace tavelmor {

/// A stored text with the mark "__@@##__" stands for a message: "657", or with its module "12,657".
bool IsCatalogueReference(const QString& text);
/// The message that such a text names, without "&"; any other text, and one whose message cannot be read, as it is.
QString ResolveCatalogueReference(const QString& text);

/// "#2746" gives that message of the running module; any caption without "#" stays as it is.
QString ResolveCaptionMessage(const QString& caption, bool withoutAccelerator = false);

} // namespace tavelmor
