// The scene's points a student can follow past the eye: drawn vertices of
// the cars, the posts and the road, and the origin the axes start from.
#include "scene/scene.h"

// clang-format off
const NamedPoint kNamedPoints[kNamedPointCount] = {
    {"front left top of car 1's body", {0.325, 0.13, 0.325}},
    {"back right bottom of car 1's body", {-0.325, -0.13, -0.325}},
    {"front left top of car 2's body", {1.825, 0.13, 0.325}},
    {"top of post 1", {-1.0, -0.9, 0.5}},
    {"top of post 2", {1.5, 1.1, 0.5}},
    {"left end of the road's lower edge", {-4.5, -1.5, 0.0}},
    {"right end of the road's lower edge", {9.0, -1.5, 0.0}},
    {"left end of the road's upper edge", {-4.5, 1.5, 0.0}},
    {"right end of the road's upper edge", {9.0, 1.5, 0.0}},
    {"the origin, where the axes start", {0.0, 0.0, 0.0}},
};
// clang-format on
