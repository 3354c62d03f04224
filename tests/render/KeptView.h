#pragma once

// The tests keep the library-wide view window and zoom as a host does.

#include "core/SharedState.h"

namespace tarnuk::testing {

using TKeptView = tarnuk::TKeptView;

} // namespace tarnuk::testing
