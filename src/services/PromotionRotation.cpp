/*
 * Finds the promotion rotation through ServedInterface, holding no pointer itself.
 */
#include "services/PromotionRotation.h"

#include "support/ServedInterface.h"

namespace zb {

PromotionRotation* PromotionRotation::Current() { return ServedInterface<PromotionRotation>::Get(); }

}  // namespace zb
