#pragma once

#include <span>

#include "docs/EntityLists.h"

namespace tarnuk {

class TJwsData;

// Gives every entity of the document the curve attribute (lGroup = 1): every entity of the seven
// kinds up to its count, every part of every dimension, every block definition's own attribute
// and every member of every definition. Nothing else changes.
void SetCurveAttribute(TJwsData& doc);
// The same pass over part of a document: the records in use of `records`, every part of every
// dimension among them; or the block definitions `defs`, their own attributes and every member.
void SetCurveAttribute(const TEntityLists& records);
void SetCurveAttribute(std::span<TEntJwwBlockDef> defs);

} // namespace tarnuk
