/*
 * Cuts element texts to their column lengths; for example, a 70-character name keeps its first 60.
 */
#include "reportdef/element.h"

namespace nolt {

void TElement::setTexts(const QString& aName, const QString& aCode, const QString& aDescription)
{
    name = aName.left(NameLength);
    code = aCode.left(CodeLength);
    description = aDescription.left(DescriptionLength);
}

} // namespace nolt
