#pragma once

namespace tarnuk {

class TJwsData;

// Gives every entity of the document the curve attribute (lGroup = 1): every entity of the seven
// kinds up to its count, every part of every dimension, every block definition's own attribute
// and every member of every definition. Nothing else changes.
void SetCurveAttribute(TJwsData& doc);

} // namespace tarnuk
