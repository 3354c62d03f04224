#pragma once

// Keeps the library-wide view window and zoom for the life of the object and puts them back,
// so that a test fixture may set them as it likes.

#include "core/SharedState.h"

namespace tarnuk::testing {

class TKeptView {
public:
    TKeptView()
        : left_(ViewLeft), bottom_(ViewBottom), right_(ViewRight), top_(ViewTop), zoom_(ViewZoom),
          baseY_(ViewBaseY) {}
    ~TKeptView() {
        ViewLeft = left_;
        ViewBottom = bottom_;
        ViewRight = right_;
        ViewTop = top_;
        ViewZoom = zoom_;
        ViewBaseY = baseY_;
    }
    TKeptView(const TKeptView&) = delete;
    TKeptView& operator=(const TKeptView&) = delete;

private:
    double left_, bottom_, right_, top_, zoom_, baseY_;
};

} // namespace tarnuk::testing
