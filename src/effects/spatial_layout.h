// Where 3D audio puts its virtual loudspeakers, and what each one plays.
#pragma once

#include <array>

#include "platform/binaural/binaural.h"

struct VirtualSpeaker {
    float azimuth;    // degrees; 0 is straight ahead and 90 to the right
    float from_left;  // the share of each side of the stereo signal
    float from_right;
    float gain;  // 0: not in use
};

std::array<VirtualSpeaker, 2> PlaceBinauralSpeakers(float width, float rotation);
// Front left, front right, centre, surround left, surround right, rear centre.
std::array<VirtualSpeaker, 6> PlaceSurroundSpeakers(float width, float rotation, bool rearSpeaker);

// The unit vector from the listener to a speaker on the unit circle; straight ahead when they stand in one place.
binaural::Vector ComputeSourceDirection(float azimuth, binaural::Vector listener);
