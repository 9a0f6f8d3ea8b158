#pragma once
// For tests that look at the path of a slide, not at its pace: the steps take no
// minimum time while this lives.

#include "ChessBrd.h"

#include <chrono>

class NoMinimumStep {
public:
    NoMinimumStep() { TChessBrd::SetMinimumStepTime(std::chrono::microseconds(0)); }
    ~NoMinimumStep() { TChessBrd::SetMinimumStepTime(FSaved); }
    NoMinimumStep(const NoMinimumStep&) = delete;
    NoMinimumStep& operator=(const NoMinimumStep&) = delete;

private:
    std::chrono::microseconds FSaved = TChessBrd::MinimumStepTime();
};
