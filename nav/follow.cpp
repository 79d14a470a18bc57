// Past the eye: the point followed through the stages, picked by a click on
// it or by name, and the inset's t; each a change of what is shown, no move.
#include <cmath>

#include "app/clip_space.h"
#include "app/view_state.h"
#include "nav/change.h"
#include "nav/nav.h"
#include "scene/scene.h"

namespace {

void setMorph(const void* t) { view.clipMorph = *static_cast<const double*>(t); }
void setFollowed(const void* point) { view.followed = *static_cast<const int*>(point); }

}  // namespace

bool setClipMorph(double t) {
  if (!std::isfinite(t)) return false;
  const double within = std::fmin(1.0, std::fmax(0.0, t));
  if (within == view.clipMorph) return false;
  makeChange(causeOf("t = %.3f", within), setMorph, &within);
  return true;
}

bool stepClipMorph(int steps) {
  // Steps of a tenth from the nearest tenth, so the wheel reaches 0 and 1 exactly.
  return setClipMorph((std::round(view.clipMorph * 10.0) + steps) / 10.0);
}

bool followNamedPoint(int point) {
  if (point < 0 || point >= kNamedPointCount || point == view.followed) return false;
  makeChange("follow a point", setFollowed, &point);
  return true;
}

int namedPointAt(int x, int y) {
  float modelview[16];
  readModelview(modelview);
  int nearest = -1;
  double best = kPickPixels;
  for (int i = 0; i < kNamedPointCount; ++i) {
    PointStages stages;
    followPoint(view, modelview, kNamedPoints[i].at, &stages);
    if (!stages.inside) continue;
    // From the pixel's centre, GL's rows counting from the bottom.
    const double distance =
        std::hypot(stages.window[0] - (x + 0.5), stages.window[1] - (static_cast<double>(view.windowHeight) - y - 0.5));
    if (distance <= best) {
      best = distance;
      nearest = i;
    }
  }
  return nearest;
}
